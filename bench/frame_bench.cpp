// The game scene as a player sees it, at 540 x 960 on the software renderer: whole frames
// (stepped and drawn) on a full 70-row field at rest, while one 40-ball cluster falls and during
// a rocket burst; the scene drawn alone; and the falling check exactly as a move runs it.
//
// Frames of a single event are timed one by one (manual time), because their cost is uneven:
// the iteration time is the figure the name promises (median or slowest frame), the other
// figures are counters.
#include "ball/ball.h"
#include "bench/bench_scene.h"
#include "grid/creator_ball.h"
#include "grid/square.h"
#include "level/level_data.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "round/game_event.h"
#include "round/mainscript.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bench::FullField;
using bench::GridBalls;
using bench::Median;
using bench::ThreadSeconds;
constexpr int kRows = bench::kFullFieldRows;
constexpr int kFrameLimit = 900;

/// The off-screen target at the game's size, drawn every frame as a window would.
struct DrawnScene {
    explicit DrawnScene(bool draw = true) {
        ark::PlayerPrefs::OpenInMemory();
        ark::DisplayOptions options;
        options.headless = true;
        options.audio = false;
        options.width = 540;
        options.height = 960;
        ark::Display::Open(options);
        ark::Display::SetDrawHeadless(draw);
    }
    ~DrawnScene() {
        ark::Engine::Get().Reset();
        creatorBall::levelLoader = nullptr;
        LevelData::ResetState();
        ark::Display::Close();
        ark::PlayerPrefs::Close();
    }
    /// Plays `level` and draws every frame from now on. The scene's first frames make the
    /// resized copies of its pictures (a player's first frames of a round), which is not what
    /// the frames timed later pay: they start once a frame draws nothing new, or after a few.
    static mainscript* Play(const std::string& level) {
        mainscript* round = bench::PlayScene(level);
        ark::Engine::Get().renderHook = [] { ark::Display::Render(); };
        ark::Engine::Get().Step();
        for (int i = 0; i < 4 && ark::Display::FrameChanged(); ++i) ark::Engine::Get().Step();
        return round;
    }
};

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ---- whole frames ----------------------------------------------------------------------------

/// drawn: the share of frames that drew anything (a frame identical to the last is not drawn).
void BM_GameSceneFrameAtRest(benchmark::State& state) {
    DrawnScene scene;
    DrawnScene::Play(FullField());
    double drawn = 0;
    for (auto _ : state) {
        ark::Engine::Get().Step();
        drawn += ark::Display::FrameChanged() ? 1 : 0;
    }
    state.counters["drawn"] = drawn / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameSceneFrameAtRest)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

/// The step alone, to tell the logic's share of a frame from the drawing's.
void BM_GameSceneStepAtRest(benchmark::State& state) {
    DrawnScene scene(false);
    DrawnScene::Play(FullField());
    for (auto _ : state) ark::Engine::Get().Step();
}
BENCHMARK(BM_GameSceneStepAtRest)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

/// The scene drawn in full alone on the software renderer, nothing stepped in between (so
/// nothing changes, and every frame is declared lost to make it draw).
void BM_GameSceneDrawSoftware(benchmark::State& state) {
    DrawnScene scene;
    DrawnScene::Play(FullField());
    for (auto _ : state) {
        ark::Display::Invalidate();
        ark::Display::Render();
    }
}
BENCHMARK(BM_GameSceneDrawSoftware)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

/// One cluster of the 40 lowest grid balls falls, from the frame that cuts it loose until the
/// last of them is gone. Time: the median frame; slowest_ms: the slowest; slowest_cpu_ms: the
/// most processor time a frame took.
void BM_GameSceneFrameWhileOneClusterFalls(benchmark::State& state) {
    DrawnScene scene;
    double slowest = 0, slowestCpu = 0, frames = 0, iterations = 0;
    for (auto _ : state) {
        mainscript* round = DrawnScene::Play(FullField());
        round->block = true;  // the field is busy; no round end interferes
        std::vector<ark::Handle<Ball>> cluster = GridBalls();
        if (cluster.size() < 40) {
            state.SkipWithError("the field has too few balls");
            break;
        }
        cluster.erase(cluster.begin(), cluster.end() - 40);
        std::vector<double> times, cpu;
        for (int i = 0; i < kFrameLimit; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadSeconds();
            if (i == 0) round->FallBalls(cluster);
            ark::Engine::Get().Step();
            times.push_back(Seconds(start));
            cpu.push_back(ThreadSeconds() - cpuStart);
            if (std::none_of(cluster.begin(), cluster.end(),
                             [](const ark::Handle<Ball>& b) { return bool(b); }))
                break;
        }
        state.SetIterationTime(Median(times));
        slowest += *std::max_element(times.begin(), times.end()) * 1000;
        slowestCpu += *std::max_element(cpu.begin(), cpu.end()) * 1000;
        frames += static_cast<double>(times.size());
        iterations += 1;
    }
    if (iterations > 0) {
        state.counters["slowest_ms"] = slowest / iterations;
        state.counters["slowest_cpu_ms"] = slowestCpu / iterations;
        state.counters["frames"] = frames / iterations;
    }
}
BENCHMARK(BM_GameSceneFrameWhileOneClusterFalls)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

/// A rocket low in a full field bursts the 37 cells around it; every frame from its destruction
/// until the field has settled is timed. Time: the slowest frame; median_ms: the median;
/// slowest_cpu_ms: the most processor time a frame took.
void BM_RocketBurstSlowestFrameFullField(benchmark::State& state) {
    DrawnScene scene;
    const std::string level = bench::RocketField();
    double median = 0, slowestCpu = 0, frames = 0, gone = 0, iterations = 0;
    for (auto _ : state) {
        DrawnScene::Play(level);
        Ball* rocket = bench::FindRocket();
        if (!rocket) {
            state.SkipWithError("the level has no rocket ball");
            break;
        }
        const size_t before = GridBalls().size();
        GameEvent::SetCurrent(GameState::BlockedGame);
        std::vector<double> times, cpu;
        for (int i = 0; i < kFrameLimit; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadSeconds();
            if (i == 0) rocket->destroy();
            ark::Engine::Get().Step();
            times.push_back(Seconds(start));
            cpu.push_back(ThreadSeconds() - cpuStart);
            if (i > 0 && bench::BurstSettled()) break;
        }
        state.SetIterationTime(*std::max_element(times.begin(), times.end()));
        median += Median(times) * 1000;
        slowestCpu += *std::max_element(cpu.begin(), cpu.end()) * 1000;
        frames += static_cast<double>(times.size());
        gone += static_cast<double>(before - GridBalls().size());
        iterations += 1;
    }
    if (iterations > 0) {
        state.counters["median_ms"] = median / iterations;
        state.counters["slowest_cpu_ms"] = slowestCpu / iterations;
        state.counters["frames"] = frames / iterations;
        state.counters["balls_gone"] = gone / iterations;
    }
}
BENCHMARK(BM_RocketBurstSlowestFrameFullField)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// ---- the falling check -----------------------------------------------------------------------

/// The whole check a move ends with, on a full field where every ball is held.
void BM_FallingCheckFullField(benchmark::State& state) {
    DrawnScene scene(false);
    mainscript* round = DrawnScene::Play(FullField());
    for (auto _ : state) round->FallingCheck();
    state.counters["held"] = static_cast<double>(round->controlArray.size());
}
BENCHMARK(BM_FallingCheckFullField)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

/// The same check right after the one ball that held the lowest 300 was destroyed: a row of the
/// field with a single ball, and 29 full rows below it.
void BM_FallingCheckFullFieldWith300CutLoose(benchmark::State& state) {
    DrawnScene scene(false);
    constexpr int kNeckRow = kRows - 30;
    const std::string level = FullField([](int r, int c) {
        if (r != kNeckRow) return -1;
        return c == 5 ? 1 : 0;
    });
    double dropped = 0, iterations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mainscript* round = DrawnScene::Play(level);
        round->block = true;
        Ball* neck = nullptr;
        for (const ark::Handle<Ball>& ball : GridBalls())
            if (ball->square && ball->square->row == kNeckRow) neck = ball.get();
        if (!neck) {
            state.SkipWithError("the field has no neck ball");
            break;
        }
        ark::Destroy(&neck->gameObject());
        ark::Engine::Get().Step();
        const size_t before = round->destroyingBalls.size();
        state.ResumeTiming();
        round->FallingCheck();
        state.PauseTiming();
        dropped += static_cast<double>(round->destroyingBalls.size() - before);
        iterations += 1;
        state.ResumeTiming();
    }
    if (iterations > 0) state.counters["dropped"] = dropped / iterations;
}
BENCHMARK(BM_FallingCheckFullFieldWith300CutLoose)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
