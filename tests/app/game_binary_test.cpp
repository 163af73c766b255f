// The game binary as a user or CI runs it.
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ark::test {
namespace {

namespace fs = std::filesystem;

// Runs the built game through RunGame and judges it from outside, by exit code, printed output and
// the files left in its data folder. Command-line mistakes must end with exit code 2 and a message
// that tells them apart, while good runs end with 0.
TEST(GameBinary, HelpListsTheFlagsAndBadFlagsAreRefused) {
    const GameRun help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--headless", "--frames", "--seed", "--data-dir", "--assets",
                             "--scene", "--now", "--clock-offset"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;

    struct Case {
        const char* args;
        const char* message;
    };
    // The messages are fragments, so the wording around them may change. "--frames -3" has a value
    // and must fail on its range, not as a missing one; 2026-02-30 has the right shape but names
    // no real day.
    for (const Case& c : {Case{"--frames", "--frames needs"}, Case{"--frames -3", "whole number"},
                          Case{"--seed x", "--seed needs"}, Case{"--wat", "unknown option"},
                          Case{"--headless --scene nowhere", "no scene named"},
                          Case{"--now '24/12/2026 18:30'", "--now needs a date"},
                          Case{"--now '2026-02-30 10:00:00'", "--now needs a date"},
                          Case{"--clock-offset soon", "--clock-offset needs"}}) {
        const GameRun run = RunGame(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << ": " << run.output;
    }
}

TEST(GameBinary, HeadlessDemoRunsItsFramesAndEnds) {
    const std::string data = MakeTempDir("demo");
    EXPECT_EQ(RunGame("--headless --scene demo --frames 120 --data-dir '" + data + "'").exitCode,
              0);
    // Without --frames the demo ends by itself after ten seconds of game time.
    EXPECT_EQ(RunGame("--headless --scene demo --data-dir '" + data + "'").exitCode, 0);
}

TEST(GameBinary, ACorruptStoreIsMovedAsideAndTheGameStarts) {
    const std::string data = MakeTempDir("corrupt");
    {
        // The inner block destroys the stream, which flushes and closes the file before the game
        // opens it.
        std::ofstream bad(fs::path(data) / "prefs.sqlite", std::ios::binary);
        bad << "this is not a database, just bytes \x01\x02\x03 that a crash left behind";
    }
    const GameRun run = RunGame("--headless --scene demo --frames 10 --data-dir '" + data + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    bool movedAside = false;
    // Only a name that starts with the prefix counts (find gives 0); whatever follows "corrupt-"
    // is left open.
    for (const auto& entry : fs::directory_iterator(data))
        movedAside |= entry.path().filename().string().find("prefs.sqlite.corrupt-") == 0;
    EXPECT_TRUE(movedAside);
    fs::remove_all(data);
}

}  // namespace
}  // namespace ark::test
