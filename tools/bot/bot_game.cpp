#include "tools/bot/bot_game.h"

#include "app/level_choice.h"
#include "app/options.h"
#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "round/class_wide_state.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/scene_registry.h"
#include "screens/round_panels.h"
#include "tools/bot/bot_player.h"

#include <cmath>
#include <sstream>
#include <string_view>

namespace ark::bot {
namespace {

/// Puts the class-wide state of the round back to how a fresh process starts, so one game
/// never leaks into the next.
void ResetRoundState() {
    Engine::Get().Reset();
    ResetClassWideState();
}

std::string Summary(const BotOptions& options, uint64_t seed, const BotPlayer& player) {
    const mainscript* round = mainscript::Instance();
    const GameState state = GameEvent::Current();
    std::ostringstream json;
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
    ResetRoundState();
    Random::InitState(seed);
    PlayerPrefs::OpenDefault();
    PlayerPrefs::DeleteAll();
    Screen::SetSize(540, 960);

    Engine& engine = Engine::Get();
    engine.inputHook = [] {};
    engine.renderHook = [] { Display::Render(); };
    scenes::RegisterAll();

    app::Options choice;
    choice.level = options.level;
    choice.levelFile = options.levelFile;
    if (!app::PrepareChosenLevel(choice, outcome.error)) {
        outcome.refused = true;
        ResetRoundState();
        PlayerPrefs::Close();
        return outcome;
    }
    RoundPanels::autoStart = true;
    GameEvent::developmentKeys = false;
    if (!engine.LoadSceneImmediately("game")) {
        outcome.refused = true;
        outcome.error = "no scene named 'game'";
        ResetRoundState();
        PlayerPrefs::Close();
        return outcome;
    }

    BotPlayer player(options.skill, seed);
    for (int frame = 0; frame < options.frames; ++frame) {
        if (frame > 0 && player.Finished()) break;
        player.BeforeFrame();
        Display::PumpEvents();
        engine.Step(1.0f / 60.0f);
        player.AfterFrame();
    }
    outcome.ended = player.Finished();
    outcome.won = GameEvent::Current() == GameState::WinMenu;
    outcome.line = Summary(options, seed, player);
    ResetRoundState();
    PlayerPrefs::Close();
    return outcome;
}

}  // namespace ark::bot
