// Command-line values the game must refuse before it touches any file.
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ark::test {
namespace {

namespace fs = std::filesystem;

TEST(CommandLine, DataFoldersThatCannotHoldProgressAreRefused) {
    const std::string scratch = MakeTempDir("data-dir");
    const std::string file = scratch + "/a-file";
    std::ofstream(file) << "not a folder";
    struct Case {
        std::string args;
        const char* message;
    };
    const Case cases[] = {
        {"--data-dir ''", "--data-dir needs a value"},
        {"--assets ''", "--assets needs a value"},
        {"--screenshot ''", "--screenshot needs a value"},
        {"--data-dir '" + file + "'", "is a file, not a folder"},
        {"--data-dir '" + file + "/below'", "cannot be created"},
        {"--data-dir /proc", "cannot be written"},
    };
    for (const Case& c : cases) {
        const GameRun run = RunGame("--headless --scene demo --frames 2 " + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << ": " << run.output;
    }
    // Nothing was made in place of the file, and a good folder still runs.
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(
        RunGame("--headless --scene demo --frames 2 --data-dir '" + scratch + "/new'").exitCode, 0);
    EXPECT_TRUE(fs::is_directory(scratch + "/new"));
    fs::remove_all(scratch);
}

}  // namespace
}  // namespace ark::test
