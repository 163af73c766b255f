// Level files: any bytes are read or refused with a message, never a crash, and an accepted
// level stays inside the map.
#include "fuzz/fuzz_support.h"
#include "level/level_file.h"
#include "platform/random.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ark::fuzz::Quiet();
    ark::fuzz::Catalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ark::Random::InitState(1);
    LevelDefinition level;
    const LevelReadResult result = ReadLevelText(text, "fuzz", ark::fuzz::Catalogue(), level);
    if (result) {
        if (level.maxCols < 0 || level.maxCols > kLevelColumns || level.maxRows < 0 ||
            level.maxRows > kLevelRows)
            std::abort();
        const auto codes = static_cast<int32_t>(ark::fuzz::Catalogue().size());
        for (int32_t cell : level.map)
            if (cell < 0 || cell >= codes) std::abort();
    } else if (result.error.empty()) {
        std::abort();
    }
    (void)ReadLevelMode(text, "fuzz");
    return 0;
}
