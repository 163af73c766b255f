// Command-line values the game must refuse before it touches any file.
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ark::test {
namespace {

namespace fs = std::filesystem;

// Runs the game once per bad value and expects exit code 2 together with the message that names
// the reason.
TEST(CommandLine, DataFoldersThatCannotHoldProgressAreRefused) {
    const std::string scratch = MakeTempDir("data-dir");
    const std::string file = scratch + "/a-file";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first run.
    std::ofstream(file) << "not a folder";
    struct Case {
        std::string args;
        const char* message;
    };
    // Each folder case fails at a different step: a path that is itself a file, a path below a
    // file, where no folder can be made, and /proc, which exists as a folder but takes no new
    // files.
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
    // The folder does not exist yet, so this run also shows that a usable path is created on
    // demand.
    EXPECT_EQ(
        RunGame("--headless --scene demo --frames 2 --data-dir '" + scratch + "/new'").exitCode, 0);
    EXPECT_TRUE(fs::is_directory(scratch + "/new"));
    fs::remove_all(scratch);
}

TEST(CommandLine, AScreenshotThatCannotBeWrittenInFullIsAnError) {
    const std::string data = MakeTempDir("shot");
    const std::string run = "--headless --scene demo --frames 3 --data-dir '" + data + "' ";
    struct Case {
        std::string file;
        const char* said;
    };
    // On Linux /dev/full opens normally and fails only when data is written, so it covers write
    // errors; the missing folder covers a failure to open.
    const Case cases[] = {
        {"/dev/full", "No space left on device"},
        {data + "/missing/shot.png", "No such file or directory"},
    };
    for (const Case& c : cases) {
        const GameRun shot = RunGame(run + "--screenshot '" + c.file + "'");
        // A failed write ends with 1, unlike the 2 expected for refused arguments.
        EXPECT_EQ(shot.exitCode, 1) << c.file << ": " << shot.output;
        EXPECT_NE(shot.output.find("could not write the screenshot"), std::string::npos)
            << shot.output;
        EXPECT_NE(shot.output.find(c.said), std::string::npos) << shot.output;
    }
    EXPECT_FALSE(fs::exists(data + "/missing")) << "no folder is made for a screenshot";

    const std::string good = data + "/shot.png";
    ASSERT_EQ(RunGame(run + "--screenshot '" + good + "'").exitCode, 0);
    std::ifstream png(good, std::ios::binary);
    // Starts as eight zero bytes, so a file that is too short leaves zeros behind and fails the
    // comparison with the PNG signature.
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1A\n");
    fs::remove_all(data);
}

// Counts the places `part` occurs in `text`.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(CommandLine, MessagesAreSaidOnceAndDebugLinesWaitForDebug) {
    const std::string data = MakeTempDir("output");
    const std::string store = " --data-dir '" + data + "'";
    const GameRun noScene = RunGame("--headless --scene nosuch" + store);
    EXPECT_EQ(noScene.exitCode, 2);
    // Exactly one hit means the unknown scene is reported, but neither repeated nor echoed
    // elsewhere in the output.
    EXPECT_EQ(Occurrences(noScene.output, "nosuch"), 1u) << noScene.output;

    const std::string round = "--headless --level 1 --frames 60" + store;
    const GameRun verbose = RunGame(round + " --verbose");
    EXPECT_EQ(verbose.exitCode, 0) << verbose.output;
    EXPECT_NE(verbose.output.find("[info]"), std::string::npos) << verbose.output;
    // The same round is run at both levels: --verbose must show info lines yet hold back the "new
    // ball" lines, which --debug must then print more than ten times.
    EXPECT_EQ(verbose.output.find("new ball"), std::string::npos) << verbose.output;
    const GameRun debug = RunGame(round + " --debug");
    EXPECT_GT(Occurrences(debug.output, "new ball"), 10u) << debug.output;

    const GameRun help = RunGame("--help");
    // The last entry is a phrase from the help text, not a flag; the loop checks both kinds alike.
    for (const char* flag :
         {"--verbose", "--debug", "--help", "--level-file", "stores no progress"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    fs::remove_all(data);
}

}  // namespace
}  // namespace ark::test
