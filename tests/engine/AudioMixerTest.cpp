// The mixer, buffer by buffer, without a device: clips at any rate play for their length at
// their level, loops run on without a seam, volume changes glide, a stop fades out instead of
// clicking, a full mixer refuses voices instead of cutting them, the sum saturates, a pause
// holds everything, and music and effects add up.

#include "engine/AudioMixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

using engine::AudioClip;
using engine::AudioMixer;

namespace {

constexpr int RATE = 44100;
constexpr size_t BUFFER = 1024;

// A steady level: every sample of every channel is `value`.
AudioClip Level(double seconds, int rate, int channels, int16_t value) {
    engine::PcmData pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels;
    pcm.samples.assign(size_t(seconds * rate) * size_t(channels), value);
    return AudioClip::Make("level", std::move(pcm));
}

// A 440 Hz sine of the given amplitude, a whole number of its own periods long when looped.
AudioClip Sine(double seconds, int rate, int16_t amplitude) {
    engine::PcmData pcm;
    pcm.sampleRate = rate;
    pcm.samples.resize(size_t(seconds * rate));
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] =
            int16_t(std::lround(amplitude * std::sin(2 * M_PI * 440.0 * double(i) / double(rate))));
    return AudioClip::Make("sine", std::move(pcm));
}

// Mixes `frames` frames in device-sized buffers; interleaved stereo.
std::vector<int16_t> Mix(AudioMixer& mixer, size_t frames) {
    std::vector<int16_t> out(frames * 2);
    for (size_t done = 0; done < frames; done += BUFFER) {
        const size_t n = std::min(BUFFER, frames - done);
        mixer.Mix(std::span<int16_t>(out.data() + done * 2, n * 2));
    }
    return out;
}

// Frames from the start until the last one that is not silent, plus one.
size_t SoundingFrames(const std::vector<int16_t>& s) {
    for (size_t i = s.size(); i > 0; --i)
        if (s[i - 1] != 0) return (i + 1) / 2;
    return 0;
}

// The largest jump between neighbouring samples of one channel.
int SteepestStep(const std::vector<int16_t>& s) {
    int steepest = 0;
    for (size_t i = 2; i < s.size(); ++i)
        steepest = std::max(steepest, std::abs(int(s[i]) - int(s[i - 2])));
    return steepest;
}

// A stream of a steady level, for mixing music under effects.
class SteadyStream final : public engine::AudioStream {
public:
    double Length() const override { return 10; }
    std::unique_ptr<engine::AudioStreamCursor> Open(int, bool) const override {
        struct Cursor final : engine::AudioStreamCursor {
            void Render(std::span<float> out) override { std::fill(out.begin(), out.end(), 0.25f); }
            bool Playing() const override { return true; }
        };
        return std::make_unique<Cursor>();
    }
};

} // namespace

TEST(AudioMixer, ClipsAtAnyRatePlayForTheirLengthAtTheirLevelOnBothChannels) {
    struct Case {
        int rate;
        int channels;
    };
    for (const Case c : {Case{44100, 1}, Case{44100, 2}, Case{22050, 1}, Case{48000, 2}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch");
        AudioMixer mixer(RATE);
        const int voice = mixer.Play(Level(0.1, c.rate, c.channels, 8000), 0.5f, false);
        ASSERT_GT(voice, 0);
        EXPECT_TRUE(mixer.IsPlaying(voice));
        const std::vector<int16_t> out = Mix(mixer, RATE / 2);
        // One tenth of a second at the output's rate, whatever the clip's own.
        EXPECT_NEAR(double(SoundingFrames(out)), RATE * 0.1, 2.0);
        EXPECT_EQ(out[2000], 4000) << "the clip's level times the volume";
        EXPECT_EQ(out[2001], 4000) << "and the same on the right";
        EXPECT_FALSE(mixer.IsPlaying(voice)) << "a voice that does not loop ends by itself";
        EXPECT_EQ(mixer.Position(voice), 0.0);
    }
}

TEST(AudioMixer, AResampledSineKeepsItsPitchAndLevel) {
    // A 440 Hz sine made at 22050 and 48000 Hz comes out at 440 Hz at 44100, as loud.
    for (int rate : {22050, 48000}) {
        SCOPED_TRACE(rate);
        AudioMixer mixer(RATE);
        mixer.Play(Sine(1.0, rate, 10000), 1.0f, false);
        const std::vector<int16_t> out = Mix(mixer, RATE / 2);
        int crossings = 0, peak = 0;
        for (size_t i = 2; i < out.size(); i += 2) {
            crossings += (out[i - 2] < 0) != (out[i] < 0);
            peak = std::max(peak, std::abs(int(out[i])));
        }
        EXPECT_NEAR(crossings, 440, 3) << "half a second of 440 Hz crosses zero 440 times";
        EXPECT_NEAR(peak, 10000, 150);
        EXPECT_LE(SteepestStep(out), int(10000 * 2 * M_PI * 440 / RATE) + 40) << "no jagged steps";
    }
}

TEST(AudioMixer, ALoopRunsOnWithoutASeamUntilStoppedAndKeepsItsPlace) {
    AudioMixer mixer(RATE);
    // 0.1 s of 440 Hz is 44 whole periods: the join is as smooth as any other sample.
    const AudioClip clip = Sine(0.1, RATE, 12000);
    const int voice = mixer.Play(clip, 1.0f, true);
    const std::vector<int16_t> out = Mix(mixer, RATE);
    EXPECT_TRUE(mixer.IsPlaying(voice)) << "a loop outlives its clip";
    EXPECT_EQ(SoundingFrames(out), size_t(RATE));
    EXPECT_LE(SteepestStep(out), int(12000 * 2 * M_PI * 440 / RATE) + 2);
    // 1 s is ten passes and no more: the place is back at the start of the clip.
    EXPECT_NEAR(mixer.Position(voice), 0.0, 1e-6);
    Mix(mixer, RATE / 20);
    EXPECT_NEAR(mixer.Position(voice), 0.05, 1e-6);

    // Muted, it is not heard but keeps moving, so unmuting resumes further on.
    mixer.SetVolume(voice, 0.0f);
    Mix(mixer, BUFFER); // the buffer that glides down
    const std::vector<int16_t> muted = Mix(mixer, RATE / 10);
    EXPECT_EQ(SoundingFrames(muted), 0u);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioMixer, VolumeChangesGlideAndAStopFadesOutWithoutAClick) {
    AudioMixer mixer(RATE);
    const int voice = mixer.Play(Level(5.0, RATE, 1, 20000), 1.0f, false);
    Mix(mixer, BUFFER);
    mixer.SetVolume(voice, 0.25f);
    const std::vector<int16_t> glide = Mix(mixer, BUFFER);
    // One buffer from 20000 down to 5000, in even small steps, never a jump.
    EXPECT_EQ(glide[glide.size() - 2], 5000);
    EXPECT_LE(SteepestStep(glide), 20);
    EXPECT_GT(glide[BUFFER], 11000) << "half way down half way through";
    EXPECT_LT(glide[BUFFER], 14000);

    mixer.SetVolume(voice, 1.0f);
    Mix(mixer, BUFFER);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice)) << "stopped at once for the caller";
    const std::vector<int16_t> fade = Mix(mixer, 4 * BUFFER);
    // Down to silence within the stop fade, in steps no steeper than the fade's own.
    const double fadeFrames = AudioMixer::STOP_FADE_SECONDS * RATE;
    EXPECT_NEAR(double(SoundingFrames(fade)), fadeFrames, 2.0);
    EXPECT_LE(SteepestStep(fade), int(20000 / fadeFrames) + 2);
    EXPECT_GT(fade[0], 19000) << "the fade starts where the voice was";
}

TEST(AudioMixer, AFullMixerRefusesNewVoicesAndIdsAreNeverReused) {
    AudioMixer mixer(RATE);
    const AudioClip clip = Level(0.05, RATE, 1, 100);
    std::vector<int> voices;
    for (int i = 0; i < AudioMixer::VOICES; ++i)
        voices.push_back(mixer.Play(clip, 1.0f, true));
    EXPECT_TRUE(std::all_of(voices.begin(), voices.end(), [](int v) { return v > 0; }));
    EXPECT_EQ(mixer.Play(clip, 1.0f, false), -1) << "no voice is cut off to make room";

    // A stopped voice frees its place once its fade is over; its old id stays stopped.
    Mix(mixer, BUFFER);
    mixer.Stop(voices[3]);
    Mix(mixer, BUFFER);
    const int next = mixer.Play(clip, 1.0f, true);
    EXPECT_GT(next, voices.back());
    EXPECT_TRUE(mixer.IsPlaying(next));
    EXPECT_FALSE(mixer.IsPlaying(voices[3]));
    mixer.Stop(voices[3]);
    mixer.SetVolume(voices[3], 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(next)) << "a stale id touches nothing";

    EXPECT_EQ(mixer.Play(AudioClip{}, 1.0f, false), -1) << "an empty clip starts nothing";
    EXPECT_FALSE(mixer.IsPlaying(-1));
}

TEST(AudioMixer, LoudVoicesSaturateInsteadOfWrapping) {
    AudioMixer mixer(RATE);
    for (int i = 0; i < 4; ++i) {
        mixer.Play(Level(0.1, RATE, 1, 30000), 1.0f, false);
        mixer.Play(Level(0.1, RATE, 1, -30000), 1.0f, false);
        mixer.Play(Level(0.1, RATE, 1, 30000), 1.0f, false);
    }
    const std::vector<int16_t> out = Mix(mixer, BUFFER);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 32767; }));
}

TEST(AudioMixer, MusicAndEffectsAddUpAndAPauseHoldsEveryVoice) {
    AudioMixer mixer(RATE);
    std::weak_ptr<const engine::AudioStream> stream;
    std::weak_ptr<const engine::PcmData> samples;
    int music = 0, effect = 0;
    {
        const AudioClip musicClip = AudioClip::Streamed("steady", std::make_shared<SteadyStream>());
        const AudioClip effectClip = Level(0.2, RATE, 1, 4000);
        stream = musicClip.stream;
        samples = effectClip.pcm;
        music = mixer.Play(musicClip, 1.0f, true);
        effect = mixer.Play(effectClip, 1.0f, false);
    }
    EXPECT_FALSE(samples.expired()) << "a playing voice keeps its clip alive";
    std::vector<int16_t> out = Mix(mixer, BUFFER);
    EXPECT_EQ(out[100], 8192 + 4000) << "a quarter of full scale plus the effect";

    mixer.SetPaused(true);
    const double musicAt = mixer.Position(music), effectAt = mixer.Position(effect);
    out = Mix(mixer, RATE);
    EXPECT_EQ(SoundingFrames(out), 0u) << "paused, nothing is heard";
    EXPECT_EQ(mixer.Position(music), musicAt);
    EXPECT_EQ(mixer.Position(effect), effectAt);
    EXPECT_TRUE(mixer.IsPlaying(effect)) << "a paused effect waits instead of running out";

    mixer.SetPaused(false);
    out = Mix(mixer, BUFFER);
    EXPECT_EQ(out[100], 8192 + 4000) << "and both go on where they were";
    EXPECT_GT(mixer.Position(music), musicAt);

    // The device has gone: everything stops at once, and nothing is held for it any more.
    mixer.StopAll();
    EXPECT_FALSE(mixer.IsPlaying(music));
    EXPECT_FALSE(mixer.IsPlaying(effect));
    EXPECT_EQ(SoundingFrames(Mix(mixer, BUFFER)), 0u);
    EXPECT_TRUE(samples.expired());
    EXPECT_TRUE(stream.expired());
}

namespace {
// Samples someone else makes: ready once the test hands them over.
class Later final : public engine::PcmSource {
public:
    std::shared_ptr<const engine::PcmData> Ready() const override { return pcm; }
    std::shared_ptr<const engine::PcmData> Wait() const override {
        ADD_FAILURE() << "the mixer waited for the samples";
        return pcm;
    }
    void Prepare() const override { ++prepared; }
    void Release() const override {}
    std::shared_ptr<const engine::PcmData> pcm;
    mutable int prepared = 0;
};
} // namespace

TEST(AudioMixer, AClipNotYetMadeStartsInTheFirstBufferAfterItIsAndIsDroppedIfItNeverIs) {
    AudioMixer mixer(RATE);
    auto source = std::make_shared<Later>();
    const AudioClip clip = AudioClip::MadeOnNeed("later", source);
    const int voice = mixer.Play(clip, 1.0f, false);
    ASSERT_GE(voice, 0);
    EXPECT_EQ(source->prepared, 1) << "the samples are asked for on another thread";
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_EQ(SoundingFrames(Mix(mixer, BUFFER)), 0u) << "nothing to play yet";

    engine::PcmData pcm;
    pcm.samples.assign(size_t(RATE / 10), int16_t(1000));
    source->pcm = std::make_shared<const engine::PcmData>(std::move(pcm));
    const std::vector<int16_t> heard = Mix(mixer, RATE / 5);
    EXPECT_EQ(heard[0], 1000) << "it starts at the start of the buffer, from its own start";
    EXPECT_EQ(SoundingFrames(heard), size_t(RATE / 10)) << "and plays for its whole length";

    // Samples that never come: the voice gives up instead of holding its slot.
    auto never = std::make_shared<Later>();
    const int lost = mixer.Play(AudioClip::MadeOnNeed("never", never), 1.0f, false);
    Mix(mixer, size_t(AudioMixer::LONGEST_WAIT_SECONDS * RATE) + BUFFER);
    EXPECT_FALSE(mixer.IsPlaying(lost));
    never->pcm = source->pcm;
    EXPECT_EQ(SoundingFrames(Mix(mixer, BUFFER)), 0u) << "and never sounds late";
}
