// The logic and physics share of the uneven frames of the game scene: the same rocket burst
// and falling cluster as the whole-frame benchmarks, stepped without drawing. The iteration
// time is the slowest step (the burst) or the median step (the cluster), one by one with
// manual time in this thread's processor time; the other figure is a counter.
#include "ball/ball.h"
#include "bench/bench_scene.h"
#include "grid/creator_ball.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "round/game_event.h"
#include "round/mainscript.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <time.h>
#include <vector>

namespace {

using bench::GridBalls;
using bench::Median;
constexpr int kFrameLimit = 900;

struct Undrawn {
    Undrawn() { ark::PlayerPrefs::OpenInMemory(); }
    ~Undrawn() {
        ark::Engine::Get().Reset();
        creatorBall::levelLoader = nullptr;
        LevelData::ResetState();
        ark::PlayerPrefs::Close();
    }
};

/// Time: the slowest step from the rocket's destruction until the field has settled;
/// median_ms: the median step.
void BM_RocketBurstSlowestStepFullField(benchmark::State& state) {
    Undrawn scene;
    const std::string level = bench::RocketField();
    double median = 0, iterations = 0;
    for (auto _ : state) {
        bench::PlayScene(level);
        ark::Engine::Get().Step();
        Ball* rocket = bench::FindRocket();
        if (!rocket) {
            state.SkipWithError("the level has no rocket ball");
            break;
        }
        GameEvent::SetCurrent(GameState::BlockedGame);
        std::vector<double> times;
        for (int i = 0; i < kFrameLimit; ++i) {
            const double start = bench::ThreadSeconds();
            if (i == 0) rocket->destroy();
            ark::Engine::Get().Step();
            times.push_back(bench::ThreadSeconds() - start);
            if (i > 0 && bench::BurstSettled()) break;
        }
        state.SetIterationTime(*std::max_element(times.begin(), times.end()));
        median += Median(times) * 1000;
        iterations += 1;
    }
    if (iterations > 0) state.counters["median_ms"] = median / iterations;
}
BENCHMARK(BM_RocketBurstSlowestStepFullField)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

/// Time: the median step from cutting the 40 lowest balls loose until the last is gone;
/// slowest_ms: the slowest.
void BM_GameSceneStepWhileOneClusterFalls(benchmark::State& state) {
    Undrawn scene;
    const std::string level = bench::FullField();
    double slowest = 0, iterations = 0;
    for (auto _ : state) {
        mainscript* round = bench::PlayScene(level);
        ark::Engine::Get().Step();
        round->block = true;
        std::vector<ark::Handle<Ball>> cluster = GridBalls();
        if (cluster.size() < 40) {
            state.SkipWithError("the field has too few balls");
            break;
        }
        cluster.erase(cluster.begin(), cluster.end() - 40);
        std::vector<double> times;
        for (int i = 0; i < kFrameLimit; ++i) {
            const double start = bench::ThreadSeconds();
            if (i == 0) round->FallBalls(cluster);
            ark::Engine::Get().Step();
            times.push_back(bench::ThreadSeconds() - start);
            if (std::none_of(cluster.begin(), cluster.end(),
                             [](const ark::Handle<Ball>& b) { return bool(b); }))
                break;
        }
        state.SetIterationTime(Median(times));
        slowest += *std::max_element(times.begin(), times.end()) * 1000;
        iterations += 1;
    }
    if (iterations > 0) state.counters["slowest_ms"] = slowest / iterations;
}
BENCHMARK(BM_GameSceneStepWhileOneClusterFalls)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
