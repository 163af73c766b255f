#pragma once
// The one seedable random generator of the game. Same seed, same sequence, on every machine:
// the distributions are our own, not the standard library's (whose results may differ
// between library versions).
#include "platform/math.h"

#include <cstdint>

namespace ark {

class Random {
  public:
    static void InitState(uint64_t seed);
    static uint64_t seed();

    /// An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();

    /// Raw 64 bits, for code that needs its own distribution.
    static uint64_t NextBits();
};

}  // namespace ark
