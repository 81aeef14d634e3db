#include "LevelRandom.hpp"

#include <cassert>

namespace levelgen {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    x += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}

} // namespace

LevelRandom::LevelRandom(std::uint64_t seed) {
    // splitmix64 never yields four zero words in a row, so xoshiro never starts stuck at zero.
    for (std::uint64_t& word : state) {
        word = SplitMix64(seed);
    }
}

std::uint64_t LevelRandom::Next() {
    const std::uint64_t result = RotateLeft(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 45);
    return result;
}

int LevelRandom::Below(int bound) {
    assert(bound >= 1 && "LevelRandom::Below needs a bound of at least 1");
    // Multiply-shift on the top 32 bits: no division, and the bias is far below anything a level
    // could show.
    const std::uint64_t high = Next() >> 32;
    return static_cast<int>((high * static_cast<std::uint64_t>(bound)) >> 32);
}

int LevelRandom::Between(int low, int high) {
    assert(low <= high && "LevelRandom::Between needs low <= high; swap the arguments");
    return low + Below(high - low + 1);
}

bool LevelRandom::Chance(int perMille) {
    return Below(1000) < perMille;
}

} // namespace levelgen
