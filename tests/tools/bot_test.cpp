// The level bot as a program: the same game twice gives the same shots and score, a run over
// several seeds gives the lines of the single runs, a level file the reader refuses stops it
// with the reader's message, a game cut off by the frame limit is reported as such, the daily
// range gives a line a day, and the strong bot wins an easy level.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ark::test {
namespace {

// Stdout is kept apart from stderr so that tests can compare the printed result lines exactly,
// while `all` serves for messages and failure output. The exit code stays -1 when the pipe cannot
// be opened.
struct BotRun {
    int exitCode = -1;
    std::string out;  // stdout
    std::string all;  // stdout and stderr
};

// Found from this source file's own path: two steps up from tests/tools/bot_test.cpp is tests,
// which gives tests/data/bot. The slash at the end lets tests append a bare file name.
const std::string kData =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "bot").string() + "/";

// Reads stdout through the pipe while the shell sends stderr to a file, because popen carries one
// stream; the file is read back once the process has ended.
BotRun RunBot(const std::string& args) {
    BotRun run;
    // One file per test process: CTest runs the bot tests side by side.
    const std::string errFile =
        testing::TempDir() + "bot_stderr_" + std::to_string(::getpid()) + ".txt";
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") +
                                ARK_BOT_BINARY + "' " + args + " 2>'" + errFile + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    // pclose waits for the process to end, so the stderr file is complete when it is opened below.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // `all` holds the whole of stdout followed by the whole of stderr, so it does not show in
    // which order the two were printed.
    run.all = run.out;
    if (FILE* err = std::fopen(errFile.c_str(), "r")) {
        while ((n = fread(buffer.data(), 1, buffer.size(), err)) > 0)
            run.all.append(buffer.data(), n);
        std::fclose(err);
    }
    std::remove(errFile.c_str());
    return run;
}

// Empty lines are dropped, so the size of the result is the number of lines with text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

TEST(BotTest, TheSameSeedAndSkillReplayTheSameShotsAndScore) {
    for (const char* skill : {"1", "3"}) {
        SCOPED_TRACE(std::string("skill ") + skill);
        const std::string args = "--level-file '" + kData + "three_colours.txt' --seed 4 --skill " +
                                 skill + " --log-shots";
        const BotRun first = RunBot(args);
        const BotRun second = RunBot(args);
        ASSERT_EQ(first.exitCode, 0) << first.all;
        // Without this check two outputs that both lack the shot log could still compare equal,
        // and the shots would go untested.
        EXPECT_NE(first.out.find("\"shot_log\":\""), std::string::npos) << first.out;
        EXPECT_EQ(first.out, second.out);
    }
}

TEST(BotTest, SeveralSeedsInOneRunGiveTheLinesOfSingleRuns) {
    const std::string level = "--level-file '" + kData + "three_colours.txt' --skill 2 --log-shots";
    const BotRun both = RunBot(level + " --seeds 1-2");
    ASSERT_EQ(both.exitCode, 0) << both.all;
    const std::vector<std::string> lines = Lines(both.out);
    ASSERT_EQ(lines.size(), 2u) << both.out;
    for (int seed = 1; seed <= 2; ++seed) {
        const BotRun single = RunBot(level + " --seed " + std::to_string(seed));
        ASSERT_EQ(single.exitCode, 0) << single.all;
        // The range starts at seed 1, so seed 2 is compared with lines[1]. Comparing whole vectors
        // also proves that a single run prints exactly one line.
        EXPECT_EQ(Lines(single.out),
                  std::vector<std::string>{lines[static_cast<size_t>(seed - 1)]});
    }
}

TEST(BotTest, BadArgumentsAndRefusedLevelFilesExitWithTwo) {
    struct Case {
        std::string args;
        std::string message;
    };
    // The cases cover a bad file, a missing one, missing or clashing options, and values out of
    // range: 5-2 runs backwards, as does the second daily range, and 2027-02-30 is no calendar
    // day.
    const Case cases[] = {
        {"--level-file '" + kData + "bad_mode.txt'", "line 1: MODE 7 is not a level mode"},
        {"--level-file '" + kData + "no_such_level.txt'", "cannot read the level file"},
        {"--seed 3", "give exactly one of --level and --level-file"},
        {"--level 1 --skill 4", "--skill needs 1, 2 or 3"},
        {"--level 1 --seeds 5-2", "--seeds needs a range"},
        {"--daily 2027-02-30", "--daily needs a day YYYY-MM-DD or a range"},
        {"--daily 2027-01-02..2027-01-01", "--daily needs a day YYYY-MM-DD or a range"},
        {"--daily 2027-01-01 --level 1", "give no --level or --level-file with it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const BotRun run = RunBot(c.args);
        // 2 marks a refused call, as opposed to the 1 of a game that ran but was cut off.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.all.find(c.message), std::string::npos) << run.all;
        // The message must go to stderr, so that a reader of stdout never takes it for a result
        // line.
        EXPECT_EQ(run.out, "");
    }
}

TEST(BotTest, AGameCutOffByTheFrameLimitPrintsItsLineAndExitsWithOne) {
    const BotRun run = RunBot("--level-file '" + kData + "easy_pets.txt' --seed 1 --frames 30");
    EXPECT_EQ(run.exitCode, 1) << run.all;
    EXPECT_NE(run.out.find("\"won\":0,"), std::string::npos) << run.out;
    // The closing brace is part of the match: it pins the number, so 300 would not pass, and
    // requires the field to be the last one.
    EXPECT_NE(run.out.find("\"frames\":30}"), std::string::npos) << run.out;
}

TEST(BotTest, TheDailyRangeProvesEveryDayOnALineOfItsOwn) {
    // The range crosses the end of a year, so stepping to the next day has to carry into both
    // month and year.
    const BotRun run = RunBot("--daily 2027-12-31..2028-01-01");
    ASSERT_EQ(run.exitCode, 0) << run.all;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    const char* days[] = {"2027-12-31", "2028-01-01"};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(days[i]);
        // rfind with position 0 can match at the start of the line and nowhere else, which makes
        // this a prefix test.
        EXPECT_EQ(lines[i].rfind(std::string("{\"day\":\"") + days[i] + "\",\"proven\":1,", 0), 0u)
            << lines[i];
        EXPECT_NE(lines[i].find("\"proof_cpu_ms\":"), std::string::npos) << lines[i];
    }
}

TEST(BotTest, TheStrongBotWinsAnEasyLevel) {
    const BotRun run = RunBot("--level-file '" + kData + "easy_pets.txt' --seed 1 --skill 3");
    ASSERT_EQ(run.exitCode, 0) << run.all;
    // Both fields are matched as one piece, so their order in the line matters too.
    EXPECT_NE(run.out.find("\"state\":\"WinMenu\",\"won\":1,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"target\":[2,2]"), std::string::npos) << run.out;
}

TEST(BotTest, UntilWonStopsAfterTheFirstWonGameOnly) {
    const std::string level = "--level-file '" + kData + "easy_pets.txt' --skill 3 --until-won";
    const BotRun won = RunBot(level + " --seeds 1-4");
    ASSERT_EQ(won.exitCode, 0) << won.all;
    const std::vector<std::string> wonLines = Lines(won.out);
    // Four seeds are offered, but one line is expected, because seed 1 already wins at this skill.
    // If a change to the bot made it lose that game, this test would fail as well as the one
    // above.
    ASSERT_EQ(wonLines.size(), 1u) << won.out;
    EXPECT_NE(wonLines[0].find("\"seed\":1,"), std::string::npos) << won.out;
    // Games cut off by the frame limit are not won: every seed is played.
    const BotRun cut = RunBot(level + " --seeds 1-2 --frames 30");
    // With no game won the exit code is 1, even though both seeds were played and printed.
    EXPECT_EQ(cut.exitCode, 1) << cut.all;
    EXPECT_EQ(Lines(cut.out).size(), 2u) << cut.out;
}

}  // namespace
}  // namespace ark::test
