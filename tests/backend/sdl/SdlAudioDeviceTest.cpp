// The SDL_mixer device on SDL's dummy driver (which plays in real time into nowhere): voices
// start, end, loop and stop by id; without any sound device it logs one line and stays silent.

#include "backend/sdl/SdlAudioDevice.hpp"
#include "engine/Log.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// Real time on the dummy driver: waits until the voice has ended, at most a few seconds.
bool EndsWithin(const SdlAudioDevice& device, int voice, Uint32 ms) {
    const Uint32 start = SDL_GetTicks();
    while (device.IsPlaying(voice)) {
        if (SDL_GetTicks() - start > ms) return false;
        SDL_Delay(5);
    }
    return true;
}

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

} // namespace

TEST_F(SdlAudioDeviceTest, VoicesPlayToTheirEndAndTheirIdsAreNeverReused) {
    SdlAudioDevice device;
    ASSERT_TRUE(device.Available()) << "SDL_AUDIODRIVER=dummy should always open";

    // Clips at any rate and channel count play; they are converted to the device format.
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
