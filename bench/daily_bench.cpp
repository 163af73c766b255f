// The daily level: making a day's text, and proving it as a player's start does (the strong bot
// until the answer is sure), for one still and one rounded day of 2027.
#include "daily/daily_level.h"
#include "daily/daily_proof.h"
#include "platform/log.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DailyGenerate(benchmark::State& state) {
    daily::Day day{2027, 1, 1};
    for (auto _ : state) {
        benchmark::DoNotOptimize(daily::GenerateLevel(day, 0));
        day = day.Next();
    }
}
BENCHMARK(BM_DailyGenerate);

/// Proves one day's first candidate; the day is the argument (day of January 2027).
void BM_DailyProof(benchmark::State& state) {
    ark::log::SetVerbose(false);
    const std::string text = daily::GenerateLevel(daily::Day{2027, 1, int(state.range(0))}, 0);
    int frames = 0;
    for (auto _ : state) {
        const daily::Proof proof = daily::ProveLevel(text);
        frames = proof.frames;
        benchmark::DoNotOptimize(proof.proven);
    }
    state.counters["frames"] = frames;
}
// 2027-01-05 is a pet level, 2027-01-14 a rounded one (see docs/daily.md).
BENCHMARK(BM_DailyProof)->Arg(5)->Arg(14)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
