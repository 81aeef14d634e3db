/*
 * Checks the generator behind Random: its raw 64-bit sequence, the bounds of its int and float
 * ranges, and how evenly the results fall. The generator's state is shared by all callers, so each
 * test seeds it with InitState before drawing. With a fixed seed the draws repeat from run to run,
 * which keeps even the statistical checks from failing by chance. Adding, removing or reordering
 * draws inside a test shifts the values that follow.
 */
#include "engine/Random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

using namespace engine;

namespace {

// Reseeds on each call, so two calls with equal arguments can be compared directly. The shared
// state is left advanced by count draws.
std::vector<uint64_t> Draw(uint64_t seed, int count) {
    Random::InitState(seed);
    std::vector<uint64_t> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(Random::NextU64());
    }
    return out;
}

} // namespace

// Recorded games and the determinism test depend on these exact numbers on every toolchain.
TEST(RandomTest, SeedGivesTheSameKnownSequence) {
    EXPECT_EQ(Draw(0, 3),
              std::vector<uint64_t>({0x99ec5f36cb75f2b4, 0xbf6e1f784956452a, 0x1a5f849d4933e6e0}));
    EXPECT_EQ(Draw(12345, 3),
              std::vector<uint64_t>({0xbe6a36374160d49b, 0x214aaa0637a688c6, 0xf69d16de9954d388}));
    EXPECT_EQ(Draw(777, 100), Draw(777, 100));
    EXPECT_NE(Draw(777, 3), Draw(778, 3));

    // An int draw and a float draw must replay together after reseeding, in the same order as
    // before.
    Random::InitState(5);
    const int a = Random::Range(0, 1000);
    const float b = Random::value();
    Random::InitState(5);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::value(), b);
}

TEST(RandomTest, IntRangeStaysInsideAndNeverReachesMax) {
    struct Case {
        int min, max;
    };
    // {0, 1} can give only 0, so there min and max - 1 are the same value. {INT_MIN, INT_MAX}
    // spans 2^32 - 1, a width that does not fit in an int.
    const Case cases[] = {{0, 1},
                          {0, 2},
                          {-3, 3},
                          {10, 13},
                          {INT_MIN, INT_MIN + 2},
                          {INT_MAX - 2, INT_MAX},
                          {INT_MIN, INT_MAX}};
    Random::InitState(1);
    for (const Case& c : cases) {
        bool sawMin = false, sawTop = false;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LT(v, c.max) << c.min << ".." << c.max;
            sawMin |= v == c.min;
            sawTop |= v == c.max - 1;
        }
        // The subtraction is done in long long because INT_MAX - INT_MIN overflows int. Only
        // narrow ranges must hit both ends: at width 6 a given value is missed 2000 times with
        // chance (5/6)^2000, while the full range would hardly ever hit either.
        if (static_cast<long long>(c.max) - c.min <= 6) {
            EXPECT_TRUE(sawMin && sawTop) << c.min << ".." << c.max;
        }
    }
}

TEST(RandomTest, EmptyOrReversedIntRangeReturnsMin) {
    Random::InitState(2);
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(9, 2), 9);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, FloatsStayWithinInclusiveBounds) {
    struct Case {
        float min, max;
    };
    // For the pair of 3e38 bounds, max - min is 6e38, beyond the largest float (about 3.4e38). An
    // infinity or NaN from that difference would fail the comparisons below.
    const Case cases[] = {{0.0f, 1.0f},    {-2.5f, 2.5f}, {3.0f, 3.0f},    {1e-7f, 2e-7f},
                          {-3e38f, 3e38f}, {5.0f, -5.0f}, {100.0f, 100.5f}};
    Random::InitState(3);
    for (const Case& c : cases) {
        // Sorts the bounds so that the reversed pair {5, -5} is checked against -5..5. For {3, 3}
        // both bounds are 3, so the result must be exactly 3.
        const float lo = c.min < c.max ? c.min : c.max;
        const float hi = c.min < c.max ? c.max : c.min;
        for (int i = 0; i < 2000; ++i) {
            const float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, lo) << c.min << ".." << c.max;
            ASSERT_LE(v, hi) << c.min << ".." << c.max;
        }
    }
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, SmallIntRangeIsRoughlyUniform) {
    constexpr int DRAWS = 60000;
    std::array<int, 6> counts{};
    Random::InitState(4);
    for (int i = 0; i < DRAWS; ++i) {
        // Relies on Range excluding its max: a result of 6 would index past the six counters.
        ++counts[static_cast<size_t>(Random::Range(0, 6))];
    }
    for (size_t face = 0; face < counts.size(); ++face) {
        // Expected 10000 each with a standard deviation near 91; 5% is more than five of those.
        EXPECT_NEAR(counts[face], DRAWS / 6, 500) << "face " << face;
    }

    double sum = 0;
    for (int i = 0; i < DRAWS; ++i) {
        sum += static_cast<double>(Random::value());
    }
    // A uniform value has a standard deviation of about 0.289, so the mean of 60000 draws has one
    // near 0.0012; 0.01 is about eight of those.
    EXPECT_NEAR(sum / DRAWS, 0.5, 0.01);
}
