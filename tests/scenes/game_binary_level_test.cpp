// The game binary started on a level: a packaged one, a level file, or one the reader refuses.
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ark::test {
namespace {

namespace fs = std::filesystem;

// Runs the real binary headless. All runs of one test share the data folder, so a choice stored by
// one run is what the next one finds.
class GameBinaryLevelTest : public BinaryTest {
  protected:
    GameBinaryLevelTest() : BinaryTest("level") {}
    GameRun Run(const std::string& args) const {
        return RunGame("--headless --data-dir '" + dir + "/data' " + args);
    }
};

TEST_F(GameBinaryLevelTest, APackagedLevelIsBuiltAndPictured) {
    const std::string shot = dir + "/l3.png";
    const GameRun run = Run("--scene game --level 3 --frames 180 --screenshot '" + shot + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(fs::exists(shot));
    // A rough floor on the file size: an empty or barely begun picture file stays below it.
    EXPECT_GT(fs::file_size(shot), 1000u);
}

TEST_F(GameBinaryLevelTest, ALevelFileIsPlayedThroughTheReader) {
    // The colour limit and power-up lines are left out and the rows are short; the reader takes
    // the level all the same.
    const std::string good =
        Write("good.txt", "MODE 0\nSIZE 11/70\nLIMIT 0/20\nSTARS 1/2/3\n1 0 2 0 3\n2 2\n");
    EXPECT_EQ(Run("--level-file '" + good + "' --frames 30").exitCode, 0);
}

TEST_F(GameBinaryLevelTest, RefusedLevelsStopTheBinaryWithTheReadersMessage) {
    // The map row is the fourth line, after MODE, SIZE and STARS, and its code 40 is what the
    // message must point at.
    const std::string bad = Write("bad.txt", "MODE 0\nSIZE 11/70\nSTARS 1/2/3\n1 2 40 3\n");
    const std::string noMode = Write("nomode.txt", "SIZE 11/70\n1 2 3\n");
    struct Case {
        std::string args;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"--level-file '" + bad + "'", {"bad.txt, line 4", "not in the item catalogue"}},
        {"--level-file '" + noMode + "'", {"nomode.txt"}},
        {"--level-file '" + dir + "/missing.txt'", {"cannot read the level file", "missing.txt"}},
        {"--level 121", {"Levels/121"}},
        {"--level 0", {"--level needs"}},
        {"--level three", {"--level needs"}},
        {"--level-file", {"--level-file needs"}},
    };
    for (const Case& c : cases) {
        // The frame count comes before the case's arguments because the last case ends in an
        // option without its value; anything after it could be taken for that value.
        const GameRun run = Run("--frames 30 " + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << ": " << run.output;
        for (const std::string& text : c.said)
            EXPECT_NE(run.output.find(text), std::string::npos) << c.args << ": " << run.output;
    }
}

TEST_F(GameBinaryLevelTest, ARefusedChoiceIsNeverStoredAndAnUnbuildableRoundFails) {
    // Level 2 is chosen and kept; the refused choices after it must leave it in place.
    ASSERT_EQ(Run("--level 2 --frames 5").exitCode, 0);
    // The first two numbers have no packaged level. Level 3 has one, but not in the asset folder
    // given, so it too must be refused before it is stored.
    for (const char* args : {"--level 121", "--level 999", "--level 3 --assets /no/such/folder"}) {
        const GameRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2) << args << ": " << run.output;
    }
    // No level is named here, so the number reported is the one kept in the data folder by the
    // first run.
    const json::Value plain = HeadlessSummary(Run("--scene game --auto-start --frames 5"));
    EXPECT_EQ(SummaryInt(plain, "level"), 2);
    EXPECT_NE(SummaryText(plain, "mode"), "none");

    // A round whose level cannot be built says why and fails instead of waiting on an empty
    // field.
    const GameRun empty = Run("--scene game --assets /no/such/folder --frames 600");
    // The stored level 2 cannot be read from that folder, and the run must end with exit code 2
    // rather than play out its 600 frames and print a summary of no round.
    EXPECT_EQ(empty.exitCode, 2) << empty.output;
    EXPECT_NE(empty.output.find("the level cannot be built"), std::string::npos) << empty.output;
    EXPECT_EQ(empty.output.find("\"mode\":\"none\""), std::string::npos) << empty.output;
}

}  // namespace
}  // namespace ark::test
