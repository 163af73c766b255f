// One evaluation of the aiming line on a full field in the round scene: the cast from the
// launcher, and for a wall the reflected ray, with the results written to the round controller.
// And the landing marker's prediction for one pointer position on the same field: the flight
// played step by step to its first touch, the flight scans and the snap. Both run every frame
// while the player aims. Target: a median of at most 0.05 ms each.
#include "ball/ball.h"
#include "ball/shot_landing.h"
#include "grid/creator_ball.h"
#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/game_scene.h"
#include "scenes/scene_registry.h"
#include "shooting/draw_line.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

/// A rescue level of 70 rows whose first `full` rows are full, in four colours.
std::string FullLevelText(int full) {
    std::ostringstream text;
    text << "MODE 2\nSIZE 11/70\nLIMIT 0/40\nCOLOR LIMIT 4\nSTARS 100/200/300\nPOWERUPS 1/1/1/1\n";
    for (int r = 0; r < full; ++r) {
        for (int c = 0; c < 11; ++c) text << (c ? " " : "") << 1 + (r * 3 + c * 5) % 4;
        text << "\n";
    }
    for (int r = full; r < 70; ++r) {
        for (int c = 0; c < 11; ++c) text << (c ? " 0" : "0");
        text << "\n";
    }
    return text.str();
}

/// The round scene with the full level, scrolled into view, in play, the pointer held at
/// `aim`; returns the straight line's DrawLine.
DrawLine* PrepareRound(ark::Vector2 aim, int fullRows = 70) {
    ark::Engine& engine = ark::Engine::Get();
    engine.Reset();
    ark::PlayerPrefs::OpenInMemory();
    ark::Random::InitState(7);
    LevelData::ResetState();
    scenes::RegisterAll();
    const std::string text = FullLevelText(fullRows);
    creatorBall::levelLoader = [text](const std::function<void(int, int)>& done) {
        LevelLoadResult result = LevelData::ProcessGameDataFromString(text, "full level");
        if (result && done) done(LevelData::maxRows, LevelData::maxCols);
        return result;
    };
    if (!engine.LoadSceneImmediately(scenes::kGameScene)) return nullptr;
    for (int i = 0; i < 600 && GameEvent::Current() != GameState::Playing; ++i) engine.Step();
    GameEvent::SetCurrent(GameState::Playing);
    engine.RunFrames(30);
    const ark::Camera* camera = ark::Camera::main();
    ark::Input::FeedPointer(camera->WorldToScreenPoint(aim), true);
    engine.RunFrames(2);
    ark::GameObject* line = ark::GameObject::Find("AimLine");
    return line ? line->GetComponent<DrawLine>() : nullptr;
}

void BM_AimingLine(benchmark::State& state, ark::Vector2 aim) {
    DrawLine* aimLine = PrepareRound(aim);
    if (!aimLine || !mainscript::Instance() || !mainscript::Instance()->lauchingBall) {
        state.SkipWithError("the round did not reach a loaded launcher");
        return;
    }
    for (auto _ : state) {
        aimLine->Draw(DrawLine::waypoints, 0);
        benchmark::DoNotOptimize(mainscript::Instance()->BallOnLine[0].get());
    }
    if (!mainscript::Instance()->BallOnLine[0]) state.SkipWithError("the line found no ball");
    creatorBall::levelLoader = nullptr;
    ark::Engine::Get().Reset();
    ark::PlayerPrefs::Close();
}

void BM_LandingMarker(benchmark::State& state, ark::Vector2 aim) {
    // Every row full but the last, which the shot lands in.
    DrawLine* aimLine = PrepareRound(aim, 69);
    const mainscript* round = mainscript::Instance();
    const Ball* shot = round ? round->lauchingBall.get() : nullptr;
    if (!aimLine || !shot) {
        state.SkipWithError("the round did not reach a loaded launcher");
        return;
    }
    bool landed = false;
    for (auto _ : state) {
        const shot_landing::Prediction seen = shot_landing::Predict(*round, *shot, aim);
        landed = seen.cell != nullptr;
        benchmark::DoNotOptimize(seen.cell);
    }
    if (!landed) state.SkipWithError("the prediction found no cell");
    creatorBall::levelLoader = nullptr;
    ark::Engine::Get().Reset();
    ark::PlayerPrefs::Close();
}

BENCHMARK_CAPTURE(BM_LandingMarker, straight, ark::Vector2{0.4f, 2.0f})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_LandingMarker, off_the_right_wall, ark::Vector2{3.6f, -1.0f})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK_CAPTURE(BM_AimingLine, straight, ark::Vector2{0.4f, 2.0f})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_AimingLine, off_the_right_wall, ark::Vector2{3.6f, -1.0f})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
