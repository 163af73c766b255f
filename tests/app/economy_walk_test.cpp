// Headless walks of the economy showroom with the real house advertisements: the daily reward
// claimed once a day, a rewarded card watched for coins, an interstitial, and every --ads mode.
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace ark::test
