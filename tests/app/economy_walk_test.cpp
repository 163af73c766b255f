// Headless walks of the economy showroom with the real house advertisements: the daily reward
// claimed once a day, a rewarded card watched for coins, an interstitial, and every --ads mode;
// and walks of the game from launch: a failed round continued by an advertisement, and a run of
// rounds with an interstitial before every third.
#include "platform/player_prefs.h"
#include "platform/wall_clock.h"
#include "round/game_event.h"
#include "services/app_review_manager.h"
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace ark::test {
namespace {

bool Has(const GameRun& run, const std::string& text) {
    return run.output.find(text) != std::string::npos;
}

TEST(EconomyWalk, TheAdvertisementsFollowTheChosenMode) {
    struct Case {
        const char* mode;
        bool loads, rewarded;
    };
    for (const Case c : {Case{"normal", true, true}, Case{"slow", true, true},
                         Case{"fail", false, false}, Case{"none", false, false}}) {
        SCOPED_TRACE(c.mode);
        const std::string dir = MakeTempDir(std::string("economy-") + c.mode);
        const GameRun run = RunGame(
            "--headless --verbose --scene economy --seed 4 --now "
            "\"2026-12-24 09:00:00\" --data-dir " +
            dir + " --ads " + c.mode);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Has(run, "Ads initialized"), std::string(c.mode) != "none");
        EXPECT_EQ(Has(run, "Rewarded Ad Loaded"), c.loads);
        EXPECT_EQ(Has(run, "User Earned Reward Event"), c.rewarded);
        EXPECT_EQ(Has(run, "Interstitial Ad Closed"), c.rewarded);
        EXPECT_EQ(Has(run, "Rewarded Ad Load Failed"), std::string(c.mode) == "fail");
        // The identifiers of the settings never reach the log.
        EXPECT_FALSE(Has(run, "house-rewarded"));
        EXPECT_FALSE(Has(run, "house-ads-app"));
    }
}

TEST(EconomyWalk, TheDailyRewardIsClaimedOnceADay) {
    const std::string dir = MakeTempDir("economy-daily");
    auto visit = [&](const char* now) {
        return RunGame("--headless --verbose --scene economy --seed 4 --ads none --now \"" +
                       std::string(now) + "\" --data-dir " + dir);
    };
    const GameRun first = visit("2026-12-24 09:00:00");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_FALSE(Has(first, "Old: "));
    const GameRun again = visit("2026-12-24 23:00:00");
    EXPECT_TRUE(Has(again, "Old: 2026-12-24 00:00:00 Current: 2026-12-24 00:00:00"));
    const GameRun back = visit("2026-12-23 12:00:00");
    EXPECT_TRUE(Has(back, "Old: 2026-12-24 00:00:00 Current: 2026-12-23 00:00:00"));
    const GameRun next = visit("2026-12-25 08:00:00");
    EXPECT_TRUE(Has(next, "Old: 2026-12-24 00:00:00 Current: 2026-12-25 00:00:00"));
    const GameRun after = visit("2026-12-25 09:00:00");
    EXPECT_TRUE(Has(after, "Old: 2026-12-25 00:00:00")) << "the second day was claimed";
}

const std::string kWalks =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "data/walks/").string();

TEST(EconomyWalk, TheDailyRewardsCoinsReachTheMap) {
    const std::string dir = MakeTempDir("economy-map-daily");
    const GameRun run = RunGame("--headless --seed 2 --now \"2026-12-24 09:00:00\" --data-dir " +
                                dir + " --script " + kWalks + "daily_reward.txt");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json::Value summary = HeadlessSummary(run);
    EXPECT_EQ(SummaryText(summary, "scene"), "map");
    const int64_t coins = SummaryInt(summary, "coins");
    EXPECT_TRUE(coins == 10 || (coins >= 20 && coins <= 50 && coins % 5 == 0)) << coins;
}

TEST(EconomyWalk, TheRocketBoosterFromTheBarIsShotAndBursts) {
    const std::string dir = MakeTempDir("economy-rocket");
    const GameRun run = RunGame("--headless --seed 2 --now \"2026-12-24 09:00:00\" --data-dir " +
                                dir + " --script " + kWalks + "rocket_booster.txt");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json::Value summary = HeadlessSummary(run);
    EXPECT_EQ(SummaryText(summary, "scene"), "game");
    EXPECT_EQ(SummaryInt(summary, "shots"), 1);
    EXPECT_GT(SummaryInt(summary, "score"), 0) << "the rocket burst scored";
}

namespace fs = std::filesystem;

const fs::path kSource = fs::path(__FILE__).parent_path().parent_path().parent_path();

/// The game from launch on a copy of the packaged data whose map pops nothing up but what the
/// advertisements bring, with the house advertisements loading as shipped.
class EconomyRun : public BinaryTest {
  protected:
    EconomyRun() : BinaryTest("economy-run") {}
    void SetUp() override {
        BinaryTest::SetUp();
        assets = dir + "/assets";
        data = dir + "/data";
        fs::copy(kSource / "assets", assets, fs::copy_options::recursive);
        fs::create_directory(data);
        QuietenPopups(assets);
    }
    void UseFixture(int level, const char* fixture) const {
        fs::copy_file(kSource / "tests/data" / fixture,
                      fs::path(assets) / ("Levels/" + std::to_string(level) + ".txt"),
                      fs::copy_options::overwrite_existing);
    }
    GameRun Walk(const std::string& script) const {
        return RunGame(
            "--headless --verbose --seed 3 --ads normal --now '2026-12-24 09:00:00' "
            "--data-dir '" +
            data + "' --assets '" + assets + "' --script '" + script + "'");
    }
    std::string assets, data;
};

TEST_F(EconomyRun, AFailedRoundGoesOnAfterTheFailedMenusAdvertisement) {
    UseFixture(1, "round_out_of_moves.txt");
    const GameRun run = Walk(kWalks + "continue_by_advertisement.txt");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "User Earned Reward Event"));
    const json::Value summary = HeadlessSummary(run);
    EXPECT_EQ(SummaryText(summary, "scene"), "game");
    EXPECT_EQ(SummaryText(summary, "state"), "Playing");
    EXPECT_EQ(SummaryInt(summary, "shots"), 3);
    EXPECT_EQ(SummaryInt(summary, "moves_left"), 2) << "3 more moves, one shot of them";
}

TEST_F(EconomyRun, InterstitialsComeBeforeEveryThirdRoundFromLevelSix) {
    // Levels 1-5 are done; levels 6-12 are won in one shot. The review prompt was asked for
    // yesterday and the tenth level's popup shown, so nothing but advertisements comes between
    // the rounds.
    PlayerPrefs::Open(fs::path(data) / "prefs.sqlite");
    for (int level = 1; level <= 5; ++level) PlayerPrefs::SetInt(GameEvent::StarsKey(level), 3);
    WallClock::Pin(DateTime{2026, 12, 23, 9, 0, 0});
    PlayerPrefs::SetString(AppReviewManager::KEY_RateUSPopupShownTimeStamp,
                           std::to_string(AppReviewManager::UtcNowSeconds()));
    WallClock::UseDeviceClock();
    PlayerPrefs::SetInt(AppReviewManager::KEY_LAST_CUSTOM_POPUP_SHOWN_LEVEL_NO, 10);
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    for (int level = 6; level <= 12; ++level) UseFixture(level, "round_win.txt");
    // The map's popup first (an advertisement is loaded), then level 6 and Next after each win.
    std::string steps = "wait 5\ntap Later\ntap Level6\nwait 1\ntap Play\nwait 6\n";
    for (int level = 6; level <= 12; ++level) {
        steps += "shoot -2.175,3\nwait 10\n";
        if (level < 12) steps += "tap Next\nwait 6\n";
    }
    const GameRun run = Walk(Write("rounds.txt", steps));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(SummaryInt(HeadlessSummary(run), "level"), 12);
    EXPECT_EQ(SummaryText(HeadlessSummary(run), "state"), "WinMenu");

    // Asked before each of the 7 rounds; "MATCH_AMOUNT" counts the rounds finished before it.
    const std::regex asked("Can show Interstitial Ads\\?: (True|False) , Amount: (\\d+)");
    std::vector<std::string> answers;
    for (std::sregex_iterator it(run.output.begin(), run.output.end(), asked), end; it != end; ++it)
        answers.push_back((*it)[2].str() + ((*it)[1] == "True" ? " shown" : ""));
    EXPECT_EQ(answers,
              (std::vector<std::string>{"0 shown", "1", "2", "3 shown", "4", "5", "6 shown"}));
    int closed = 0;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        closed += line.find("Interstitial Ad Closed") != std::string::npos;
    EXPECT_EQ(closed, 3) << "each one shown and closed";
}

}  // namespace
}  // namespace ark::test
