// Whole rounds played headless by the game binary with scripted shots: a win with its bonus
// throws, a round that runs out of moves, and a rounded level won by freeing its centre ball.
// Each run ends by itself and reports its outcome in one JSON line.
#include "platform/json.h"
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ark::test {
namespace {

namespace fs = std::filesystem;

std::string DataFile(const std::string& name) {
    return (fs::path(__FILE__).parent_path().parent_path() / "data" / name).string();
}

TEST(ScriptedRound, RoundsPlayedByScriptEndAndReportTheirOutcome) {
    struct Case {
        const char* name;
        const char* level;
        const char* shots;
        const char* mode;
        const char* state;
        int score, stars, movesLeft, target, targetTotal, balls, shots_;
    };
    // round_win: one shot into the top row frees the pet with its whole blue row: the shot
    // ball 20, the row 30 + 40 + 60 + 70 (the pet in fifth place scores nothing), then four
    // moves left are thrown up for 10 each.
    // round_centre: the shot and the six balls around the centre ball, 20 + 30 + ... + 80,
    // and two moves left; the centre ball goes with its last neighbour.
    const Case cases[] = {
        {"a won rescue", "round_win.txt", "-2.175,3", "RescuePets", "WinMenu", 260, 2, 0, 1, 1, 0,
         1},
        {"out of moves", "round_out_of_moves.txt", "-3.5,3;3.2,3", "RescuePets", "GameOver", 0, 0,
         0, 0, 1, 8, 2},
        {"a rounded level won by freeing its centre ball", "round_centre.txt", "0.17,1", "Round",
         "WinMenu", 370, 2, 0, 1, 1, 0, 1},
    };
    const std::string data = MakeTempDir("scripted");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run =
            RunGame("--headless --auto-start --seed 3 --data-dir '" + data + "' --level-file '" +
                    DataFile(c.level) + "' --shots '" + c.shots + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        int lines = 0;
        const json::Value summary = HeadlessSummary(run, &lines);
        ASSERT_EQ(lines, 1) << run.output;
        EXPECT_EQ(SummaryText(summary, "mode"), c.mode);
        EXPECT_EQ(SummaryText(summary, "state"), c.state);
        EXPECT_EQ(SummaryInt(summary, "score"), c.score);
        EXPECT_EQ(SummaryInt(summary, "stars"), c.stars);
        EXPECT_EQ(SummaryInt(summary, "moves_left"), c.movesLeft);
        const json::Value* target = summary.Find("target");
        ASSERT_TRUE(target && target->AsArray() && target->AsArray()->size() == 2u);
        EXPECT_EQ(*(*target->AsArray())[0].AsInteger(), c.target);
        EXPECT_EQ(*(*target->AsArray())[1].AsInteger(), c.targetTotal);
        EXPECT_EQ(SummaryInt(summary, "balls"), c.balls);
        EXPECT_EQ(SummaryInt(summary, "shots"), c.shots_);
        EXPECT_GT(SummaryInt(summary, "frames"), 0);
        // A level file played without --level stands for no level of the map.
        ASSERT_NE(summary.Find("level"), nullptr);
        EXPECT_TRUE(summary.Find("level")->isNull());
    }
    fs::remove_all(data);
}

TEST(ScriptedRound, AWinWithAHugeMoveLimitEndsSoonWithEveryMoveScored) {
    // The won rescue of round_win.txt with more moves: five are thrown, the rest score at once
    // what a throw scores (10 each), the score stopping at the largest whole number.
    struct Case {
        int64_t limit, score;
    };
    const Case cases[] = {
        {100000, 220 + 99999 * 10},
        {20000000, 220 + int64_t{19999999} * 10},
        {2147483647, 2147483647},
    };
    const std::string data = MakeTempDir("huge_limit");
    std::ifstream in(DataFile("round_win.txt"));
    std::stringstream text;
    text << in.rdbuf();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        std::string level = text.str();
        const size_t at = level.find("LIMIT 0/5");
        ASSERT_NE(at, std::string::npos);
        level.replace(at, 9, "LIMIT 0/" + std::to_string(c.limit));
        const std::string file = data + "/huge.txt";
        std::ofstream(file, std::ios::binary) << level;
        const GameRun run =
            RunGame("--headless --auto-start --seed 3 --frames 3000 --data-dir '" + data +
                    "/prefs' --level-file '" + file + "' --shots '-2.175,3'");
        const json::Value summary = HeadlessSummary(run);
        EXPECT_EQ(SummaryText(summary, "state"), "WinMenu") << run.output;
        EXPECT_EQ(SummaryInt(summary, "moves_left"), 0);
        EXPECT_EQ(SummaryInt(summary, "score"), c.score);
        EXPECT_LT(SummaryInt(summary, "frames"), 1200) << "the win ends within seconds";
    }
    fs::remove_all(data);
}

TEST(ScriptedRound, TheStartBannerWaitsAndBadShotsAreRefused) {
    const std::string data = MakeTempDir("banner");
    int lines = 0;
    // Without shots a run ends once the round is ready to be played; the banner holds it for
    // 1.5 s unless it is skipped.
    const json::Value banner =
        HeadlessSummary(RunGame("--headless --level 1 --seed 3 --data-dir '" + data + "'"), &lines);
    const json::Value skipped = HeadlessSummary(
        RunGame("--headless --level 1 --seed 3 --auto-start --data-dir '" + data + "'"), &lines);
    EXPECT_EQ(SummaryText(banner, "state"), "Playing");
    EXPECT_EQ(SummaryText(skipped, "state"), "Playing");
    EXPECT_GE(SummaryInt(banner, "frames") - SummaryInt(skipped, "frames"), 85);
    for (const char* shots : {"1", "1,2;x,3", "1;2", "1,2,3"}) {
        const GameRun run = RunGame("--headless --level 1 --shots '" + std::string(shots) +
                                    "' --data-dir '" + data + "'");
        EXPECT_EQ(run.exitCode, 2) << shots;
        EXPECT_NE(run.output.find("--shots needs"), std::string::npos) << run.output;
    }
    fs::remove_all(data);
}

}  // namespace
}  // namespace ark::test
