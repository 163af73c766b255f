// The JSON reader and the catalogue and settings readers on top of it. The first byte picks
// the reader, so one corpus covers all three.
#include "fuzz/fuzz_support.h"
#include "items/catalogue_reader.h"
#include "items/level_editor_base.h"
#include "platform/json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ark::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            const ark::json::ParseResult result = ark::json::Parse(text);
            // A refusal carries a place inside the text.
            if (!result && (result.error->position.line < 1 || result.error->position.column < 1))
                std::abort();
            break;
        }
        case 1: {
            const CatalogueReadResult result = ReadCatalogue(text, "catalogue.json");
            if (!result && !result.items.empty() && result.error.empty()) std::abort();
            break;
        }
        default: {
            LevelEditorData settings;
            const int32_t cap = settings.CapOfLife, cost = settings.CostIfRefill;
            const size_t ads = settings.adsEvents.size();
            const std::string error = ReadSettings(text, "settings.json", settings);
            // A refused file leaves the settings as they were.
            if (!error.empty() && (settings.CapOfLife != cap || settings.CostIfRefill != cost ||
                                   settings.adsEvents.size() != ads))
                std::abort();
            if (error.empty() && settings.CapOfLife < 0) std::abort();
            break;
        }
    }
    return 0;
}
