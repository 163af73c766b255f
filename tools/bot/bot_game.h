#pragma once
// One game of the bot: the engine set up as the game binary sets it up for a headless round of
// the chosen level, the bot playing it to the end or the frame limit, and the outcome as one
// JSON line. Every game starts from a fully reset engine, so a game played after others in
// the same process equals the same game played alone.
#include "tools/bot/bot_options.h"

#include <cstdint>
#include <string>

namespace ark::bot {

struct GameOutcome {
    bool refused = false;  ///< the level could not be loaded; `error` says why
    std::string error;
    bool ended = false;  ///< won or lost before the frame limit
    bool won = false;
    std::string line;  ///< the JSON line
};

/// Plays one game of the chosen level with `seed`. The display and the data folder must be
/// set up by the caller.
GameOutcome PlayGame(const BotOptions& options, uint64_t seed);

}  // namespace ark::bot
