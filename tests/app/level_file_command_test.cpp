// Level files named on the command line: what is not a level file is refused quickly with a
// readable message, and a level file keeps no progress unless --level says which level it is.
#include "platform/player_prefs.h"
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace ark::test {
namespace {

namespace fs = std::filesystem;

// Runs the game on a level file given by path, with all scratch files and the store under the
// fixture's dir. One test feeds Run inputs that must be refused; the other wins a round, then
// opens the store that the finished run left to see which progress keys exist.
class LevelFileCommandTest : public BinaryTest {
  protected:
    LevelFileCommandTest() : BinaryTest("level-file") {}
    GameRun Run(const std::string& args) const {
        return RunGame("--headless --auto-start --seed 3 --data-dir '" + dir + "/data' " + args);
    }
};

// Bytes below 0x20 other than the line break, which would reach the terminal raw.
bool HasRawControlBytes(const std::string& text) {
    // Without the cast, a signed char such as 0xE9 would be negative and pass for a control byte.
    // DEL (0x7F) is not caught here; the bytes.txt case checks its escaped form.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n') return true;
    return false;
}

TEST_F(LevelFileCommandTest, WhatIsNotALevelFileIsRefusedAndNamed) {
    const std::string head = "MODE 0\nSIZE 11/70\nLIMIT 0/20\nSTARS 1/2/3\n";
    const std::string fifo = dir + "/pipe";
    // Nothing writes to this pipe, so an ordinary blocking open for reading would hang the run
    // instead of ending it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string file;
        std::string said;
    };
    // The explicit length 7 keeps the text after the NUL, where a plain C string would stop at "1
    // 2". 0xE9 opens a three-byte UTF-8 sequence, which the line break cuts short. The last file's
    // name holds an escape sequence itself, so names must be escaped in messages as well as
    // contents.
    const Case cases[] = {
        {dir, "is a folder"},
        {"/dev/zero", "/dev/zero is a device"},
        {"/dev/urandom", "/dev/urandom is a device"},
        {fifo, "is a pipe"},
        {Write("huge.txt", head + std::string(5 * 1024 * 1024, '1')), "at most 4 MB"},
        {Write("nul.txt", head + std::string("1 2\0 3\n", 7)), "not a text file (a NUL byte"},
        {Write("latin1.txt", head + "# caf\xE9\n"), "not UTF-8 text"},
        {Write("stars.txt", head + "STARS 1/2/3/4/5/6\n"), "STARS takes 3 numbers"},
        {Write("blank.txt", " " + head), "must begin its line"},
        {Write("bytes.txt", head + "1 \x01\x1B[2J\x7F 2\n"), "\"\\x01\\x1B[2J\\x7F\""},
        {dir + "/missing-\x1B[2J.txt", "cannot read the level file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const GameRun run = Run("--level-file '" + c.file + "'");
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        EXPECT_FALSE(HasRawControlBytes(run.output)) << run.output;
    }
}

TEST_F(LevelFileCommandTest, ALevelFileKeepsProgressOnlyUnderTheLevelItIsNamedFor) {
    const std::string level =
        (fs::path(__FILE__).parent_path().parent_path() / "data" / "round_win.txt").string();
    struct Case {
        std::string args;
        int level;  // 0: none
    };
    const Case cases[] = {{"", 0}, {"--level 7", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // A fresh store for each case, so any key found below was written by this run.
        fs::remove_all(dir + "/data");
        const GameRun run = Run("--level-file '" + level + "' --shots '-2.175,3' " + c.args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const json::Value summary = HeadlessSummary(run);
        // The round must really be won, or the missing keys of the first case would prove nothing.
        ASSERT_EQ(SummaryText(summary, "state"), "WinMenu") << run.output;
        ASSERT_NE(summary.Find("level"), nullptr);
        if (c.level)
            EXPECT_EQ(SummaryInt(summary, "level"), c.level);
        else
            EXPECT_TRUE(summary.Find("level")->isNull()) << run.output;

        PlayerPrefs::Open(dir + "/data/prefs.sqlite");
        // Level 7 is the one named, and level 1 would show progress filed under a wrong number.
        // Star keys are padded to three digits, as in "Level.007.StarsCount", but score keys are
        // not: "Score7".
        for (int n : {1, 7}) {
            char stars[32];
            std::snprintf(stars, sizeof stars, "Level.%03d.StarsCount", n);
            EXPECT_EQ(PlayerPrefs::HasKey(stars), n == c.level) << stars;
            EXPECT_EQ(PlayerPrefs::HasKey("Score" + std::to_string(n)), n == c.level) << n;
        }
        EXPECT_EQ(PlayerPrefs::HasKey("CombineScore"), c.level != 0);
        PlayerPrefs::Close();
    }
}

}  // namespace
}  // namespace ark::test
