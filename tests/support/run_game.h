#pragma once
// Runs the built game binary as a child process and collects what it printed.
#include <string>

namespace ark::test {

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

/// Runs the game binary with the given arguments (a shell-quoted string).
GameRun RunGame(const std::string& args);

/// A fresh, empty folder under the test temp dir.
std::string MakeTempDir(const std::string& stem);

}  // namespace ark::test
