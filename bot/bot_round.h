#pragma once
// One headless round played by the bot from a fully reset engine: the level bot's games and
// the daily level's proof both play through here, so a proof game is the bot's game.
#include <cstdint>
#include <functional>
#include <string>

namespace ark::bot {

class BotPlayer;

struct BotRound {
    int skill = 3;
    uint64_t seed = 1;
    int frames = 60000;  ///< frame limit of the round
    /// Loads the level the scene "game" will build (for example through the level reader);
    /// false with a message when it cannot be played.
    std::function<bool(std::string& error)> prepare;
    /// Reads the round at its end, before the engine is reset; may be empty.
    std::function<void(const BotPlayer&)> report;
    /// Draws a frame; empty draws nothing (the round plays the same either way).
    std::function<void()> render;
};

struct BotRoundResult {
    bool refused = false;  ///< the level could not be loaded; `error` says why
    std::string error;
    bool ended = false;  ///< won or lost before the frame limit
    bool won = false;
    int frames = 0;
};

/// Plays one round. The engine and the round's class-wide state are reset before and after,
/// and the random generator is seeded with `seed`; the preference store is the caller's to
/// open (and to keep apart from the player's).
BotRoundResult PlayBotRound(const BotRound& round);

}  // namespace ark::bot
