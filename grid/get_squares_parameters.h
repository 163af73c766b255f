#pragma once
// One axis of a rectangle walk over the grid: where it starts, where it ends (inclusive) and
// which way it steps.
#include <cstdint>

struct GetSquaresParameters {
    int32_t start;
    int32_t max;
    int32_t step;

    GetSquaresParameters(int32_t start_, int32_t max_, int32_t step_)
        : start(start_), max(max_), step(step_) {}

    /// Whether the walk goes on at a1 towards a2: while a1 <= a2 when stepping up, while
    /// a1 >= a2 when stepping down.
    bool GetEnd(int a1, int a2) const { return step >= 1 ? a1 <= a2 : a1 >= a2; }
};
