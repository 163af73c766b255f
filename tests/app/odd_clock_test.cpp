// Lives and their refill timer across runs whose clocks disagree: set back or forward, a
// "DateOfExit" that no longer reads, a time zone changed between runs. Whatever the clock says,
// lives stay between none and the cap, the timer within its interval, and the game runs.
#include "platform/player_prefs.h"
#include "support/run_game.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ark::test
