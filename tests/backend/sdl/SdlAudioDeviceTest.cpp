// The SDL audio device on SDL's dummy driver (which plays in real time into nowhere): voices
// start, end, loop and stop by id; without any sound device it logs one line and stays silent;
// opened in the background, it keeps the music asked for meanwhile and starts it once open.
// What reaches the output is checked on a device the test drives buffer by buffer.

#include "backend/sdl/SdlAudioDevice.hpp"
#include "engine/Log.hpp"
#include "engine/MainThread.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

using backend::SdlAudioDevice;

namespace {

engine::AudioClip Tone(double seconds, int sampleRate, int channels) {
    engine::PcmData pcm;
    pcm.sampleRate = sampleRate;
    pcm.channels = channels;
    pcm.samples.resize(size_t(seconds * sampleRate) * size_t(channels));
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = int16_t((i % 64) * 256);
    return engine::AudioClip::Make("tone", std::move(pcm));
}

// A streamed test tone: a quiet sine, counting the frames it was asked for.
class ToneStream final : public engine::AudioStream {
public:
    explicit ToneStream(double seconds) : seconds_(seconds) {}
    double Length() const override { return seconds_; }
    std::unique_ptr<engine::AudioStreamCursor> Open(int rate, bool loop) const override {
        return std::make_unique<Cursor>(int64_t(seconds_ * rate), rate, loop);
    }

private:
    struct Cursor final : engine::AudioStreamCursor {
        Cursor(int64_t frames, int sampleRate, bool loops)
            : length(frames), rate(sampleRate), loop(loops) {}
        void Render(std::span<float> out) override {
            for (size_t i = 0; i < out.size(); i += 2) {
                const bool on = loop || done < length;
                const float x =
                    on ? 0.25f * std::sin(float(done) * 6.283f * 440.0f / float(rate)) : 0.0f;
                out[i] = out[i + 1] = x;
                ++done;
            }
        }
        bool Playing() const override { return loop || done < length; }
        int64_t length, done = 0;
        int rate;
        bool loop;
    };
    double seconds_;
};

engine::AudioClip Streamed(double seconds) {
    return engine::AudioClip::Streamed("stream", std::make_shared<ToneStream>(seconds));
}

// A looping stream that counts the frames it made and the frames it was told to skip.
struct CountedStream final : engine::AudioStream {
    std::shared_ptr<std::atomic<int64_t>> rendered = std::make_shared<std::atomic<int64_t>>(0);
    std::shared_ptr<std::atomic<int64_t>> skipped = std::make_shared<std::atomic<int64_t>>(0);
    double Length() const override { return 10; }
    std::unique_ptr<engine::AudioStreamCursor> Open(int, bool) const override {
        struct Cursor final : engine::AudioStreamCursor {
            std::shared_ptr<std::atomic<int64_t>> rendered, skipped;
            void Render(std::span<float> out) override {
                std::fill(out.begin(), out.end(), 0.1f);
                *rendered += int64_t(out.size() / 2);
            }
            void Skip(size_t frames) override { *skipped += int64_t(frames); }
            bool Playing() const override { return true; }
        };
        auto c = std::make_unique<Cursor>();
        c->rendered = rendered;
        c->skipped = skipped;
        return c;
    }
};

// Real time on the dummy driver: waits until the voice has ended, at most a few seconds.
bool EndsWithin(const SdlAudioDevice& device, int voice, Uint32 ms) {
    const Uint32 start = SDL_GetTicks();
    while (device.IsPlaying(voice)) {
        if (SDL_GetTicks() - start > ms) return false;
        SDL_Delay(5);
    }
    return true;
}

// A device the test drives itself, buffer by buffer, through the callback SDL's audio thread
// would call: time is the number of frames asked for, so what comes out is the same however
// busy the machine is.
class DrivenOutput {
public:
    SdlAudioDevice device{SdlAudioDevice::Opening::ByCaller};
    std::vector<int16_t> samples; // interleaved stereo

    // Asks for as many device buffers as `seconds` of output take.
    void Run(double seconds) {
        const auto buffers = size_t(
            std::ceil(seconds * SdlAudioDevice::OUTPUT_RATE / SdlAudioDevice::OUTPUT_CHUNK_FRAMES));
        for (size_t i = 0; i < buffers; ++i) {
            const size_t at = samples.size();
            samples.resize(at + 2 * SdlAudioDevice::OUTPUT_CHUNK_FRAMES);
            device.Pull(std::span<int16_t>(samples).subspan(at));
        }
    }
};

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

} // namespace

TEST_F(SdlAudioDeviceTest, VoicesPlayToTheirEndAndTheirIdsAreNeverReused) {
    SdlAudioDevice device;
    ASSERT_TRUE(device.Available()) << "SDL_AUDIODRIVER=dummy should always open";

    // Clips at any rate and channel count play; the mixer resamples them as they play.
    struct Case {
        int sampleRate;
        int channels;
    };
    int lastVoice = 0;
    for (const Case c : {Case{22050, 1}, Case{44100, 2}, Case{48000, 1}}) {
        const engine::AudioClip clip = Tone(0.05, c.sampleRate, c.channels);
        const int voice = device.Play(clip, 0.5f, false);
        ASSERT_GT(voice, lastVoice) << c.sampleRate << " Hz, " << c.channels << " channel(s)";
        EXPECT_TRUE(device.IsPlaying(voice));
        EXPECT_TRUE(EndsWithin(device, voice, 3000)) << c.sampleRate << " Hz";
        lastVoice = voice;
    }

    EXPECT_FALSE(device.IsPlaying(-1));
    EXPECT_FALSE(device.IsPlaying(lastVoice + 100));
    EXPECT_EQ(device.Play(engine::AudioClip{}, 1.0f, false), -1) << "an empty clip starts nothing";
}

TEST_F(SdlAudioDeviceTest, ALoopPlaysUntilStoppedAndItsOldIdStaysStopped) {
    SdlAudioDevice device;
    ASSERT_TRUE(device.Available());
    const engine::AudioClip clip = Tone(0.02, 44100, 1);

    const int loop = device.Play(clip, 1.0f, true);
    ASSERT_GT(loop, 0);
    SDL_Delay(100);
    EXPECT_TRUE(device.IsPlaying(loop)) << "a looping voice outlives its clip";
    device.SetVolume(loop, 0.2f);
    device.Stop(loop);
    EXPECT_FALSE(device.IsPlaying(loop));

    // The next voice takes the freed channel; the stopped id must not come back to life.
    const int next = device.Play(clip, 1.0f, true);
    ASSERT_GT(next, loop);
    EXPECT_TRUE(device.IsPlaying(next));
    EXPECT_FALSE(device.IsPlaying(loop));
    device.Stop(loop);
    EXPECT_TRUE(device.IsPlaying(next)) << "stopping a stale id leaves the new voice alone";
    device.Stop(next);
}

TEST_F(SdlAudioDeviceTest, WithoutASoundDeviceLogsOneLineAndRunsSilent) {
    // SDL's audio state is process-wide; a fresh process keeps this from touching other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "nonexistent", 1);
            engine::LogCapture log;
            bool ok = false;
            {
                SdlAudioDevice device;
                const engine::AudioClip clip = Tone(0.05, 44100, 1);
                const int voice = device.Play(clip, 1.0f, false);
                device.SetVolume(voice, 0.5f);
                device.Stop(voice);
                const std::string line = log.Lines().empty() ? "" : log.Lines().front();
                ok = !device.Available() && voice == -1 && !device.IsPlaying(voice) &&
                     log.Lines().size() == 1 && line.starts_with("Audio: no sound device (") &&
                     line.ends_with("), running silent") &&
                     line.size() > std::string("Audio: no sound device (), running silent").size();
                if (!ok)
                    fprintf(stderr, "%zu lines, first: %s\n", log.Lines().size(), line.c_str());
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SdlAudioDeviceTest, AStreamedVoiceIsRenderedAsItPlaysAndKeepsItsPlaceWhileMuted) {
    SdlAudioDevice device;
    ASSERT_TRUE(device.Available());
    const int loop = device.Play(Streamed(10.0), 0.8f, true);
    ASSERT_GT(loop, 0);
    SDL_Delay(250);
    const double first = device.Position(loop);
    EXPECT_GT(first, 0.05) << "the mixer has asked the stream for samples";
    device.SetVolume(loop, 0.0f);
    SDL_Delay(250);
    EXPECT_GT(device.Position(loop), first + 0.1) << "a silent stream goes on rendering";
    EXPECT_TRUE(device.IsPlaying(loop));
    device.Stop(loop);
    EXPECT_FALSE(device.IsPlaying(loop));
    EXPECT_EQ(device.Position(loop), 0.0);

    // A stream that does not loop ends by itself.
    const int once = device.Play(Streamed(0.05), 1.0f, false);
    ASSERT_GT(once, loop);
    EXPECT_TRUE(EndsWithin(device, once, 3000));
}

TEST_F(SdlAudioDeviceTest, AMutedStreamIsSkippedNotRenderedAndRendersAgainWhenUnmuted) {
    SdlAudioDevice device;
    ASSERT_TRUE(device.Available());
    auto stream = std::make_shared<CountedStream>();
    const int music = device.Play(engine::AudioClip::Streamed("counted", stream), 0.8f, true);
    SDL_Delay(150);
    EXPECT_GT(stream->rendered->load(), 0);
    EXPECT_EQ(stream->skipped->load(), 0) << "heard, so rendered";
    device.SetVolume(music, 0.0f);
    SDL_Delay(150); // the buffer that glides down to silence is still rendered
    const int64_t renderedMuted = stream->rendered->load();
    const double placeMuted = device.Position(music);
    SDL_Delay(250);
    EXPECT_EQ(stream->rendered->load(), renderedMuted) << "muted, nothing is synthesised";
    EXPECT_GT(stream->skipped->load(), 0);
    EXPECT_GT(device.Position(music), placeMuted + 0.1) << "and the voice keeps its place";
    device.SetVolume(music, 0.8f);
    SDL_Delay(150);
    EXPECT_GT(stream->rendered->load(), renderedMuted) << "unmuted, it is heard again";
    device.Stop(music);
}

TEST_F(SdlAudioDeviceTest, ALostDeviceTurnsSilentWithOneLineAndNeverBlocks) {
    engine::LogCapture log;
    SdlAudioDevice device;
    ASSERT_TRUE(device.Available());
    const engine::AudioClip clip = Tone(1.0, 44100, 1);
    const int music = device.Play(Streamed(10.0), 0.5f, true);
    const int effect = device.Play(clip, 1.0f, false);
    ASSERT_GT(music, 0);
    ASSERT_GT(effect, 0);

    // SDL reports an unplugged output device with this event, from whichever thread saw it.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_Event removed{};
    removed.type = SDL_AUDIODEVICEREMOVED;
    removed.adevice.iscapture = 0;
    SDL_PushEvent(&removed);

    const Uint32 start = SDL_GetTicks();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(device.Play(clip, 1.0f, false), -1);
        device.SetVolume(music, 0.3f);
        device.Stop(effect);
    }
    EXPECT_LT(SDL_GetTicks() - start, 500u) << "calls on a lost device return at once";
    EXPECT_FALSE(device.Available());
    EXPECT_FALSE(device.IsPlaying(music));
    EXPECT_FALSE(device.IsPlaying(effect));
    EXPECT_EQ(log.Count("Audio: the sound device was lost, running silent"), 1u);
}

TEST_F(SdlAudioDeviceTest, MusicAndEffectsReachTheOutputTogether) {
    DrivenOutput out;
    out.device.Play(Streamed(10.0), 1.0f, true);
    out.Run(0.3);
    const size_t musicAlone = out.samples.size();
    out.device.Play(Tone(0.2, 44100, 1), 1.0f, false);
    out.Run(0.4);
    // The quarter-scale sine alone peaks near 8190; with the tone on top it goes higher.
    int peakMusic = 0;
    int peakBoth = 0;
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const int v = std::abs(int(out.samples[i]));
        if (i < musicAlone) peakMusic = std::max(peakMusic, v);
        peakBoth = std::max(peakBoth, v);
    }
    EXPECT_GT(peakMusic, 7000);
    EXPECT_LT(peakMusic, 9000);
    EXPECT_GT(peakBoth, peakMusic + 2000);
}

// Mutes, unmutes and stops a playing stream: no sample jumps further than the tone's own
// steepest step, so none of the three clicks, and the stopped music has faded out at the end.
TEST_F(SdlAudioDeviceTest, MutingUnmutingAndStoppingMusicGlideInsteadOfClicking) {
    DrivenOutput out;
    const int music = out.device.Play(Streamed(10.0), 1.0f, true);
    out.Run(0.2);
    out.device.SetVolume(music, 0.0f);
    out.Run(0.2);
    out.device.SetVolume(music, 1.0f);
    out.Run(0.2);
    out.device.Stop(music);
    out.Run(0.2);
    const std::vector<int16_t>& s = out.samples;
    ASSERT_GE(s.size(), 44100u);
    // A 440 Hz sine of amplitude 8192 steps at most 8192 * 2 pi * 440 / 44100 = 514 a sample.
    int steepest = 0;
    for (size_t i = 2; i < s.size(); i += 2)
        steepest = std::max(steepest, std::abs(int(s[i]) - int(s[i - 2])));
    int loudEnd = 0;
    for (size_t i = s.size() - 4410; i < s.size(); ++i)
        loudEnd = std::max(loudEnd, std::abs(int(s[i])));
    EXPECT_LE(steepest, 540);
    EXPECT_EQ(loudEnd, 0);
    // Muted, the middle of the silent stretch is silent.
    int mutedPeak = 0;
    for (size_t i = size_t(0.3 * 44100) * 2; i < size_t(0.38 * 44100) * 2; ++i)
        mutedPeak = std::max(mutedPeak, std::abs(int(s[i])));
    EXPECT_EQ(mutedPeak, 0);
}

TEST_F(SdlAudioDeviceTest, InTheBackgroundEveryVoiceHoldsWhereItIs) {
    SdlAudioDevice device;
    ASSERT_TRUE(device.Available());
    const int music = device.Play(Streamed(10.0), 0.5f, true);
    const int effect = device.Play(Tone(0.3, 44100, 1), 1.0f, false);
    SDL_Delay(100);
    device.SetPaused(true);
    SDL_Delay(60); // the buffer in flight when the pause came
    const double held = device.Position(music);
    SDL_Delay(500);
    EXPECT_NEAR(device.Position(music), held, 1e-9) << "the music does not move on";
    EXPECT_TRUE(device.IsPlaying(effect)) << "a paused effect waits instead of running out";
    device.SetPaused(false);
    SDL_Delay(150);
    EXPECT_GT(device.Position(music), held + 0.05);
    EXPECT_TRUE(EndsWithin(device, effect, 3000));
}

TEST_F(SdlAudioDeviceTest, OpenedInTheBackgroundItStartsTheMusicAskedForMeanwhile) {
    SdlAudioDevice device(SdlAudioDevice::Opening::InBackground);
    // Whether or not the device is open yet, the loop is taken and will be heard.
    const int music = device.Play(Streamed(10.0), 0.5f, true);
    ASSERT_GT(music, 0);
    device.FinishOpening();
    ASSERT_TRUE(device.Available());
    SDL_Delay(200);
    EXPECT_TRUE(device.IsPlaying(music));
    EXPECT_GT(device.Position(music), 0.05) << "it started once the device opened";
    // Once open, effects play as with a device opened at once.
    const int effect = device.Play(Tone(0.05, 44100, 1), 1.0f, false);
    EXPECT_GT(effect, music);
    EXPECT_TRUE(EndsWithin(device, effect, 3000));
}

TEST_F(SdlAudioDeviceTest, WithoutASoundDeviceABackgroundOpeningStillSaysSoOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "nonexistent", 1);
            engine::LogCapture log;
            bool ok = false;
            {
                SdlAudioDevice device(SdlAudioDevice::Opening::InBackground);
                device.Play(Streamed(10.0), 0.5f, true);
                device.FinishOpening();
                // Nothing more is played: the line comes with the next frame, on the main thread.
                engine::MainThread::Drain(0.0);
                const size_t lines = log.Lines().size();
                const bool said =
                    lines == 1 && log.Lines().front().starts_with("Audio: no sound device (");
                ok = said && !device.Available() && device.Play(Streamed(1.0), 1, true) == -1 &&
                     log.Lines().size() == 1;
                if (!ok) fprintf(stderr, "%zu lines\n", log.Lines().size());
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
