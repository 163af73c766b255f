// A frame of the game scene while a rocket burst and its aftermath run: the rocket ball in the
// middle of a full 11-column field burns the 37 cells within three steps of it, the group
// destruction takes their balls one per physics step, and the falling check then drops the
// 18 balls that hung below the burst. Each iteration plays that once and reports the median
// time of its frames (manual time), so the aggregates are medians of per-frame medians. With
// drawn:1 every frame is also drawn off-screen at 540 x 960, effects and all.
#include "ball/ball.h"
#include "bench/bench_scene.h"
#include "grid/creator_ball.h"
#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "round/wait_for_destroy_component.h"
#include "scenes/game_scene.h"
#include "scenes/scene_registry.h"
#include "screens/round_panels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRocketCode = 20;
constexpr int kRocketRow = 4, kRocketCol = 5;
/// Rows 0 to 7 are full; below them a three-wide column hangs from the cells the burst takes.
constexpr int kFullRows = 8, kHangingRows = 6;
constexpr int kFrameLimit = 900;

/// The field: three colours mixed so that no group of three touches, the rocket in the middle.
std::string RocketLevel() {
    std::ostringstream text;
    text << "MODE 2\nSIZE 11/70\nLIMIT 0/40\nCOLOR LIMIT 3\nSTARS 100000/200000/300000\n"
            "POWERUPS 1/1/1/1\n";
    for (int r = 0; r < kFullRows + kHangingRows; ++r) {
        const int cols = r % 2 == 0 ? 11 : 10;
        for (int c = 0; c < cols; ++c) {
            int code = 1 + (c + r) % 3;
            if (r >= kFullRows && (c < 4 || c > 6)) code = 0;
            if (r == kRocketRow && c == kRocketCol) code = kRocketCode;
            text << (c ? " " : "") << code;
        }
        text << "\n";
    }
    return text.str();
}

Ball* RocketBall() {
    for (ark::GameObject* object : ark::GameObject::FindGameObjectsWithTag("Ball"))
        if (Ball* ball = object->GetComponent<Ball>(); ball && ball->PowerUp() == Powerups::ROCKET)
            return ball;
    return nullptr;
}

int GridBalls() {
    int count = 0;
    for (ark::GameObject* object : ark::GameObject::FindGameObjectsWithTag("Ball"))
        if (object->GetComponent<Ball>()) ++count;
    return count;
}

/// The burst is over and nothing falls any more.
bool Settled() {
    return GameEvent::Current() == GameState::Playing && WaitForDestroyComponent::Count() == 0 &&
           ark::GameObject::FindGameObjectsWithTag("Destroy").empty();
}

void BM_RocketBurstAndFallFrame(benchmark::State& state) {
    ark::PlayerPrefs::OpenInMemory();
    const bool drawn = state.range(0) != 0;
    if (drawn) {
        ark::Screen::SetSize(540, 960);
        ark::DisplayOptions options;
        options.headless = true;
        options.audio = false;
        options.width = 540;
        options.height = 960;
        ark::Display::Open(options);
        ark::Display::SetDrawHeadless(true);
    }
    double frames = 0, gone = 0, slowest = 0, iterations = 0;
    for (auto _ : state) {
        bench::PlayScene(RocketLevel());
        Ball* rocket = RocketBall();
        if (!rocket) {
            state.SkipWithError("the level has no rocket ball");
            break;
        }
        const int before = GridBalls();
        GameEvent::SetCurrent(GameState::BlockedGame);
        rocket->destroy();
        std::vector<double> times;
        for (int i = 0; i < kFrameLimit; ++i) {
            const auto start = std::chrono::steady_clock::now();
            ark::Engine::Get().Step();
            if (drawn) ark::Display::Render();
            times.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (Settled()) break;
        }
        slowest += *std::max_element(times.begin(), times.end()) * 1000;
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        state.SetIterationTime(times[times.size() / 2]);
        frames += static_cast<double>(times.size());
        gone += before - GridBalls();
        iterations += 1;
    }
    if (iterations > 0) {
        state.counters["frames"] = frames / iterations;
        state.counters["balls_gone"] = gone / iterations;
        state.counters["slowest_ms"] = slowest / iterations;
    }
    ark::Engine::Get().Reset();
    creatorBall::levelLoader = nullptr;
    LevelData::ResetState();
    if (drawn) ark::Display::Close();
    ark::PlayerPrefs::Close();
}
BENCHMARK(BM_RocketBurstAndFallFrame)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
