// The effects are made when first needed: a source makes its samples once (on the sound worker
// or on the thread that asks first), the same samples as rendering the effect directly, and each
// screen has made only the effects it plays as it goes, holds the level's end jingles only once
// played, and lets go of what the next screen cannot play.

#include "game/sound/SoundBank.hpp"
#include "engine/AudioMixer.hpp"
#include "game/sound/EffectSource.hpp"
#include "support/NavHarness.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using namespace sound;

namespace {

// Waits (in real time: the worker is a thread) until cond() holds; false after ten seconds.
template <class Cond>
bool Eventually(Cond cond) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool Made(const SoundBank& bank, Effect e) {
    return bank.EffectClip(e).source->Ready() != nullptr;
}

bool EndJingle(Effect e) {
    return e == Effect::Win || e == Effect::Lose;
}

// In a process of its own (the bank lives for the process): which effects exist after the home
// screen and then the board have loaded, once the level's end jingle has played, and back on
// the home screen; 0 when as expected.
int MadePerScreen() {
    const int before = EffectSource::MadeCount();
    // The device's mixer outlives the screens.
    engine::AudioMixer mixer(SoundBank::SAMPLE_RATE);
    std::vector<int16_t> buffer(2 * 1024);
    {
        test::NavHarness nav;
        nav.Load("HomeScene");
        const SoundBank& bank = SoundBank::Get();
        if (!Eventually([&] { return Made(bank, Effect::Click); })) return 1;
        nav.Seconds(0.5);
        for (int i = 0; i < EFFECT_COUNT; ++i) {
            if (Effect(i) != Effect::Click && Made(bank, Effect(i))) {
                fprintf(stderr, "the home screen made %s\n", EffectName(Effect(i)));
                return 2;
            }
        }
    }
    {
        test::PlayHarness play(test::FilledLevel(1));
        play.Open();
        const SoundBank& bank = SoundBank::Get();
        for (int i = 0; i < EFFECT_COUNT; ++i) {
            if (EndJingle(Effect(i))) continue;
            if (!Eventually([&] { return Made(bank, Effect(i)); })) {
                fprintf(stderr, "the board never made %s\n", EffectName(Effect(i)));
                return 3;
            }
        }
        if (Made(bank, Effect::Win) || Made(bank, Effect::Lose)) {
            fprintf(stderr, "the board made its end jingles before the end\n");
            return 4;
        }
        // The level ends: the jingle is made when it is played, on another thread, and plays.
        const int loop = mixer.Play(bank.EffectClip(Effect::Click), 1.0f, true);
        const int win = mixer.Play(bank.EffectClip(Effect::Win), 1.0f, false);
        if (win < 0) return 5;
        if (!Eventually([&] { return Made(bank, Effect::Win); })) return 6;
        for (int i = 0; i < 1000 && mixer.IsPlaying(win); ++i)
            mixer.Mix(buffer);
        if (mixer.IsPlaying(win)) return 10;
        mixer.Stop(loop);
        mixer.Mix(buffer);
    }
    const int made = EffectSource::MadeCount() - before;
    if (made != EFFECT_COUNT - 1) {
        fprintf(stderr, "%d effects made for %d clips\n", made, EFFECT_COUNT - 1);
        return 7;
    }
    {
        // The next screen lets go of what it cannot play; the finished voice that held the
        // jingle lets go of it at the next sound.
        test::NavHarness nav;
        nav.Load("HomeScene");
        const SoundBank& bank = SoundBank::Get();
        if (mixer.Play(bank.EffectClip(Effect::Click), 1.0f, false) < 0) return 11;
        for (Effect e : {Effect::Win, Effect::Boom, Effect::JewelCrash})
            if (Made(bank, e)) {
                fprintf(stderr, "the home screen still holds %s\n", EffectName(e));
                return 8;
            }
        if (!Made(bank, Effect::Click)) return 9;
    }
    return 0;
}

} // namespace

TEST(EffectSource, MakesItsSamplesOnceWhoeverAsksFirstAndTheyAreTheEffectsOwn) {
    const engine::PcmData direct = RenderEffect(Effect::JewelCrash, 44100);

    // Asked for on several threads at once, and prepared on the worker too: made once, so
    // every caller holds the very same samples.
    auto source = std::make_shared<EffectSource>(Effect::JewelCrash, 44100);
    EXPECT_EQ(source->Ready(), nullptr) << "nothing is made before it is asked for";
    source->Prepare();
    std::vector<std::future<std::shared_ptr<const engine::PcmData>>> askers;
    for (int i = 0; i < 4; ++i)
        askers.push_back(std::async(std::launch::async, [source] { return source->Wait(); }));
    const std::shared_ptr<const engine::PcmData> first = source->Wait();
    for (auto& a : askers)
        EXPECT_EQ(a.get(), first) << "every caller gets the same samples";
    source->Prepare(); // made already: nothing more happens
    EXPECT_EQ(source->Ready(), first);
    EXPECT_EQ(first->samples, direct.samples);
    EXPECT_EQ(first->sampleRate, 44100);

    // Prepared only: the worker makes it without anyone waiting.
    auto ahead = std::make_shared<EffectSource>(Effect::Click, 44100);
    ahead->Prepare();
    EXPECT_TRUE(Eventually([&] { return ahead->Ready() != nullptr; }));
    EXPECT_EQ(ahead->Ready()->samples, RenderEffect(Effect::Click, 44100).samples);
}

TEST(SoundBank, EachScreenHasMadeOnlyTheEffectsItCanPlay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(MadePerScreen()), ::testing::ExitedWithCode(0), "");
}
