// The --script reader: any text is read or refused with a message naming the line.
#include "app/script_runner.h"
#include "fuzz/fuzz_support.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ark::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The copy takes its length from size, so zero bytes inside the input reach the parser too.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ark::app::ScriptRunner::Step> steps;
    std::string error;
    // Aborting is how a broken promise shows up as a crash: accepted steps need a line from 1 and
    // finite seconds of 0 or more, and a refusal must name the file.
    if (ark::app::ScriptRunner::Parse(text, "fuzz.txt", steps, error)) {
        for (const auto& step : steps)
            if (step.line < 1 || !std::isfinite(step.seconds) || step.seconds < 0) std::abort();
    } else if (error.find("fuzz.txt") == std::string::npos) {
        std::abort();
    }
    return 0;
}
