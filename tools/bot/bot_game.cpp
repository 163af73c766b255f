/*
 * Plays a single bot game for a seed and turns its result into a line of JSON. PlayBotRound gets
 * the level loading, the drawing and the reporting as callbacks; the report callback fills part of
 * the outcome and the returned value the rest. The preference store is shared state, so it is
 * opened and wiped before the round and closed after it.
 */
#include "tools/bot/bot_game.h"

#include "app/level_choice.h"
#include "app/options.h"
#include "bot/bot_player.h"
#include "bot/bot_round.h"
#include "level/level_data.h"
#include "platform/display.h"
#include "platform/player_prefs.h"
#include "round/game_event.h"
#include "round/mainscript.h"

#include <cmath>
#include <sstream>
#include <string_view>

namespace ark::bot {
namespace {

std::string Summary(const BotOptions& options, uint64_t seed, const BotPlayer& player) {
    const mainscript* round = mainscript::Instance();
    // Read once, so that the state's name and the won flag in the same line agree.
    const GameState state = GameEvent::Current();
    std::ostringstream json;
    // Level 0 marks a game from a level file, since the command line takes packaged numbers from 1
    // up.
    json << "{\"level\":" << options.level.value_or(0) << ",\"seed\":" << seed
         << ",\"skill\":" << options.skill << ",\"mode\":\"" << ModeName(LevelData::GetTarget())
         << "\",\"state\":\"" << NameOf(state)
         << "\",\"won\":" << (state == GameState::WinMenu ? 1 : 0)
         << ",\"score\":" << mainscript::Score() << ",\"stars\":" << (round ? round->stars : 0)
         << ",\"moves\":" << player.moves() << ",\"moves_used\":" << player.movesUsed()
         << ",\"target\":[" << LevelData::GetTargetCount() << ","
         << LevelData::GetTotalTargetCount() << "],\"shots\":" << player.shots()
         << ",\"swaps\":" << player.swaps() << ",\"lamps\":" << player.lamps()
         << ",\"frames\":" << player.frames();
    if (options.logShots) json << ",\"shot_log\":\"" << player.shotLog() << "\"";
    json << "}";
    return json.str();
}

}  // namespace

GameOutcome PlayGame(const BotOptions& options, uint64_t seed) {
    GameOutcome outcome;
    // Nobody reads a game's preferences after it: unless a folder was asked for, they live in
    // memory, and the store's saves cost no disk writes.
    if (options.dataDir.empty())
        PlayerPrefs::OpenInMemory();
    else
        PlayerPrefs::OpenDefault();
    // Wipes a store in a given data folder too: its earlier preferences are lost, and no seed sees
    // what the game before it saved.
    PlayerPrefs::DeleteAll();
    BotRound round;
    round.skill = options.skill;
    round.seed = seed;
    round.frames = options.frames;
    round.render = [] { Display::Render(); };
    round.prepare = [&options](std::string& error) {
        app::Options choice;
        choice.level = options.level;
        choice.levelFile = options.levelFile;
        return app::PrepareChosenLevel(choice, error);
    };
    // The player arrives by reference, so whatever the outcome needs from it is turned into text
    // here.
    round.report = [&](const BotPlayer& player) {
        outcome.line = Summary(options, seed, player);
        outcome.won = GameEvent::Current() == GameState::WinMenu;
    };
    const BotRoundResult played = PlayBotRound(round);
    outcome.refused = played.refused;
    outcome.error = played.error;
    outcome.ended = played.ended;
    PlayerPrefs::Close();
    return outcome;
}

}  // namespace ark::bot
