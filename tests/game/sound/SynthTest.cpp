// The synthesiser's blocks against what they promise.

#include "game/sound/Synth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace sound;

// Runs the synthesiser's blocks sample by sample and holds their output to numeric bounds.
// Oscillator, filter, envelope and reverb carry state from call to call, so each measurement
// starts from a new object. The sine and the limiter are plain functions, swept over a range of
// inputs.
TEST(Synth, FastSineFollowsTheRealOneOverManyCycles) {
    for (float phase = -3.0f; phase <= 3.0f; phase += 0.0013f)
        ASSERT_NEAR(SinCycle(phase), std::sin(TWO_PI * phase), 5e-4f) << phase;
}

TEST(Synth, OscillatorsStayInRangeAndKeepTheirPitch) {
    for (Wave w : {Wave::Sine, Wave::Saw, Wave::Square, Wave::Triangle}) {
        Oscillator osc;
        int rises = 0;
        float last = 0;
        for (int i = 0; i < 44100; ++i) {
            const float x = osc.Next(w, 441.0f, 44100.0f);
            ASSERT_LE(std::fabs(x), 1.3f) << int(w);
            // Counts upward zero crossings, one per cycle, so one second at 441 Hz should give
            // 441. Starting last at 0 keeps the first sample from counting, and the tolerance of 2
            // covers cycles cut at either end.
            rises += last < 0 && x >= 0;
            last = x;
        }
        EXPECT_NEAR(rises, 441, 2) << "wave " << int(w);
    }
}

TEST(Synth, TheLowPassKeepsTheLowsAndTakesTheHighs) {
    const auto gainAt = [](float hz) {
        Filter f;
        f.SetCutoff(1000, 0.1f, 44100);
        Oscillator osc;
        float top = 0;
        for (int i = 0; i < 44100; ++i) {
            const float y = f.LowPass(osc.Next(Wave::Sine, hz, 44100));
            // Only the second half is measured, so the filter's response to the sudden start has
            // died down. The input peaks at about 1, so the output peak reads directly as gain.
            if (i > 22050) top = std::max(top, std::fabs(y));
        }
        return top;
    };
    EXPECT_GT(gainAt(100), 0.9f);
    EXPECT_LT(gainAt(8000), 0.05f);
}

TEST(Synth, AnEnvelopeRisesFallsAndEndsAfterRelease) {
    Envelope env;
    // At 1000 steps a second the last time, 0.05 s, means about 50 steps of release, the count
    // checked below. The 300 steps before it let the level settle at 0.5.
    env.Start({0.01f, 0.1f, 0.5f, 0.05f}, 1000);
    float top = 0;
    for (int i = 0; i < 300; ++i)
        top = std::max(top, env.Next());
    EXPECT_FLOAT_EQ(top, 1.0f);
    EXPECT_NEAR(env.Level(), 0.5f, 0.01f) << "holds its sustain level";
    env.Release();
    int steps = 0;
    // The cap of 1000 steps ends the loop even if the envelope never reports Done.
    while (!env.Done() && steps < 1000) {
        env.Next();
        ++steps;
    }
    EXPECT_TRUE(env.Done());
    EXPECT_NEAR(steps, 50, 15) << "releases in about its release time";
}

TEST(Synth, TheLimiterNeverPassesItsCeiling) {
    for (float x = -20.0f; x <= 20.0f; x += 0.01f)
        ASSERT_LE(std::fabs(SoftLimit(x, 0.85f)), 0.85f + 1e-6f) << x;
    EXPECT_NEAR(SoftLimit(0.1f, 0.85f), 0.1f, 0.005f) << "quiet signals pass unchanged";
}

TEST(Synth, TheReverbTurnsAClickIntoAWideTailThatDiesAway) {
    Reverb room(44100, 0.6f, 0.6f);
    std::vector<float> l(3 * 44100), r(3 * 44100);
    for (size_t i = 0; i < l.size(); ++i)
        room.Process(i == 0 ? 1.0f : 0.0f, l[i], r[i]);
    auto energy = [](const std::vector<float>& s, size_t from, size_t to) {
        double e = 0;
        for (size_t i = from; i < to; ++i)
            e += double(s[i]) * double(s[i]);
        return e;
    };
    const double early = energy(l, 0, 22050);
    const double middle = energy(l, 22050, 44100);
    // This window is a full second, twice as long as the other two, and must still hold under a
    // ten-thousandth of the early energy, 40 dB down.
    const double late = energy(l, 2 * 44100, 3 * 44100);
    EXPECT_GT(middle, early * 1e-3) << "still ringing after half a second";
    EXPECT_LT(late, early * 1e-4) << "gone within three seconds";
    EXPECT_NE(l, r) << "the two sides differ, so the tail is wide";
    for (size_t i = 0; i < l.size(); ++i)
        ASSERT_LT(std::fabs(l[i]) + std::fabs(r[i]), 1.0f);
}
