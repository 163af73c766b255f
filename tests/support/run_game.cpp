/*
 * Runs a shell command through a pipe, turns what it printed into JSON values for the tests, and
 * prepares the files they work on. RunGame just builds a command line for RunCommand, and the
 * GameRun that comes back goes to HeadlessSummary, whose value SummaryInt and SummaryText then
 * read by key. No state is shared between the calls.
 */
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace ark::test {

GameRun RunGame(const std::string& args) {
    // The dummy drivers let SDL start without a screen or a sound device. The binary's path is
    // quoted here, but `args` reaches the shell as it is, so callers quote paths of their own.
    return RunCommand(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") +
                      ARK_GAME_BINARY + "' " + args);
}

GameRun RunCommand(const std::string& shellCommand) {
    GameRun run;
    // popen hands over stdout alone, so stderr has to be merged into it.
    const std::string command = shellCommand + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // The exit code is still -1 here, a value no finished command yields.
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    // Death by a signal follows the shell's convention: signal 11 becomes 139.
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

json::Value HeadlessSummary(const GameRun& run, int* lines) {
    json::Value found;
    int count = 0;
    std::istringstream text(run.output);
    for (std::string line; std::getline(text, line);) {
        if (line.empty() || line.front() != '{') continue;
        ++count;
        json::ParseResult parsed = json::Parse(line);
        EXPECT_TRUE(parsed) << line;
        // A line that fails to parse is still counted, but the last good value stays.
        if (parsed) found = parsed.value;
    }
    if (lines) *lines = count;
    return found;
}

int64_t SummaryInt(const json::Value& summary, const char* key) {
    const json::Value* value = summary.Find(key);
    return value && value->AsInteger() ? *value->AsInteger() : -1;
}

std::string SummaryText(const json::Value& summary, const char* key) {
    const json::Value* value = summary.Find(key);
    return value && value->AsString() ? *value->AsString() : "";
}

void QuietenPopups(const std::string& assetsDir) {
    const std::string file = assetsDir + "/settings.json";
    std::ifstream in(file);
    std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same path is opened again for writing below.
    in.close();
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\"mode\": \"normal\"", "\"mode\": \"none\""},
          {"\"dailyReward\": true", "\"dailyReward\": false"}}) {
        const size_t at = settings.find(from);
        // The match is on exact text, spacing included, and just the first hit is replaced.
        if (at == std::string::npos) {
            ADD_FAILURE() << "no " << from << " in the settings";
            continue;
        }
        settings.replace(at, from.size(), to);
    }
    std::ofstream(file) << settings;
}

void BinaryTest::TearDown() {
    std::filesystem::remove_all(dir);
}

std::string BinaryTest::Write(const std::string& name, const std::string& text) const {
    const std::string path = (std::filesystem::path(dir) / name).string();
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace ark::test
