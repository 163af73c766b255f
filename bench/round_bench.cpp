// The round on a full field: the falling check's search and neighbour lists, a frame of the
// game scene at rest, and a frame while a 40-ball cluster falls into the pots.
#include "ball/ball.h"
#include "bench/bench_scene.h"
#include "grid/creator_ball.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/game_scene.h"
#include "scenes/scene_registry.h"
#include "screens/round_panels.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

/// A rescue level with `rows` full rows of four colours and a pet here and there.
std::string LevelText(int rows) {
    std::ostringstream text;
    text << "MODE 2\nSIZE 11/70\nLIMIT 0/40\nCOLOR LIMIT 4\nSTARS 100/200/300\nPOWERUPS 1/1/1/1\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 11; ++c) {
            const int code = (r * 11 + c) % 37 == 0 ? 9 : 1 + (r * 3 + c * 5) % 4;
            text << (c ? " " : "") << code;
        }
        text << "\n";
    }
    return text.str();
}

void TearDown() {
    ark::Engine::Get().Reset();
    creatorBall::levelLoader = nullptr;
    LevelData::ResetState();
}

void BM_FallingCheckSearchFullField(benchmark::State& state) {
    ark::PlayerPrefs::OpenInMemory();
    mainscript* round = bench::PlayScene(LevelText(70));
    round->connectNearBallsGlobal();
    for (auto _ : state) round->DropLooseBalls();
    state.counters["held"] = static_cast<double>(round->controlArray.size());
    TearDown();
    ark::PlayerPrefs::Close();
}
BENCHMARK(BM_FallingCheckSearchFullField)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_NeighbourListsFullField(benchmark::State& state) {
    ark::PlayerPrefs::OpenInMemory();
    mainscript* round = bench::PlayScene(LevelText(70));
    for (auto _ : state) round->connectNearBallsGlobal();
    TearDown();
    ark::PlayerPrefs::Close();
}
BENCHMARK(BM_NeighbourListsFullField)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_GameSceneFrameAtRest(benchmark::State& state) {
    ark::PlayerPrefs::OpenInMemory();
    bench::PlayScene(LevelText(70));
    for (auto _ : state) ark::Engine::Get().Step();
    TearDown();
    ark::PlayerPrefs::Close();
}
BENCHMARK(BM_GameSceneFrameAtRest)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_GameSceneFrameWhileAClusterFalls(benchmark::State& state) {
    ark::PlayerPrefs::OpenInMemory();
    mainscript* round = bench::PlayScene(LevelText(70));
    round->block = true;  // the field is busy; no round end interferes
    for (auto _ : state) {
        state.PauseTiming();
        // Forty grid balls from the bottom of the field start falling together.
        mainscript::BallList cluster;
        for (ark::GameObject* object : ark::GameObject::FindGameObjectsWithTag("Ball"))
            if (Ball* ball = object->GetComponent<Ball>(); ball && !ball->enabled())
                cluster.emplace_back(ball);
        if (cluster.size() > 40) cluster.erase(cluster.begin(), cluster.end() - 40);
        if (cluster.size() < 40) {
            state.SkipWithError("the field ran out of balls");
            break;
        }
        round->FallBalls(cluster);
        state.ResumeTiming();
        for (int frame = 0; frame < 30; ++frame) ark::Engine::Get().Step();
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 30,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    TearDown();
    ark::PlayerPrefs::Close();
}
BENCHMARK(BM_GameSceneFrameWhileAClusterFalls)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace
