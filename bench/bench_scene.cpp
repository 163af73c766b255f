#include "bench/bench_scene.h"

#include "grid/creator_ball.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "round/class_wide_state.h"
#include "round/game_event.h"
#include "scenes/game_scene.h"
#include "scenes/scene_registry.h"
#include "screens/round_panels.h"

namespace bench {

mainscript* PlayScene(const std::string& level) {
    ark::Engine::Get().Reset();
    ark::Random::InitState(7);
    ResetClassWideState();
    RoundPanels::autoStart = true;
    creatorBall::levelLoader = [level](const std::function<void(int, int)>& done) {
        LevelLoadResult loaded = LevelData::ProcessGameDataFromString(level, "bench level");
        if (loaded && done) done(LevelData::maxRows, LevelData::maxCols);
        return loaded;
    };
    scenes::RegisterAll();
    ark::Engine::Get().LoadSceneImmediately(scenes::kGameScene);
    for (int i = 0; i < 600 && GameEvent::Current() != GameState::Playing; ++i)
        ark::Engine::Get().Step();
    for (int i = 0; i < 120; ++i) ark::Engine::Get().Step();  // let everything settle
    return mainscript::Instance();
}

}  // namespace bench
