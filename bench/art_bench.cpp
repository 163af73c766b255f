// Start-up cost of making the game's pictures and sounds in code.
#include "platform/image.h"
#include "scenes/art/art_library.h"
#include "scenes/sound/sound_library.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PaintAllPictures(benchmark::State& state) {
    // DoNotOptimize keeps the result observable, so the compiler cannot drop the call being timed.
    for (auto _ : state) benchmark::DoNotOptimize(ark_art::BuildAll(int(state.range(0))));
}
// UseRealTime goes by wall-clock time instead of the benchmark thread's CPU time, so work handed
// to other threads would count too.
BENCHMARK(BM_PaintAllPictures)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The second argument stays at 100, so these times compare with the 100 run of the full set.
void BM_PaintOnePicture(benchmark::State& state, const char* name) {
    for (auto _ : state) benchmark::DoNotOptimize(ark_art::Build(name, 100));
}
BENCHMARK_CAPTURE(BM_PaintOnePicture, ball, "ball_RED")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintOnePicture, pet, "pet_GREEN")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintOnePicture, backdrop, "bg_2")->Unit(benchmark::kMillisecond);

// What a window's first frame spends on its backdrop: the picture resized to a 540 x 960 view.
void BM_ResizeBackdropToTheView(benchmark::State& state) {
    // Built once before the loop, so the timing covers the resize alone.
    const ark::Image backdrop = ark_art::Build("bg_1", 100);
    for (auto _ : state) benchmark::DoNotOptimize(ark::Resized(backdrop, 540, 960));
}
BENCHMARK(BM_ResizeBackdropToTheView)->Unit(benchmark::kMillisecond);

void BM_SynthesiseAllSounds(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ark_sound::BuildAll());
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

// Timed apart from the full set to show how much of that total the music takes.
void BM_SynthesiseMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ark_sound::Build("music"));
}
BENCHMARK(BM_SynthesiseMusic)->Unit(benchmark::kMillisecond);

}  // namespace
