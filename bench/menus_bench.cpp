// A frame of the round on a full field with a panel open (the pause menu over the round) while
// the HUD's counters change every frame: stepped and drawn at 540 x 960, and stepped only.
#include "bench/bench_scene.h"
#include "grid/creator_ball.h"
#include "level/level_data.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "screens/animation_manager.h"
#include "screens/menu_manager.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

/// A rescue level whose 70 rows are all full, in four colours with a pet here and there.
std::string FullField() {
    std::ostringstream text;
    text << "MODE 2\nSIZE 11/70\nLIMIT 0/40\nCOLOR LIMIT 4\nSTARS 100/200/300\nPOWERUPS 1/1/1/1\n";
    for (int r = 0; r < 70; ++r) {
        for (int c = 0; c < 11; ++c)
            text << (c ? " " : "") << ((r * 11 + c) % 37 == 0 ? 9 : 1 + (r * 3 + c * 5) % 4);
        text << "\n";
    }
    return text.str();
}

/// Stepped, and drawn when `draw` is set.
void RunRoundWithPanelOpen(benchmark::State& state, bool draw) {
    ark::DisplayOptions options;
    options.headless = true;
    options.audio = false;
    ark::Display::Open(options);
    ark::Display::SetDrawHeadless(true);
    ark::PlayerPrefs::OpenInMemory();
    bench::PlayScene(FullField());
    GameEvent::SetCurrent(GameState::Pause);
    ark::Engine& engine = ark::Engine::Get();
    for (int i = 0; i < 30; ++i) engine.Step();  // the menu's opening ends
    ark::Display::Render();                      // uploads the textures outside the timed loop
    int frame = 0;
    for (auto _ : state) {
        // New numbers every frame: the score and moves labels are laid out again.
        mainscript::Score(1000 + frame);
        LevelData::LimitAmount(static_cast<float>(1 + frame % 9));
        ++frame;
        engine.Step();
        if (draw) ark::Display::Render();
    }
    state.counters["panel_open"] =
        MenuManager::Instance && MenuManager::Instance->MenuPause->activeSelf() ? 1 : 0;
    engine.Reset();
    creatorBall::levelLoader = nullptr;
    LevelData::ResetState();
    ark::PlayerPrefs::Close();
    ark::Display::Close();
}
void BM_RoundFrameWithPanelOpenAndCountersUpdating(benchmark::State& state) {
    RunRoundWithPanelOpen(state, true);
}
BENCHMARK(BM_RoundFrameWithPanelOpenAndCountersUpdating)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

/// The same without the drawing: the game's own work in the frame.
void BM_RoundStepWithPanelOpenAndCountersUpdating(benchmark::State& state) {
    RunRoundWithPanelOpen(state, false);
}
BENCHMARK(BM_RoundStepWithPanelOpenAndCountersUpdating)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
