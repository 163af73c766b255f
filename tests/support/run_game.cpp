#include "support/run_game.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sys/wait.h>

namespace ark::test {

GameRun RunGame(const std::string& args) {
    GameRun run;
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") +
                                ARK_GAME_BINARY + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string MakeTempDir(const std::string& stem) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("bubble-ark-" + stem + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace ark::test
