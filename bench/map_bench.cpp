// The map and the scene chain: one frame of the map with its 120 buttons (stepped and drawn), the
// work of changing from the map to the round's first frame (the fade's designed wait left
// out), and a cold start of the binary to the splash's first frame (drawn, and written as a PNG
// so that it is drawn at all headless; the writing is counted too).
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "progress/init_script.h"
#include "round/game_event.h"
#include "scenes/map_scene.h"
#include "scenes/scene_registry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace ark;

void OpenDisplay() {
    DisplayOptions options;
    options.headless = true;
    options.audio = false;
    Display::Open(options);
    Display::SetDrawHeadless(true);
    Engine::Get().renderHook = [] { Display::Render(); };
}

void CloseDisplay() {
    Engine::Get().Reset();
    Engine::Get().renderHook = nullptr;
    PlayerPrefs::Close();
    Display::Close();
}

void OpenMap() {
    Engine::Get().Reset();
    InitScriptName::InitScript::ResetClassState();
    Random::InitState(7);
    scenes::RegisterAll();
    Engine::Get().LoadSceneImmediately(scenes::kMapScene);
    for (int i = 0; i < 90; ++i) Engine::Get().Step();  // uncovered, textures uploaded
}

void BM_MapFrame120Buttons(benchmark::State& state) {
    OpenDisplay();
    PlayerPrefs::OpenInMemory();
    OpenMap();
    for (auto _ : state) {
        Engine::Get().Step();
        benchmark::ClobberMemory();
    }
    CloseDisplay();
}
BENCHMARK(BM_MapFrame120Buttons)->Unit(benchmark::kMillisecond);

void BM_SceneChangeMapToFirstRoundFrame(benchmark::State& state) {
    OpenDisplay();
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("OpenLevel", 1);
    for (auto _ : state) {
        state.PauseTiming();
        OpenMap();
        state.ResumeTiming();
        // The load the fade leads to: the map goes at the end of this frame, the round is built,
        // and its first frame is stepped and drawn.
        Engine::Get().LoadScene("game");
        Engine::Get().Step();
        Engine::Get().Step();
        benchmark::ClobberMemory();
    }
    CloseDisplay();
}
BENCHMARK(BM_SceneChangeMapToFirstRoundFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ColdStartToSplashFirstFrame(benchmark::State& state) {
    const std::string data =
        (std::filesystem::temp_directory_path() / "bubble-ark-bench-cold-start").string();
    std::filesystem::create_directories(data);
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") +
                                ARK_GAME_BINARY + "' --headless --frames 1 --data-dir '" + data +
                                "' --screenshot '" + data + "/first.png' >/dev/null 2>&1";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("the game binary failed");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ColdStartToSplashFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace
