/*
 * Produces repeatable pseudo-random numbers from one process-wide state, which starts from seed 1
 * until InitState replaces it. Integer, float and point draws all take their bits from NextBits,
 * so each draw shifts what later callers get. The same seed and the same order of calls give the
 * same results.
 */
#include "platform/random.h"

namespace ark {
namespace {

// xoshiro256** seeded through splitmix64: fast, small state, and fully specified.
struct State {
    uint64_t s[4];
    uint64_t seed;
};

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Xoshiro would stay at zero for ever from an all-zero state; successive SplitMix outputs differ,
// so even seed 0 avoids that.
State MakeState(uint64_t seed) {
    State st{};
    st.seed = seed;
    uint64_t x = seed;
    for (auto& w : st.s) w = SplitMix(x);
    return st;
}

State& state() {
    static State st = MakeState(1);
    return st;
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::InitState(uint64_t seed) {
    state() = MakeState(seed);
}
uint64_t Random::seed() {
    return state().seed;
}

uint64_t Random::NextBits() {
    auto& s = state().s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    // Taken before s[1] changes below; the update order defines the sequence.
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range consumes no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw unbiased for spans that do not divide 2^64.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t bits;
    do bits = NextBits();
    while (bits >= limit);
    // For Range(-2, 4) the span is 6, so bits of 11 give -2 + 5 = 3.
    return static_cast<int>(minInclusive + static_cast<int64_t>(bits % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both ends, 0 and 1, can come out.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        // Braces evaluate left to right, so x is always drawn before y.
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        // About 52% of the cube's points pass, so the number of draws used varies.
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace ark
