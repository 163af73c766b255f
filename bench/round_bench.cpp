// The two halves of the falling check on a full field, each alone: the search and the
// neighbour lists (the whole check as a move runs it is in frame_bench.cpp).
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

}  // namespace
