#include "engine/Random.hpp"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

constexpr uint64_t SplitMix64(uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

// splitmix64 spreads any seed, 0 included, over the four words; its outputs are never all zero,
// which is the one state xoshiro cannot leave.
constexpr Random::State Random::StateFromSeed(uint64_t seed) {
    State st{};
    for (uint64_t& word : st.s) {
        word = SplitMix64(seed);
    }
    return st;
}

constinit Random::State Random::state = Random::StateFromSeed(0);

void Random::InitState(uint64_t seed) {
    state = StateFromSeed(seed);
}

void Random::SeedFromClock() {
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
    InitState(static_cast<uint64_t>(wall) ^ Rotl(static_cast<uint64_t>(mono), 32));
}

uint64_t Random::NextU64() {
    uint64_t* s = state.s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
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
    if (minInclusive >= maxExclusive) {
        return minInclusive;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) -
                                                static_cast<int64_t>(minInclusive));
    // Draws below 2^64 mod span would make the low results more likely; skip them.
    const uint64_t threshold = (0 - span) % span;
    uint64_t draw = NextU64();
    while (draw < threshold) {
        draw = NextU64();
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly, so 0 and 1 are both reachable and every step equal.
    constexpr float MAX24 = static_cast<float>((1u << 24) - 1u);
    return static_cast<float>(NextU64() >> 40) / MAX24;
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    // Interpolating from both ends cannot overflow for wide ranges; the clamp absorbs rounding.
    const float v = minInclusive * (1.0f - t) + maxInclusive * t;
    const float lo = std::min(minInclusive, maxInclusive);
    const float hi = std::max(minInclusive, maxInclusive);
    return std::clamp(v, lo, hi);
}

} // namespace engine
