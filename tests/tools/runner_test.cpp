// tools/play_levels, the level runner, against a stand-in bot that replays fixed game lines:
// the figures of its table, the level lists it accepts, and how it reports failed games.
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace ark::test {
namespace {

namespace fs = std::filesystem;

const fs::path kRunner =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "tools" / "play_levels";

// Prints the fixture lines of the asked level, skill and seeds; a level with a refuse_N file
// is refused like a bad level file, and a game still "Playing" means the frame limit was hit;
// with --until-won it stops after the first won game, as the bot does.
constexpr const char* kFakeBot = R"(#!/usr/bin/env bash
dir=$(dirname "$0")
level= a=1 b=1 skill=3 until=0
while [ $# -gt 0 ]; do
  case "$1" in
    --level) level=$2; shift 2 ;;
    --seeds) a=${2%-*} b=${2#*-}; shift 2 ;;
    --skill) skill=$2; shift 2 ;;
    --until-won) until=1; shift ;;
    *) shift 2 ;;
  esac
done
if [ -f "$dir/refuse_$level" ]; then cat "$dir/refuse_$level" >&2; exit 2; fi
awk -v l="$level" -v k="$skill" -v a="$a" -v b="$b" -v u="$until" '
function num(key) {
  if (!match($0, "\"" key "\":[0-9]+")) return -1
  return substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 3) + 0
}
num("level") == l && num("skill") == k && num("seed") >= a && num("seed") <= b {
  print; if ($0 ~ /"state":"Playing"/) stuck = 1
  if (u && $0 ~ /"won":1,/) exit
}
END { exit stuck }' "$dir/games.jsonl"
)";

std::string Game(int level, int seed, int skill, const char* state, int score, int stars,
                 int movesUsed) {
    std::ostringstream s;
    s << "{\"level\":" << level << ",\"seed\":" << seed << ",\"skill\":" << skill
      << ",\"mode\":\"RescuePets\",\"state\":\"" << state
      << "\",\"won\":" << (std::string(state) == "WinMenu" ? 1 : 0) << ",\"score\":" << score
      << ",\"stars\":" << stars << ",\"moves\":25,\"moves_used\":" << movesUsed
      << ",\"target\":[3,3],\"shots\":" << movesUsed << ",\"swaps\":1,\"lamps\":0,\"frames\":900}";
    return s.str();
}

class Runner : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = MakeTempDir("runner");
        fs::create_directories(root_ / "build" / "tools" / "bot");
        fs::create_directories(root_ / "assets" / "Levels");
        for (int level = 1; level <= 7; ++level)
            std::ofstream(root_ / "assets" / "Levels" / (std::to_string(level) + ".txt")) << "\n";
        const fs::path bot = root_ / "build" / "tools" / "bot" / "bubble-ark-bot";
        std::ofstream(bot) << kFakeBot;
        fs::permissions(bot, fs::perms::owner_all);
        std::ofstream(root_ / "build" / "tools" / "bot" / "refuse_5")
            << "level 5: line 4: unknown keyword\n";

        std::ofstream games(root_ / "build" / "tools" / "bot" / "games.jsonl");
        // Level 1 with the strong bot: seven wins, scores 100 to 1000, each star count; the
        // lost games' stars (their score reached a threshold) are not stars earned.
        const struct {
            bool won;
            int score, stars, used;
        } strong[10] = {{true, 500, 1, 20},  {false, 100, 0, 25}, {true, 900, 3, 12},
                        {false, 300, 1, 25}, {true, 700, 2, 16},  {false, 200, 2, 25},
                        {true, 1000, 3, 10}, {true, 400, 1, 22},  {true, 600, 1, 18},
                        {true, 800, 2, 14}};
        for (int seed = 1; seed <= 10; ++seed) {
            const auto& g = strong[seed - 1];
            games << Game(1, seed, 3, g.won ? "WinMenu" : "GameOver", g.score, g.stars, g.used)
                  << "\n";
            // The weak bot loses every game of level 1.
            games << Game(1, seed, 1, "GameOver", seed * 10, 0, 25) << "\n";
            for (int level : {2, 3, 4, 6})
                for (int skill : {1, 3})
                    games << Game(level, seed, skill,
                                  level == 6 && seed == 2 ? "Playing" : "WinMenu", 1000, 1, 20)
                          << "\n";
            // Level 7 is never won.
            games << Game(7, seed, 3, "GameOver", 50, 0, 25) << "\n";
        }
    }
    void TearDown() override { fs::remove_all(root_); }

    GameRun Play(const std::string& args) const {
        const fs::path out = root_ / "out";
        const std::string command = "'" + kRunner.string() + "' --build '" +
                                    (root_ / "build").string() + "' --assets '" +
                                    (root_ / "assets").string() + "' --out '" + out.string() +
                                    "' --jobs 4 " + args + " 2>&1";
        GameRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            run.output.append(buffer.data(), n);
        const int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return run;
    }

    std::vector<std::string> Lines(const char* file) const {
        std::ifstream in(root_ / "out" / file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path root_;
};

TEST_F(Runner, TableFiguresAreNearestRankPercentilesAndStarSharesOfTheListedLevels) {
    const GameRun run = Play("--levels 1-2,4 --seeds 10 --skill 1,3");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> levels = Lines("levels.csv");
    ASSERT_EQ(levels.size(), 7u) << run.output;
    // Wins' moves used 10..22 have the median 16; scores 100..1000 give p10/p50/p90 of
    // 100/500/900; three games of no star (the losses), three of one, two of two and two of
    // three.
    EXPECT_EQ(levels[2], "1,3,RescuePets,25,10,7,70.0,16,100,500,900,30.0,30.0,20.0,20.0");
    EXPECT_EQ(levels[1], "1,1,RescuePets,25,10,0,0.0,-,10,50,90,100.0,0.0,0.0,0.0");
    std::vector<std::string> played;
    for (size_t i = 1; i < levels.size(); ++i) played.push_back(levels[i].substr(0, 3));
    EXPECT_EQ(played, (std::vector<std::string>{"1,1", "1,3", "2,1", "2,3", "4,1", "4,3"}));

    const std::vector<std::string> games = Lines("games.csv");
    ASSERT_EQ(games.size(), 61u);
    EXPECT_EQ(games[0].rfind("level,seed,skill,mode,state,won,score,stars", 0), 0u) << games[0];
    EXPECT_EQ(games[1], "1,1,1,RescuePets,GameOver,0,10,0,25,25,\"[3,3]\",25,1,0,900");
    const std::vector<std::string> markdown = Lines("table.md");
    ASSERT_GE(markdown.size(), 4u);
    EXPECT_EQ(markdown[3].rfind("| 1 | 3 | RescuePets | 25 | 10 | 70% | 16 | 100 | 500 | 900 |", 0),
              0u)
        << markdown[3];
}

TEST_F(Runner, ChapterFiguresRankTheMediumBotsSlopeAndCheckEachBreather) {
    // Levels 1-21 over 20 seeds: the medium bot wins 20 - n games of level n (falling through
    // chapter one), 15 of level 21; the strong bot wins all but level 7 (12 wins) and level 20
    // (6 wins).
    fs::remove(root_ / "build" / "tools" / "bot" / "refuse_5");
    for (int level = 8; level <= 21; ++level)
        std::ofstream(root_ / "assets" / "Levels" / (std::to_string(level) + ".txt")) << "\n";
    {
        std::ofstream games(root_ / "build" / "tools" / "bot" / "games.jsonl");
        for (int level = 1; level <= 21; ++level) {
            const int medium = level == 21 ? 15 : 20 - level;
            const int strong = level == 7 ? 12 : (level == 20 ? 6 : 20);
            for (int seed = 1; seed <= 20; ++seed) {
                games << Game(level, seed, 2, seed <= medium ? "WinMenu" : "GameOver", 100, 1, 9)
                      << "\n";
                games << Game(level, seed, 3, seed <= strong ? "WinMenu" : "GameOver", 100, 1, 9)
                      << "\n";
            }
        }
    }
    struct Case {
        const char* args;
        std::vector<std::string> chapters;
    };
    for (const Case& c : {
             // Every twentieth level is hard: 20's breather 21 rises from 0% to 75%; chapter two
             // has too few levels for a correlation.
             Case{"",
                  {"1,1,20,20,-1.00,20,,-,60,7,30,20", "2,21,40,1,-,,20:0>21:75,yes,100,21,-,-"}},
             // Level 10 marked hard: its breather 11 falls from 50% to 45%; level 20 is ordinary.
             Case{"--hard 10",
                  {"1,1,20,20,-1.00,10,10:50>11:45,no,30,20,100,10", "2,21,40,1,-,,,-,100,21,-,-"}},
         }) {
        const GameRun run = Play(std::string("--levels 1-21 --seeds 20 --skill 2,3 ") + c.args);
        ASSERT_EQ(run.exitCode, 0) << c.args << ": " << run.output;
        std::vector<std::string> chapters = Lines("chapters.csv");
        ASSERT_FALSE(chapters.empty()) << c.args << ": " << run.output;
        chapters.erase(chapters.begin());
        EXPECT_EQ(chapters, c.chapters) << c.args;
        EXPECT_NE(run.output.find("-1.00"), std::string::npos) << run.output;
    }
    const std::vector<std::string> markdown = Lines("table.md");
    EXPECT_NE(std::find(markdown.begin(), markdown.end(),
                        "| 1 | 1-20 | -1.00 | 10 -> 11: 50% -> 45% | no | 30% (20) | 100% (10) |"),
              markdown.end());
}

TEST_F(Runner, FailedGamesAndBadArgumentsAreNamed) {
    struct Case {
        const char* args;
        int exitCode;
        const char* message;
    };
    for (const Case& c : {
             Case{"--levels 5 --seeds 4", 1, "level 5 skill 3: refused (exit 2): level 5: line 4"},
             Case{"--levels 6 --seeds 4", 1, "level 6 skill 3 seed 2: hit the frame limit"},
             Case{"--levels 1-x", 2, "bad level list"},
             Case{"--levels 4-2", 2, "bad level list"},
             Case{"--levels 9", 2, "no level 9"},
             Case{"--seeds 0", 2, "--seeds"},
             Case{"--hard 3-1", 2, "bad hard level list"},
             Case{"--check --levels 1,7", 1, "level 7 was not won"},
             Case{"--check --levels 1,5", 1, "level 5 skill 3: refused"},
             // Without a list the check takes every level file there is.
             Case{"--check", 1, "level check: 2 of 7 levels failed"},
         }) {
        const GameRun run = Play(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << ": " << run.output;
    }
    // Each level's seeds stop at its first win: level 1 loses seed 2 and wins seed 3.
    const GameRun passed = Play("--check --levels 1-4 --seeds 2-6");
    EXPECT_EQ(passed.exitCode, 0) << passed.output;
    EXPECT_NE(passed.output.find("first win, per level: 1:2 2:1 3:1 4:1\n"), std::string::npos)
        << passed.output;
}

}  // namespace
}  // namespace ark::test
