#pragma once
// The level bot's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ark::bot {

struct BotOptions {
    std::optional<int> level;  // a packaged level
    std::string levelFile;     // or a level file that is not packaged
    uint64_t firstSeed = 1;    // the seeds played, one game each, in order
    uint64_t lastSeed = 1;
    int skill = 3;           // 1 weak, 2 medium, 3 strong
    std::string assetsDir;   // packaged data
    std::string dataDir;     // preference store; a throwaway folder when empty
    int frames = 60000;      // frame limit of one game
    bool logShots = false;   // add the aim points to each line
    bool untilWon = false;   // stop after the first won game (the level check's question)
    std::string dailyFirst;  // prove the daily levels of these days ("YYYY-MM-DD") instead
    std::string dailyLast;
};

/// Parses argv (without the program name). On a bad argument returns nullopt with `error`.
std::optional<BotOptions> ParseBotOptions(const std::vector<std::string>& args, std::string& error);

/// The usage line printed with argument errors.
const char* BotUsage();

}  // namespace ark::bot
