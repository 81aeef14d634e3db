#pragma once
// The one seedable random source of the game: xoshiro256** seeded through splitmix64.
// Our own generator and our own range mapping, so a seed plays the same game with any compiler
// and standard library. Before any InitState the state is that of seed 0.

#include <cstdint>

namespace engine {

class Random {
public:
    // The same seed always yields the same sequence from every operation below.
    static void InitState(uint64_t seed);
    // A seed that differs from run to run, for real play.
    static void SeedFromClock();

    // Uniform over minInclusive..maxExclusive-1, without modulo bias; min >= max returns min.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform over minInclusive..maxInclusive, both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform over 0..1, both ends included.
    static float value();
    // The raw 64 bits every other draw is made from.
    static uint64_t NextU64();

private:
    struct State {
        uint64_t s[4];
    };
    static constexpr State StateFromSeed(uint64_t seed);
    static State state;
};

} // namespace engine
