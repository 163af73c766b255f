// Whole runs of the game binary from launch: the splash, the preload, the map, a level chosen
// and played by script, and back to the map with the stars, the next level and the lives. The
// levels are swapped for small fixtures so each round ends after a shot or two.
#include "platform/json.h"
#include "platform/player_prefs.h"
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ark::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(__FILE__).parent_path().parent_path().parent_path();

/// A copy of the packaged data whose level 1 is won by one shot and level 2 lost in two.
std::string FixtureAssets(const std::string& root) {
    const fs::path assets = fs::path(root) / "assets";
    fs::copy(kSource / "assets", assets, fs::copy_options::recursive);
    fs::copy_file(kSource / "tests/data/round_win.txt", assets / "Levels/1.txt",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(kSource / "tests/data/round_out_of_moves.txt", assets / "Levels/2.txt",
                  fs::copy_options::overwrite_existing);
    QuietenPopups(assets.string());
    return assets.string();
}

std::string WriteScript(const std::string& root, const std::string& name,
                        const std::string& steps) {
    const fs::path file = fs::path(root) / name;
    std::ofstream(file) << steps;
    return file.string();
}

class MapWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        root = MakeTempDir("walk");
        assets = FixtureAssets(root);
        data = (fs::path(root) / "data").string();
    }
    void TearDown() override { fs::remove_all(root); }

    GameRun Walk(const std::string& name, const std::string& steps, const std::string& extra = "") {
        return RunGame("--headless --seed 3 --data-dir '" + data + "' --assets '" + assets +
                       "' --script '" + WriteScript(root, name, steps) + "' " + extra);
    }
    static int Stars(const json::Value& summary, const char* level) {
        const json::Value* stars = summary.Find("stars");
        const json::Value* count = stars ? stars->Find(level) : nullptr;
        return count && count->AsInteger() ? static_cast<int>(*count->AsInteger()) : 0;
    }
    std::string root, assets, data;
};

// From launch to the map takes the splash and the preload; 5 s is past the map's fade too.
constexpr const char* kWin =
    "wait 5\ntap Level1\nwait 1\ntap Play\nshoot -2.175,3\nwait 10\ntap Map\nwait 2\n";
constexpr const char* kLoss =
    "wait 5\ntap Level2\nwait 1\ntap Play\nshoot -3.5,3\nshoot 3.2,3\nwait 6\ntap Map\nwait 2\n";

TEST_F(MapWalk, AWonRoundShowsItsStarsOpensTheNextLevelAndALostOneSpendsALife) {
    GameRun run = Walk("win.txt", kWin);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    json::Value summary = HeadlessSummary(run);
    EXPECT_EQ(SummaryText(summary, "scene"), "map");
    EXPECT_EQ(SummaryText(summary, "state"), "Map");
    EXPECT_EQ(Stars(summary, "1"), 2);
    EXPECT_EQ(SummaryInt(summary, "open_level"), 2);
    EXPECT_EQ(SummaryInt(summary, "lives"), 5) << "a won round at the cap keeps the cap";
    EXPECT_EQ(SummaryInt(summary, "gems"), 20);

    run = Walk("loss.txt", kLoss);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    summary = HeadlessSummary(run);
    EXPECT_EQ(SummaryText(summary, "scene"), "map");
    EXPECT_EQ(SummaryInt(summary, "lives"), 4);
    EXPECT_EQ(Stars(summary, "2"), 0);
    EXPECT_EQ(SummaryInt(summary, "open_level"), 2);

    run = Walk("win_again.txt", kWin);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    summary = HeadlessSummary(run);
    EXPECT_EQ(SummaryInt(summary, "lives"), 5) << "the won round gives the life back";
    EXPECT_EQ(Stars(summary, "1"), 2);
}

TEST_F(MapWalk, ALifeLostIsRefilledWhileTheGameIsClosed) {
    fs::copy_file(kSource / "tests/data/round_out_of_moves.txt", fs::path(assets) / "Levels/1.txt",
                  fs::copy_options::overwrite_existing);
    const std::string loss =
        "wait 5\ntap Level1\nwait 1\ntap Play\nshoot -3.5,3\n"
        "shoot 3.2,3\nwait 6\ntap Map\nwait 2\n";
    GameRun run = Walk("loss.txt", loss, "--now '2026-12-24 10:00:00'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(SummaryInt(HeadlessSummary(run), "lives"), 4);
    // Five minutes later the life is still on its way; an hour later it is back.
    run = Walk("look.txt", "wait 5\n", "--now '2026-12-24 10:05:00'");
    EXPECT_EQ(SummaryInt(HeadlessSummary(run), "lives"), 4) << run.output;
    run = Walk("look.txt", "wait 5\n", "--now '2026-12-24 11:05:00'");
    EXPECT_EQ(SummaryInt(HeadlessSummary(run), "lives"), 5) << run.output;
}

TEST_F(MapWalk, APausedRoundWaitsAndResumes) {
    // A level that takes two shots to lose, so the round is still on when it is paused.
    fs::copy_file(kSource / "tests/data/round_out_of_moves.txt", fs::path(assets) / "Levels/1.txt",
                  fs::copy_options::overwrite_existing);
    const std::string toRound = "wait 5\ntap Level1\nwait 1\ntap Play\nwait 8\n";
    GameRun run = Walk("pause.txt", toRound + "tap PauseButton\nwait 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(SummaryText(HeadlessSummary(run), "state"), "Pause");
    run = Walk("resume.txt", toRound + "tap PauseButton\nwait 1\ntap Resume\nwait 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(SummaryText(HeadlessSummary(run), "state"), "Playing");
}

TEST_F(MapWalk, TheSoundSwitchedOffStaysOffAfterARestart) {
    const std::string toSettings = "wait 5\ntap SettingsButton\nwait 1\n";
    GameRun run = Walk("sound_off.txt", toSettings + "tap SoundOn\nwait 0.5\ntap Close\nwait 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // A second launch finds the switch off; the store says so too.
    run = Walk("look.txt", toSettings);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    PlayerPrefs::Open(data + "/prefs.sqlite");
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 0);
    PlayerPrefs::Close();
}

TEST_F(MapWalk, ARefusedLevelIsToldOnTheMapAndCostsNoLife) {
    std::ofstream(fs::path(assets) / "Levels/1.txt") << "MODE 2\nSIZE 11/70\nSTARS 1/2/x\n";
    // "tap OK" can only be done while the message panel shows.
    const GameRun run = Walk("refused.txt",
                             "wait 5\ntap Level1\nwait 1\ntap Play\nwait 2\n"
                             "tap OK\nwait 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json::Value summary = HeadlessSummary(run);
    EXPECT_EQ(SummaryText(summary, "scene"), "map");
    EXPECT_EQ(SummaryInt(summary, "lives"), 5);
}

TEST_F(MapWalk, AStepThatCannotBeDoneNamesItsLine) {
    struct Case {
        const char* steps;
        int exitCode;
        const char* message;
    };
    for (const Case& c :
         {Case{"wait 5\ntap Level121\n", 1, "line 2: no active object named 'Level121'"},
          Case{"wait 5\nshoot 0,3\n", 1, "line 2: nothing to shoot"},
          Case{"wait 1\nhop 3\n", 2, "line 2: unknown step 'hop'"},
          Case{"wait soon\n", 2, "line 1: 'wait soon' should read like"}}) {
        SCOPED_TRACE(c.steps);
        const GameRun run = Walk("bad.txt", c.steps);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST_F(MapWalk, TheMapIsShownWithinFourSecondsOfLaunch) {
    // While the screen is covered a tap reaches nothing; at 3.9 s it opens the play menu.
    const GameRun run = Walk("quick.txt", "wait 3.9\ntap Level1\nwait 0.2\n");
    const json::Value summary = HeadlessSummary(run);
    EXPECT_EQ(SummaryText(summary, "scene"), "map");
    EXPECT_EQ(SummaryText(summary, "state"), "PlayMenu");
}

}  // namespace
}  // namespace ark::test
