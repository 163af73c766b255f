// Cost of reading the game's JSON: a settings file or catalogue of a megabyte on a single line
// must read in time linear in its size, whatever its shape.
#include "platform/json.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr size_t kMegabyte = 1 << 20;

// [0,1,2,...] up to about a megabyte, on one line.
std::string NumberArray() {
    std::string text = "[";
    for (int i = 0; text.size() < kMegabyte; ++i) text += std::to_string(i) + ",";
    text.back() = ']';
    return text;
}

// {"k0":0,"k1":1,...} up to about a megabyte, on one line: every key must be checked for a
// duplicate.
std::string WideObject() {
    std::string text = "{";
    for (int i = 0; text.size() < kMegabyte; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text.back() = '}';
    return text;
}

void Read(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        ark::json::ParseResult result = ark::json::Parse(text);
        if (result.error) {
            state.SkipWithError(result.error->ToString().c_str());
            return;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_JsonOneLineMegabyteOfNumbers(benchmark::State& state) {
    Read(state, NumberArray());
}
BENCHMARK(BM_JsonOneLineMegabyteOfNumbers)->Unit(benchmark::kMillisecond);

void BM_JsonOneLineMegabyteOfKeys(benchmark::State& state) {
    Read(state, WideObject());
}
BENCHMARK(BM_JsonOneLineMegabyteOfKeys)->Unit(benchmark::kMillisecond);

}  // namespace
