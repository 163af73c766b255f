// bubble-ark-monkey: one monkey run of the game, in this process.
//
//   bubble-ark-monkey --seed S --seconds T --script FILE --data-dir DIR [--scene NAME]
//
// Plays the game headless from NAME (the splash by default) with the seed S, on a fresh store
// in DIR and a wall clock pinned to kNow, choosing steps for T seconds of game time. Every
// step is appended to FILE, which the game binary replays with the same options. Prints the
// run's figures on a line starting "monkey:" and exits 1 when a check failed or the game's run
// did (a step it could not do, a bad exit).
#include "app/game_main.h"
#include "app/script_runner.h"
#include "tools/monkey/monkey.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The wall clock of every run, so lives and rewards go the same way in a replay.
constexpr const char* kNow = "2026-12-24 10:00:00";

int Usage(const char* why) {
    std::fprintf(stderr,
                 "bubble-ark-monkey: %s\nusage: bubble-ark-monkey --seed S --seconds T --script "
                 "FILE --data-dir DIR [--scene NAME] [--assets DIR]\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 1;
    float seconds = 60;
    std::string script, dataDir, scene, assets;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage(("no value after " + arg).c_str());
        const std::string value = argv[++i];
        const char* end = value.data() + value.size();
        if (arg == "--seed") {
            if (std::from_chars(value.data(), end, seed).ptr != end) return Usage("bad --seed");
        } else if (arg == "--seconds") {
            if (std::from_chars(value.data(), end, seconds).ptr != end || !(seconds > 0))
                return Usage("bad --seconds");
        } else if (arg == "--script") {
            script = value;
        } else if (arg == "--data-dir") {
            dataDir = value;
        } else if (arg == "--scene") {
            scene = value;
        } else if (arg == "--assets") {
            assets = value;
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    if (script.empty() || dataDir.empty()) return Usage("--script and --data-dir are needed");
    if (!std::ofstream(script, std::ios::trunc)) return Usage("cannot write the script file");

    std::vector<std::string> args = {"bubble-ark", "--headless", "--seed",     std::to_string(seed),
                                     "--now",      kNow,         "--data-dir", dataDir,
                                     "--script",   script};
    if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
    if (!assets.empty()) args.insert(args.end(), {"--assets", assets});
    std::vector<char*> argvGame;
    for (std::string& a : args) argvGame.push_back(a.data());
    argvGame.push_back(nullptr);

    ark::monkey::Monkey monkey(seed ^ 0x6d6f6e6b6579ULL, seconds, script);
    ark::app::ScriptRunner::moreSteps = [&monkey] { return monkey.Next(); };
    const int status = ark::app::RunGame(static_cast<int>(args.size()), argvGame.data());
    ark::app::ScriptRunner::moreSteps = nullptr;

    std::string replay;
    for (size_t i = 1; i < args.size(); ++i)
        replay += " " + (args[i].find(' ') == std::string::npos ? args[i] : "\"" + args[i] + "\"");
    std::printf("monkey: seed %llu: %s\n", static_cast<unsigned long long>(seed),
                monkey.Report().c_str());
    std::printf("monkey: game options:%s\n", replay.c_str());
    if (monkey.failure()) {
        std::printf("monkey: FAILED: %s\n", monkey.failure()->c_str());
        return 1;
    }
    if (status != 0) {
        std::printf("monkey: FAILED: the game's run ended with status %d\n", status);
        return 1;
    }
    std::printf("monkey: ok\n");
    return 0;
}
