#pragma once
// The clock the engine advances and Time reads.
#include <cstdint>

namespace ark::detail {

struct TimeState {
    double time = 0;  // scaled game time
    double unscaledTime = 0;
    double realtime = 0;  // real seconds since start (fixed clock in headless runs)
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 1.0f / 60.0f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
    uint64_t fixedStepCount = 0;   // physics steps run so far
    uint64_t frameStamp = 0;       // frames begun so far
    uint64_t endOfFrameStamp = 0;  // end-of-frame phases run so far
};

TimeState& timeState();

}  // namespace ark::detail
