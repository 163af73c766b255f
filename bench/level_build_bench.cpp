// Building a full level when a round starts: reading the 11 x 70 level text, making the 781
// cells and the 770 balls, and linking every ball to its cell.
#include "ball/ball.h"
#include "grid/creator_ball.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "round/target_manager.h"
#include "scenes/game_scene.h"
#include "scenes/game_templates.h"
#include "scenes/layers.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

/// A rescue level whose 70 rows are all full: plain balls of four colours with a pet here and
/// there.
std::string FullLevelText() {
    std::ostringstream text;
    text << "MODE 2\nSIZE 11/70\nLIMIT 0/40\nCOLOR LIMIT 4\nSTARS 100/200/300\nPOWERUPS 1/1/1/1\n";
    for (int r = 0; r < 70; ++r) {
        for (int c = 0; c < 11; ++c) {
            const int code = (r * 11 + c) % 37 == 0 ? 9 : 1 + (r * 3 + c * 5) % 4;
            text << (c ? " " : "") << code;
        }
        text << "\n";
    }
    return text.str();
}

/// The objects a build needs, as the game scene places them; the builder's own start-up is
/// switched off so that the benchmark drives the build itself.
creatorBall* MakeField() {
    ark::Engine::Get().Reset();
    GameLayers::RegisterGameLayers();
    scenes::RegisterBallTemplate();
    scenes::RegisterCellTemplate();
    scenes::RegisterTargetStarTemplate();
    LevelEditorBase::CreateFromResource();
    ark::GameObject::Create("GameEvent")->AddComponent<GameEvent>();
    ark::GameObject::Create("Main Camera")->AddComponent<mainscript>();
    ark::GameObject* meshes = ark::GameObject::Create(creatorBall::kMeshesName);
    meshes->transform().SetPosition(scenes::kMeshesPosition);
    ark::GameObject* balls =
        ark::GameObject::Create(creatorBall::kBallParentName, &meshes->transform());
    ark::GameObject* holder = ark::GameObject::Create(creatorBall::kCreatorName);
    holder->transform().SetPosition(scenes::kCreatorPosition);
    auto* creator = holder->AddComponent<creatorBall>();
    creator->SetEnabled(false);
    creator->Meshes = balls;
    return creator;
}

void BM_BuildFullLevel(benchmark::State& state) {
    ark::PlayerPrefs::OpenInMemory();
    ark::Random::InitState(7);
    LevelData::ResetState();
    TargetManager::Install();
    const std::string text = FullLevelText();
    size_t ballsMade = 0;
    for (auto _ : state) {
        state.PauseTiming();
        creatorBall* creator = MakeField();
        state.ResumeTiming();

        if (!LevelData::ProcessGameDataFromString(text, "full level")) {
            state.SkipWithError("the level was refused");
            break;
        }
        creator->maxRows = LevelData::maxRows;
        creator->maxCols = LevelData::maxCols;
        creator->createMesh();
        creator->LoadMap(LevelData::map);
        creator->StartCoroutine(creator->LinkBallsToMeshes());  // links at once, then waits

        state.PauseTiming();
        ballsMade = ark::GameObject::Find(creatorBall::kBallParentName)->transform().childCount();
        state.ResumeTiming();
    }
    state.counters["cells"] = 781;
    state.counters["balls"] = static_cast<double>(ballsMade);
    ark::Engine::Get().Reset();
    LevelData::ResetState();
    ark::PlayerPrefs::Close();
}
BENCHMARK(BM_BuildFullLevel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
