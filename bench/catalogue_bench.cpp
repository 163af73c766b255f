// Cost of reading a catalogue of a megabyte (through --assets anything may be given): every
// entry a shell that opens into the next, the longest chain the checks have to follow.
#include "items/catalogue_reader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string ShellChainCatalogue() {
    std::string text = "{\"items\": [{\"code\": 0, \"Tag\": \"empty\"}";
    for (const char* color : {"BLUE", "GREEN", "RED", "VIOLET", "YELLOW", "ORANGE"})
        text += std::string(",{\"color\": \"") + color + "\", \"itemType\": \"Simple\"}";
    int code = 7;
    for (; text.size() < (1 << 20); ++code)
        text += ",{\"itemType\": \"Breakable\", \"appearBallAfterDestroyNum\": " +
                std::to_string(code + 1) + "}";
    return text + ",{\"color\": \"RED\"}]}";
}

void BM_CatalogueMegabyteOfChainedShells(benchmark::State& state) {
    const std::string text = ShellChainCatalogue();
    for (auto _ : state) {
        CatalogueReadResult result = ReadCatalogue(text, "catalogue.json");
        if (!result) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_CatalogueMegabyteOfChainedShells)->Unit(benchmark::kMillisecond);

}  // namespace
