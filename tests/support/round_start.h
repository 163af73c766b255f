#pragma once
// Loads the game scene on a packaged level with the run-wide state of earlier rounds cleared.
#include "ball/ball.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/game_scene.h"
#include "scenes/scene_registry.h"
#include "screens/round_panels.h"

namespace ark::test {

/// Loads "game" on `level`; with `autoStart` the start banner and the tutorial are skipped.
inline bool LoadRound(int level, bool autoStart) {
    PlayerPrefs::SetInt("OpenLevel", level);
    LevelData::ResetState();
    Ball::OnThrew.Clear();
    Ball::OnBallDestroy.Clear();
    GameEvent::OnStatus.Clear();
    mainscript::colorsDict.clear();
    RoundPanels::autoStart = autoStart;
    scenes::RegisterAll();
    return Engine::Get().LoadSceneImmediately(scenes::kGameScene);
}

}  // namespace ark::test
