/*
 * Plays one game with the bot at the controls: it resets the engine and round state, seeds the
 * random generator, loads the "game" scene, then steps it frame by frame with the bot acting
 * around each step. That state is global, so rounds must run one after another, and every return
 * is preceded by the same reset.
 */
#include "bot/bot_round.h"

#include "bot/bot_player.h"
#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "round/class_wide_state.h"
#include "round/game_event.h"
#include "scenes/scene_registry.h"
#include "screens/round_panels.h"

namespace ark::bot {
namespace {

/// Puts the class-wide state of the round back to how a fresh process starts, so one round
/// never leaks into the next.
void ResetRoundState() {
    Engine::Get().Reset();
    ResetClassWideState();
}

}  // namespace

BotRoundResult PlayBotRound(const BotRound& round) {
    BotRoundResult result;
    ResetRoundState();
    Random::InitState(round.seed);
    Screen::SetSize(540, 960);

    Engine& engine = Engine::Get();
    engine.inputHook = [] {};
    engine.renderHook = round.render ? round.render : [] {};
    scenes::RegisterAll();

    if (round.prepare && !round.prepare(result.error)) {
        result.refused = true;
        ResetRoundState();
        return result;
    }
    RoundPanels::autoStart = true;
    GameEvent::developmentKeys = false;
    if (!engine.LoadSceneImmediately("game")) {
        result.refused = true;
        result.error = "no scene named 'game'";
        ResetRoundState();
        return result;
    }

    BotPlayer player(round.skill, round.seed);
    for (int frame = 0; frame < round.frames; ++frame) {
        // Finished is first asked after one full frame, so a positive limit plays at least one.
        if (frame > 0 && player.Finished()) break;
        player.BeforeFrame();
        Display::PumpEvents();
        // The step is fixed, so 60000 frames are 1000 seconds of game time however fast they run.
        engine.Step(1.0f / 60.0f);
        player.AfterFrame();
    }
    // The outcome and the report are taken before the reset below clears the state they read.
    result.ended = player.Finished();
    result.won = GameEvent::Current() == GameState::WinMenu;
    result.frames = player.frames();
    if (round.report) round.report(player);
    ResetRoundState();
    return result;
}

}  // namespace ark::bot
