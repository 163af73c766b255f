// The monkey: its checks of a view of the game, the script lines it writes, a session replayed
// by the game binary, and how tools/monkey/run keeps a failed session.
#include "app/script_runner.h"
#include "support/run_game.h"
#include "tools/monkey/monkey_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace ark::test {
namespace {

namespace fs = std::filesystem;
using monkey::StallWatch;
using monkey::View;
using Step = app::ScriptRunner::Step;

const fs::path kRepo = fs::path(__FILE__).parent_path().parent_path().parent_path();

// A view that passes every check, so that a test changes only the fields it is about. Time is a
// parameter because the stall tests step it themselves.
View MapView(float time) {
    View v;
    v.time = time;
    v.scene = "map";
    v.state = "Map";
    v.lives = 5;
    v.gems = 20;
    v.targets = 12;
    v.progress = "Map Level1";
    return v;
}

TEST(MonkeyChecks, ABrokenRuleOfAViewIsNamed) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each edits the view it is given.
        void (*change)(View&);
        const char* problem;  // a part of the message; empty for none
    };
    const Case cases[] = {
        {"a sound view", [](View&) {}, ""},
        {"no coins, no lives", [](View& v) { v.lives = v.coins = v.gems = 0; }, ""},
        {"unknown scene", [](View& v) { v.sceneKnown = false, v.scene = "nowhere"; },
         "scene it does not know: 'nowhere'"},
        {"unknown state", [](View& v) { v.state = "unknown"; }, "round state is outside"},
        {"the play menu on the map", [](View& v) { v.state = "PlayMenu"; }, ""},
        {"the map before it sets its state", [](View& v) { v.state = "Loading"; }, ""},
        {"a round's state on the map", [](View& v) { v.state = "WinMenu"; },
         "scene 'map' is in the state WinMenu"},
        {"a round being built", [](View& v) { v.scene = "game", v.state = "Loading"; }, ""},
        {"the map's state in a round", [](View& v) { v.scene = "game", v.state = "Map"; },
         "scene 'game' is in the state Map"},
        {"any state in the showroom", [](View& v) { v.scene = "economy", v.state = "Map"; }, ""},
        {"negative lives", [](View& v) { v.lives = -1; }, "lives went negative (-1)"},
        {"negative coins", [](View& v) { v.coins = -30; }, "coins went negative (-30)"},
        {"negative gems", [](View& v) { v.gems = -2; }, "gems went negative (-2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so one case's broken field cannot cause the next one's
        // message.
        View view = MapView(3);
        c.change(view);
        const std::optional<std::string> problem = monkey::ViewProblem(view);
        if (*c.problem == '\0') {
            // The message is streamed only when the expectation fails, which is when the optional
            // holds a value, so the dereference is valid.
            EXPECT_FALSE(problem) << *problem;
        } else {
            // ASSERT, not EXPECT: the next line dereferences the optional, so the test has to end
            // here if it is empty.
            ASSERT_TRUE(problem);
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        }
    }
}

// Each StallWatch remembers what it saw earlier, so every scenario has its own watch and feeds it
// views in rising time order.
TEST(MonkeyChecks, ARoundWithoutProgressOrAScreenWithoutTapsIsStalled) {
    // A map that sits still while the monkey looks around has not stalled.
    StallWatch map;
    for (float t = 0; t < 400; t += 1) ASSERT_FALSE(map.Observe(MapView(t))) << t;

    // A round whose moves, score and panels stay the same stalls after its limit; one change
    // starts the count again.
    StallWatch round;
    View v = MapView(0);
    v.scene = "game", v.state = "BlockedGame", v.inRound = true, v.progress = "moves 20";
    // Stops just short of the limit, so the changed progress below is the first view observed once
    // the limit is reached.
    for (; v.time < StallWatch::kRoundSeconds; v.time += 1) ASSERT_FALSE(round.Observe(v));
    v.progress = "moves 19";
    ASSERT_FALSE(round.Observe(v));
    // The count has to start from this moment and not from time 0, so the second wait is measured
    // from here.
    const float changed = v.time;
    // The bound is inclusive: standing still for exactly kRoundSeconds is still allowed, and only
    // a longer wait is a stall.
    for (; v.time <= changed + StallWatch::kRoundSeconds; v.time += 1)
        ASSERT_FALSE(round.Observe(v)) << v.time;
    // The loop ended on a time past the limit that it never observed; one more second makes the
    // next view clearly late.
    v.time += 1;
    const std::optional<std::string> stalled = round.Observe(v);
    ASSERT_TRUE(stalled);
    EXPECT_NE(stalled->find("no progress"), std::string::npos) << *stalled;
    // The message must also name the round's state, which tells the reader where the session got
    // stuck.
    EXPECT_NE(stalled->find("BlockedGame"), std::string::npos) << *stalled;

    // A screen with nothing to tap stalls unless a shot can be fired.
    StallWatch covered, aiming;
    // The two views differ only in readyToShoot, so that flag alone must explain why one watch
    // reports a stall and the other does not.
    View dark = MapView(0);
    dark.targets = 0;
    View ready = dark;
    ready.readyToShoot = true;
    for (; dark.time <= StallWatch::kScreenSeconds; dark.time += 1, ready.time += 1) {
        dark.progress = ready.progress = std::to_string(dark.time);  // the screen does change
        ASSERT_FALSE(covered.Observe(dark));
        ASSERT_FALSE(aiming.Observe(ready));
    }
    dark.time += 1, ready.time += 1;
    const std::optional<std::string> untappable = covered.Observe(dark);
    ASSERT_TRUE(untappable);
    // Checks which stall was reported: the changing progress text rules out the no-progress
    // message, leaving the missing taps.
    EXPECT_NE(untappable->find("taken a tap"), std::string::npos) << *untappable;
    EXPECT_FALSE(aiming.Observe(ready));
}

TEST(ScriptSteps, AFormattedStepReadsBackAsTheSameStep) {
    // Fills every field, leaving those a kind does not use empty or zero. The comparison below can
    // then check all fields for every kind, including that Parse leaves the unused ones alone.
    const auto step = [](Step::Kind kind, std::string text, Vector2 a, Vector2 b, float s) {
        Step out{};
        out.kind = kind, out.text = std::move(text), out.a = a, out.b = b, out.seconds = s;
        return out;
    };
    const Step steps[] = {
        step(Step::Kind::Wait, "", {}, {}, 0.1f),
        step(Step::Kind::Wait, "", {}, {}, 2.7f),
        step(Step::Kind::Tap, "Level12", {}, {}, 0),
        step(Step::Kind::Drag, "", {0.1234f, 1}, {0, 0.3f}, 0.45f),
        // Values no short decimal holds exactly still read back to the same bits.
        step(Step::Kind::Drag, "", {1.0f / 3, 0.70000005f}, {1e-7f, 0.99999994f}, 1.0f / 7),
        step(Step::Kind::Shoot, "", {-3.3f, 5.49f}, {}, 0),
        step(Step::Kind::Key, "escape", {}, {}, 0),
        step(Step::Kind::Screenshot, "shot.png", {}, {}, 0),
    };
    std::string text;
    for (const Step& s : steps) text += app::ScriptRunner::Format(s) + "\n";
    std::vector<Step> back;
    std::string error;
    ASSERT_TRUE(app::ScriptRunner::Parse(text, "steps.txt", back, error)) << error << "\n" << text;
    // The loop below indexes steps by the size of back, so a surplus parsed step would read past
    // the array.
    ASSERT_EQ(back.size(), std::size(steps));
    for (size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(app::ScriptRunner::Format(steps[i]));
        EXPECT_EQ(back[i].kind, steps[i].kind);
        EXPECT_EQ(back[i].text, steps[i].text);
        // Exact equality is intended. Six significant digits would turn 0.70000005f into 0.7,
        // which reads back as the neighbouring float, and a replayed drag would no longer be the
        // recorded one.
        EXPECT_EQ(back[i].a.x, steps[i].a.x);
        EXPECT_EQ(back[i].a.y, steps[i].a.y);
        EXPECT_EQ(back[i].b.x, steps[i].b.x);
        EXPECT_EQ(back[i].b.y, steps[i].b.y);
        EXPECT_EQ(back[i].seconds, steps[i].seconds);
    }
}

// Runs a command and returns its stdout and stderr as one text. If the pipe cannot be opened,
// exitCode is left untouched, so callers start it at -1 to have that count as a failure.
std::string Shell(const std::string& command, int* exitCode) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string out;
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        out.append(buffer.data(), n);
    // pclose waits for the command and gives a wait status, not an exit code. A death by signal
    // becomes 128 plus the signal number, as shells report it: SIGABRT is 6, giving 134.
    const int status = pclose(pipe);
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
}

// Picks the last line that begins with a brace, so log lines around the JSON do not matter; the
// result is empty if there is none. The emptiness test must come first, as front() of an empty
// string is undefined.
std::string LastJsonLine(const std::string& output) {
    std::istringstream lines(output);
    std::string found;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') found = line;
    return found;
}

class MonkeySession : public BinaryTest {
  protected:
    MonkeySession() : BinaryTest("monkey") {}
};

TEST_F(MonkeySession, ItsScriptReplaysToTheSameEndInTheGameBinary) {
    const std::string script = dir + "/script.txt";
    // Each run has its own data directory, so the replay cannot start from progress that the
    // monkey's session saved.
    fs::create_directories(dir + "/monkey-data");
    fs::create_directories(dir + "/replay-data");
    int rc = -1;
    // The dummy SDL drivers let the session run without a display or a sound device.
    const std::string monkeyOut =
        Shell(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + ARK_MONKEY_BINARY +
                  "' --seed 2 --seconds 40 --script '" + script + "' --data-dir '" + dir +
                  "/monkey-data'",
              &rc);
    ASSERT_EQ(rc, 0) << monkeyOut;
    EXPECT_NE(monkeyOut.find("monkey: ok"), std::string::npos) << monkeyOut;
    std::ifstream file(script);
    std::stringstream read;
    read << file.rdbuf();
    const std::string steps = read.str();
    // A script of a few steps could replay correctly by chance, so the session must have written
    // more than 40 lines.
    EXPECT_GT(std::count(steps.begin(), steps.end(), '\n'), 40) << steps;

    const GameRun replay =
        RunGame("--headless --seed 2 --now \"2026-12-24 10:00:00\" --data-dir '" + dir +
                "/replay-data' --script '" + script + "'");
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    const std::string end = LastJsonLine(monkeyOut);
    // Without this, two runs that both printed no JSON line would compare as equal.
    ASSERT_FALSE(end.empty()) << monkeyOut;
    EXPECT_EQ(LastJsonLine(replay.output), end);
}

class MonkeyRun : public BinaryTest {
  protected:
    MonkeyRun() : BinaryTest("monkey-run") {}
};

TEST_F(MonkeyRun, AFailedOrCrashedSessionIsKeptWithTheCommandThatReplaysIt) {
    struct Case {
        const char* what;
        const char* ending;  // how the stand-in monkey ends after writing two steps
        // What the run script must give as the cause: the text after FAILED if the monkey printed
        // one, otherwise the exit code, here 128 + 6 = 134 for the abort.
        const char* reason;
    };
    const Case cases[] = {
        {"failed-check",
         "echo 'monkey: seed 7000: 2 steps (tap 2) in 3 s of game time; scenes map; panels; "
         "rounds 0 (won 0, lost 0)'\necho 'monkey: game options: --headless --seed 7000 --now "
         "\"2026-12-24 10:00:00\" --data-dir D --script S'\necho 'monkey: FAILED: coins went "
         "negative (-5)'\nexit 1",
         "coins went negative (-5)"},
        {"crash", "kill -ABRT $$", "exit 134"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A build tree for each case keeps the second from finding the failures folder of the
        // first, as both use seed 7000.
        const fs::path build = fs::path(dir) / c.what;
        const fs::path tools = build / "tools" / "monkey";
        const fs::path app = build / "app";
        fs::create_directories(tools);
        fs::create_directories(app);
        {
            // The enclosing block closes the stream before the script is run; Linux refuses to
            // execute a file that is still open for writing.
            std::ofstream fake(tools / "bubble-ark-monkey");
            fake << "#!/usr/bin/env bash\nwhile [ $# -gt 0 ]; do [ \"$1\" = --script ] && "
                    "script=$2; shift 2; done\nprintf 'tap Level1\\ntap Play\\n' >\"$script\"\n"
                 << c.ending << "\n";
        }
        // The game only has to exist at this path: the test reads the replay command but does not
        // run it.
        std::ofstream(app / "bubble-ark") << "#!/bin/sh\n";
        for (const fs::path& p : {tools / "bubble-ark-monkey", app / "bubble-ark"})
            fs::permissions(p, fs::perms::owner_all);
        const fs::path kept = build / "failures";
        int rc = -1;
        const std::string out = Shell((kRepo / "tools" / "monkey" / "run").string() +
                                          " --sessions 1 --seed 7 --build '" + build.string() +
                                          "' --failures '" + kept.string() + "'",
                                      &rc);
        EXPECT_NE(rc, 0) << out;
        EXPECT_NE(out.find("FAIL session 0 seed 7000 from splash: " + std::string(c.reason)),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("0 passed, 1 failed"), std::string::npos) << out;
        // A file that was not kept reads as empty text, so the comparisons below fail for it
        // without a separate check.
        std::ifstream script(kept / "7000" / "script.txt"), replay(kept / "7000" / "REPLAY");
        std::stringstream steps, command;
        steps << script.rdbuf();
        command << replay.rdbuf();
        EXPECT_EQ(steps.str(), "tap Level1\ntap Play\n");
        EXPECT_NE(command.str().find((app / "bubble-ark").string() +
                                     " --headless --seed 7000 --now \"2026-12-24 10:00:00\""),
                  std::string::npos)
            << command.str();
        // The command must point at the kept copy of the script, not at the path the monkey was
        // given or printed.
        EXPECT_NE(command.str().find("--script " + (kept / "7000" / "script.txt").string()),
                  std::string::npos)
            << command.str();
    }
}

}  // namespace
}  // namespace ark::test
