// Cost of reading a level file: a full 11 x 70 map against the shipped catalogue.
#include "items/level_editor_base.h"
#include "level/level_file.h"
#include "platform/random.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A level that gives every cell, with codes spread over the colour balls, pets and specials.
std::string FullLevelText(int catalogueSize) {
    std::string text =
        "MODE 2\nSIZE 11/70\nLIMIT 0/40\nCOLOR LIMIT 5\nSTARS 1000/2500/4000\nPOWERUPS 1/1/1/1\n";
    for (int row = 0; row < kLevelRows; ++row) {
        for (int col = 0; col < kLevelColumns; ++col) {
            if (col) text += ' ';
            text += std::to_string((row * 7 + col * 3) % catalogueSize);
        }
        text += "\r\n";
    }
    return text;
}

void BM_ReadFullLevel(benchmark::State& state) {
    LevelEditorData data;
    if (const std::string error = LevelEditorBase::LoadPackagedData(data); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string text = FullLevelText(static_cast<int>(data.items.size()));
    ark::Random::InitState(1);
    for (auto _ : state) {
        LevelDefinition level;
        LevelReadResult result = ReadLevelText(text, "Levels/bench", data.items, level);
        if (!result) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(level.map.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadFullLevel)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
