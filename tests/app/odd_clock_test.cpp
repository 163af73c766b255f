// Lives, their refill timer and the daily reward across runs whose clocks disagree: set back or
// forward, a "DateOfExit" or "DateSaved" that no longer reads, a time zone changed between runs.
// Whatever the clock says, lives stay between none and the cap, the timer within its interval,
// the daily reward comes at most once a calendar day, and the game runs.
#include "platform/player_prefs.h"
#include "progress/daily_reward.h"
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace ark::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(__FILE__).parent_path().parent_path().parent_path();
constexpr int kCap = 5;
constexpr float kInterval = 20 * 60;  // the shipped settings' refill time

// Level 1 is lost in two shots, so a life is spent and its timer runs.
constexpr const char* kLoss =
    "wait 5\ntap Level1\nwait 1\ntap Play\nshoot -3.5,3\nshoot 3.2,3\nwait 6\ntap Map\nwait 2\n";

class OddClock : public ::testing::Test {
  protected:
    void SetUp() override {
        root = MakeTempDir("clock");
        assets = (fs::path(root) / "assets").string();
        fs::copy(kSource / "assets", assets, fs::copy_options::recursive);
        fs::copy_file(kSource / "tests/data/round_out_of_moves.txt",
                      fs::path(assets) / "Levels/1.txt", fs::copy_options::overwrite_existing);
        QuietenPopups(assets);
        data = (fs::path(root) / "data").string();
        std::ofstream(fs::path(root) / "loss.txt") << kLoss;
        std::ofstream(fs::path(root) / "look.txt") << "wait 5\n";
        // The reward is offered at the end of the map's start-up show.
        std::ofstream(fs::path(root) / "claim.txt") << "wait 8\ntap Claim\nwait 1\n";
        if (const char* tz = std::getenv("TZ")) savedTz = tz;
    }
    void TearDown() override {
        if (savedTz)
            setenv("TZ", savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        fs::remove_all(root);
    }

    GameRun Play(const std::string& script, const std::string& clock) {
        return RunGame("--headless --seed 3 --data-dir '" + data + "' --assets '" + assets +
                       "' --script '" + (fs::path(root) / script).string() + "' " + clock);
    }
    // Lives from the run's summary, and the checks every run must pass.
    int CheckedLives(const GameRun& run) {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const int lives = static_cast<int>(SummaryInt(HeadlessSummary(run), "lives"));
        EXPECT_GE(lives, 0) << run.output;
        EXPECT_LE(lives, kCap) << run.output;
        PlayerPrefs::Open(fs::path(data) / "prefs.sqlite");
        const float timer = PlayerPrefs::GetFloat("RestLifeTimer");
        const int stored = PlayerPrefs::GetInt("Lifes");
        PlayerPrefs::Close();
        EXPECT_GE(timer, 0.f);
        EXPECT_LE(timer, kInterval);
        EXPECT_GE(stored, 0);
        EXPECT_LE(stored, kCap);
        return lives;
    }
    // A visit of the map, with the shipped settings (the daily reward on) and no
    // advertisements, that claims the daily reward when it is offered: whether it was.
    bool ClaimedOnVisit(const std::string& clock) {
        const int before = StoredInt("Coins");
        const GameRun run =
            RunGame("--headless --seed 3 --ads none --data-dir '" + data + "' --assets '" +
                    (kSource / "assets").string() + "' --script '" +
                    (fs::path(root) / "claim.txt").string() + "' " + clock);
        const int gained = StoredInt("Coins") - before;
        if (run.exitCode == 0) {
            const auto& table = DailyRewardOffer::kRewards;
            EXPECT_NE(std::find(table.begin(), table.end(), gained), table.end()) << gained;
            return true;
        }
        // Not offered: the tap on the claim button finds none, and nothing else went wrong.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("no active object named 'Claim'"), std::string::npos)
            << run.output;
        EXPECT_EQ(gained, 0);
        return false;
    }
    int StoredInt(const char* key) {
        PlayerPrefs::Open(fs::path(data) / "prefs.sqlite");
        const int value = PlayerPrefs::GetInt(key);
        PlayerPrefs::Close();
        return value;
    }
    std::string root, assets, data;
    std::optional<std::string> savedTz;
};

TEST_F(OddClock, ASetBackOrForwardClockKeepsLivesAndTimerInBounds) {
    struct Case {
        const char* clock;  // the second run's clock; the loss was at 2026-12-24 10:00:00
        int lives;
    };
    for (const Case& c : {
             Case{"--now '2026-12-24 09:00:00'", 4},  // an hour back: no time away
             Case{"--now '2026-12-23 10:00:00'", 4},  // a day back
             Case{"--now '2025-12-24 10:00:00'", 4},  // a year back
             Case{"--now '2027-12-24 10:00:00'", 5},  // a year on: all refilled
             Case{"--now '2026-12-24 10:00:00' --clock-offset -3600", 4},
             Case{"--now '2026-12-24 10:00:00' --clock-offset -31536000", 4},
             Case{"--now '2026-12-24 10:00:00' --clock-offset 31536000", 5},
             // Set back past the first year a date can be written in.
             Case{"--now '2026-12-24 10:00:00' --clock-offset -1e15", 4},
         }) {
        SCOPED_TRACE(c.clock);
        fs::remove_all(data);
        ASSERT_EQ(CheckedLives(Play("loss.txt", "--now '2026-12-24 10:00:00'")), 4);
        EXPECT_EQ(CheckedLives(Play("look.txt", c.clock)), c.lives);
        // Back at the true time, the set-back clock's moment reads as long ago: all refilled.
        EXPECT_EQ(CheckedLives(Play("look.txt", "--now '2026-12-24 10:05:00'")), kCap);
    }
}

TEST_F(OddClock, AnUnreadableDateOfExitStartsTheCountAfresh) {
    for (const char* text : {"", "yesterday", "2026-02-30 10:00:00", "9999-99-99 99:99:99",
                             "2026-12-24 10:00:00\xff", "-1"}) {
        SCOPED_TRACE(text);
        fs::remove_all(data);
        ASSERT_EQ(CheckedLives(Play("loss.txt", "--now '2026-12-24 10:00:00'")), 4);
        PlayerPrefs::Open(fs::path(data) / "prefs.sqlite");
        PlayerPrefs::SetString("DateOfExit", text);
        PlayerPrefs::Save();
        PlayerPrefs::Close();
        EXPECT_EQ(CheckedLives(Play("look.txt", "--now '2026-12-24 11:00:00'")), 4);
        // The count started on that run, so the life comes an interval after it.
        EXPECT_EQ(CheckedLives(Play("look.txt", "--now '2026-12-24 11:30:00'")), 5);
    }
}

TEST_F(OddClock, ATimeZoneChangedBetweenRunsKeepsLivesAndTimerInBounds) {
    // The device clock, read in the zone of each run: fourteen hours east, then twelve west,
    // and the other way round. Going west reads as a clock set back, east as time away.
    struct Case {
        const char* first;
        const char* second;
        int lives;
    };
    for (const Case& c : {Case{"EAST-14", "WEST+12", 4}, Case{"WEST+12", "EAST-14", 5}}) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        fs::remove_all(data);
        setenv("TZ", c.first, 1);
        ASSERT_EQ(CheckedLives(Play("loss.txt", "")), 4);
        setenv("TZ", c.second, 1);
        EXPECT_EQ(CheckedLives(Play("look.txt", "")), c.lives);
    }
}

TEST_F(OddClock, TheDailyRewardComesAtMostOnceADayWhateverTheClockSays) {
    struct Case {
        const char* clock;  // the visit's clock; the reward was claimed at 2026-12-24 10:00:00
        bool offered;
    };
    for (const Case& c : {
             Case{"--now '2026-12-24 09:00:00'", false},                         // an hour back
             Case{"--now '2026-12-24 10:00:00' --clock-offset -86400", false},   // a day back
             Case{"--now '2025-12-24 10:00:00'", false},                         // a year back
             Case{"--now '2026-12-25 00:00:01'", true},                          // the next day
             Case{"--now '2026-12-24 10:00:00' --clock-offset 31536000", true},  // a year on
             // Past the first and the last day a date can be written in.
             Case{"--now '2026-12-24 10:00:00' --clock-offset -1e15", false},
             Case{"--now '2026-12-24 10:00:00' --clock-offset 1e15", true},
         }) {
        SCOPED_TRACE(c.clock);
        fs::remove_all(data);
        ASSERT_TRUE(ClaimedOnVisit("--now '2026-12-24 10:00:00'"));
        EXPECT_EQ(ClaimedOnVisit(c.clock), c.offered);
        EXPECT_FALSE(ClaimedOnVisit(c.clock)) << "offered twice on one day";
        // Back at the true time the day was claimed already, or reads as set back.
        EXPECT_FALSE(ClaimedOnVisit("--now '2026-12-24 10:05:00'"));
    }
}

TEST_F(OddClock, AnUnreadableDateSavedHoldsTheRewardBackForThatDayOnly) {
    for (const char* text : {"", "yesterday", "2026-12-24 00:00:00", "99999999999999999999",
                             "639336672000000000\xff"}) {
        SCOPED_TRACE(text);
        fs::remove_all(data);
        fs::create_directories(data);
        PlayerPrefs::Open(fs::path(data) / "prefs.sqlite");
        PlayerPrefs::SetString(DailyRewardOffer::kDateSavedKey, text);
        PlayerPrefs::Save();
        PlayerPrefs::Close();
        EXPECT_FALSE(ClaimedOnVisit("--now '2026-12-24 11:00:00'"));
        std::ifstream log(fs::path(data) / "reports/crash-log.txt");
        const std::string lines((std::istreambuf_iterator<char>(log)), {});
        EXPECT_NE(lines.find("MenuManager.CheckForDailyReward() exception"), std::string::npos);
        EXPECT_FALSE(ClaimedOnVisit("--now '2026-12-24 23:00:00'"));
        // The damaged day must not stop the reward for good.
        EXPECT_TRUE(ClaimedOnVisit("--now '2026-12-25 09:00:00'"));
        EXPECT_FALSE(ClaimedOnVisit("--now '2026-12-25 10:00:00'"));
    }
}

TEST_F(OddClock, ATimeZoneChangedBetweenRunsGrantsTheDailyRewardAtMostOnceADay) {
    // Fourteen hours east and twelve west lie a calendar day or two apart at any moment.
    struct Case {
        const char* claim;
        const char* visit;
        bool offered;
    };
    for (const Case& c : {Case{"EAST-14", "WEST+12", false}, Case{"WEST+12", "EAST-14", true}}) {
        SCOPED_TRACE(std::string(c.claim) + " then " + c.visit);
        fs::remove_all(data);
        setenv("TZ", c.claim, 1);
        ASSERT_TRUE(ClaimedOnVisit(""));
        setenv("TZ", c.visit, 1);
        EXPECT_EQ(ClaimedOnVisit(""), c.offered);
        EXPECT_FALSE(ClaimedOnVisit(""));
    }
}

}  // namespace
}  // namespace ark::test
