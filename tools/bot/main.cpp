// The level bot: plays a level headless through the real game, with the pointer as a player
// would, once per seed, and prints one JSON line per game.
#include "platform/display.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "tools/bot/bot_game.h"
#include "tools/bot/bot_options.h"
#include "tools/bot/daily_range.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

/// A fresh folder for the preference store, so no preference of the user or of another
/// process reaches the games.
std::filesystem::path MakeThrowawayDir() {
    std::random_device entropy;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto dir =
            base / ("bubble-ark-bot-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec)) return dir;
    }
    return {};
}

/// Plays the chosen level once per seed, a line each: 1 when a game hit the frame limit, 2
/// when the level is refused.
int PlaySeeds(const ark::bot::BotOptions& options) {
    int status = 0;
    for (uint64_t seed = options.firstSeed;; ++seed) {
        const ark::bot::GameOutcome game = ark::bot::PlayGame(options, seed);
        if (game.refused) {
            std::fprintf(stderr, "bubble-ark-bot: %s\n", game.error.c_str());
            return 2;
        }
        std::printf("%s\n", game.line.c_str());
        std::fflush(stdout);
        if (!game.ended) status = 1;
        if (seed == options.lastSeed || (options.untilWon && game.won)) break;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options =
        ark::bot::ParseBotOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "bubble-ark-bot: %s\n%s\n", error.c_str(), ark::bot::BotUsage());
        return 2;
    }
    std::filesystem::path throwaway;
    if (options->dataDir.empty()) {
        throwaway = MakeThrowawayDir();
        if (throwaway.empty()) {
            std::fprintf(stderr, "bubble-ark-bot: cannot make a folder for the preferences\n");
            return 2;
        }
        ark::paths::SetDataDir(throwaway.string());
    } else {
        ark::paths::SetDataDir(options->dataDir);
    }
    if (!options->assetsDir.empty()) ark::paths::SetAssetsDir(options->assetsDir);
    // The bot's output is its lines; the game's warnings would only interleave with them.
    ark::log::SetVerbose(false);

    ark::DisplayOptions display;
    display.headless = true;
    display.width = 540;
    display.height = 960;
    display.audio = false;
    ark::Display::Open(display);

    const int status =
        options->dailyFirst.empty() ? PlaySeeds(*options) : ark::bot::ProveDailyRange(*options);
    ark::Display::Close();
    if (!throwaway.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(throwaway, ec);
    }
    return status;
}
