// The eleven effects: audible, never clipping, starting at once, short, different from each
// other, and the same samples on every render.

#include "game/sound/SoundEffects.hpp"
#include "game/sound/SoundMeasure.hpp"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

using namespace sound;
using namespace test::audio;

namespace {

struct Measured {
    std::string name;
    double seconds, rmsDb, peakDb, onsetMs, brightness;
};

// One render feeds every figure, so they all describe the same samples. Dividing the sample count
// by the rate gives seconds only because effects are mono: 4410 samples at 44100 Hz are 0.1 s.
// Onset returns the sample count when nothing is louder than 0.01, so a silent effect reports its
// whole length as onset.
Measured Measure(Effect e, int rate) {
    const engine::PcmData pcm = RenderEffect(e, rate);
    const std::vector<float> s = ToFloat(pcm.samples);
    return {EffectName(e), double(s.size()) / rate,          Db(Rms(s)),
            Db(Peak(s)),   double(Onset(s)) * 1000.0 / rate, Brightness(s, rate)};
}

} // namespace

TEST(Effects, EveryEffectIsAudibleUnclippedPromptAndShortAtEveryRate) {
    for (int rate : {44100, 22050, 48000}) {
        for (int i = 0; i < EFFECT_COUNT; ++i) {
            const Measured m = Measure(Effect(i), rate);
            SCOPED_TRACE(m.name + " at " + std::to_string(rate) + " Hz");
            EXPECT_GT(m.rmsDb, -40.0) << "too quiet to hear";
            // -1 dB is a peak of about 0.89 of full scale, and the -40 dB above is an RMS of 0.01.
            EXPECT_LE(m.peakDb, -1.0) << "too close to clipping";
            EXPECT_LT(m.onsetMs, 10.0) << "starts with silence";
            EXPECT_GT(m.seconds, 0.02);
            EXPECT_LT(m.seconds, EFFECT_MAX_SECONDS);
        }
    }
}

TEST(Effects, AreMonoAtTheAskedRateWithTheirOwnNames) {
    std::vector<std::string> names;
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        const engine::PcmData pcm = RenderEffect(Effect(i), 32000);
        EXPECT_EQ(pcm.channels, 1);
        EXPECT_EQ(pcm.sampleRate, 32000);
        names.push_back(EffectName(Effect(i)));
    }
    // std::unique drops only neighbouring duplicates, so equal names must be sorted next to each
    // other first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "two effects share a name";
}

TEST(Effects, NoTwoEffectsSoundAlike) {
    // Length and brightness together tell a copied or mistyped recipe at once.
    std::vector<Measured> all;
    for (int i = 0; i < EFFECT_COUNT; ++i)
        all.push_back(Measure(Effect(i), 44100));
    for (size_t a = 0; a < all.size(); ++a) {
        for (size_t b = a + 1; b < all.size(); ++b) {
            // Differences are relative to the larger value: 0.5 s against 0.4 s gives 0.2, which
            // passes. One measure over 0.1 is enough, so effects of equal length must differ in
            // brightness.
            const double length = std::fabs(all[a].seconds - all[b].seconds) /
                                  std::max(all[a].seconds, all[b].seconds);
            const double bright = std::fabs(all[a].brightness - all[b].brightness) /
                                  std::max(all[a].brightness, all[b].brightness);
            EXPECT_TRUE(length > 0.1 || bright > 0.1) << all[a].name << " and " << all[b].name;
        }
    }
}

TEST(Effects, RenderTheSameSamplesEveryTimeAndOnEveryThread) {
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        const engine::PcmData first = RenderEffect(Effect(i));
        // std::launch::async forces a separate thread, which can run while the next line renders
        // here, so state shared between renders could show up as differing samples.
        auto other = std::async(std::launch::async, [i] { return RenderEffect(Effect(i)); });
        EXPECT_EQ(first.samples, RenderEffect(Effect(i)).samples) << EffectName(Effect(i));
        EXPECT_EQ(first.samples, other.get().samples) << EffectName(Effect(i));
    }
}
