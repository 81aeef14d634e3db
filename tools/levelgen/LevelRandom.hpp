#pragma once

#include <cstdint>

namespace levelgen {

// A seeded random source (xoshiro256** started by splitmix64) that gives the same sequence on
// every compiler and platform, so the generated level files never change between builds.
class LevelRandom {
public:
    explicit LevelRandom(std::uint64_t seed);

    // The next raw 64-bit value.
    std::uint64_t Next();
    // A value in 0..bound-1; bound must be at least 1.
    int Below(int bound);
    // A value in low..high, both included; low must not exceed high.
    int Between(int low, int high);
    // True with a chance of perMille in 1000.
    bool Chance(int perMille);

private:
    std::uint64_t state[4];
};

} // namespace levelgen
