#pragma once
// Runs the built game binary as a child process and collects what it printed, and reads the
// one-line JSON summary a headless round prints.
#include "platform/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace ark::test {

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

/// Runs the game binary with the given arguments (a shell-quoted string).
GameRun RunGame(const std::string& args);
/// Runs a shell command line and collects its stdout and stderr.
GameRun RunCommand(const std::string& shellCommand);

/// A fresh, empty folder under the test temp dir.
std::string MakeTempDir(const std::string& stem);

/// A test of the game binary with a scratch folder of its own (removed afterwards) and a writer
/// for the files it hands the binary.
class BinaryTest : public ::testing::Test {
  protected:
    explicit BinaryTest(std::string stem) : stem_(std::move(stem)) {}
    void SetUp() override { dir = MakeTempDir(stem_); }
    void TearDown() override;
    /// Writes `text` to `name` in the scratch folder and returns its path.
    std::string Write(const std::string& name, const std::string& text) const;
    std::string dir;

  private:
    std::string stem_;
};

/// Switches off the daily reward and the advertisements in a copied assets folder, so that
/// nothing pops up over the map a scripted walk taps.
void QuietenPopups(const std::string& assetsDir);

/// The last JSON line the run printed; `lines` (when given) receives how many it printed. A
/// line that starts like JSON but does not parse fails the test.
json::Value HeadlessSummary(const GameRun& run, int* lines = nullptr);
/// A whole-number field of a summary, -1 when it is missing.
int64_t SummaryInt(const json::Value& summary, const char* key);
/// A text field of a summary, empty when it is missing.
std::string SummaryText(const json::Value& summary, const char* key);

}  // namespace ark::test
