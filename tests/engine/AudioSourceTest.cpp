// Audio sources on the silent device: a muted track keeps its place and comes back further on,
// Play restarts, one-shots overlap and stay silent while muted, streamed clips loop.

#include "engine/AudioSource.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/SilentAudioDevice.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The sample count follows the default sample rate of PcmData, so the clip lasts the given seconds
// whatever that rate is.
engine::AudioClip Pcm(const char* name, double seconds) {
    engine::PcmData pcm;
    pcm.samples.assign(size_t(seconds * pcm.sampleRate), 1000);
    return engine::AudioClip::Make(name, std::move(pcm));
}

// A stream of silence of a given length: enough for the silent device, which renders nothing.
class Quiet final : public engine::AudioStream {
public:
    explicit Quiet(double seconds) : seconds_(seconds) {}
    double Length() const override { return seconds_; }
    // With no cursor there is nothing to pull samples from, so this stream suits only a device
    // that never renders; its length is all the tests rely on.
    std::unique_ptr<engine::AudioStreamCursor> Open(int, bool) const override { return nullptr; }

private:
    double seconds_;
};

// The cast is unchecked: it holds only while the harness runs its engine on the silent device.
engine::SilentAudioDevice& Silent(test::Harness& h) {
    return *static_cast<engine::SilentAudioDevice*>(h.engine().GetAudioDevice());
}

} // namespace

TEST(AudioSource, AMutedTrackKeepsAdvancingAndIsHeardAgainFurtherOn) {
    test::Harness h;
    auto* source = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::Streamed("loop", std::make_shared<Quiet>(50.0));
    source->loop = true;
    source->SetVolume(0.5f);
    source->Play();
    h.Seconds(2.0);
    EXPECT_NEAR(source->time(), 2.0, 0.02);

    source->SetMute(true);
    // This is a reference to the device's own list, so the later size checks see each voice
    // started since. A restart would show as a second entry.
    const auto& history = Silent(h).History();
    ASSERT_EQ(history.size(), 1u);
    h.Seconds(10.0);
    EXPECT_TRUE(source->isPlaying()) << "muting does not stop the track";
    EXPECT_NEAR(source->time(), 12.0, 0.02) << "a muted track keeps its place moving";
    source->SetMute(false);
    EXPECT_EQ(history.size(), 1u) << "unmuting does not restart the track";
    h.Seconds(40.0);
    // 2 + 10 + 40 seconds have been played, and 52 less one pass of 50 leaves 2. Had muting held
    // the track, it would stand at 42.
    EXPECT_NEAR(source->time(), 2.0, 0.05) << "the loop wraps after 50 s";

    source->Play();
    EXPECT_NEAR(source->time(), 0.0, 1e-9) << "Play restarts from the beginning";
    EXPECT_EQ(history.size(), 2u);
}

TEST(AudioSource, OneShotsOverlapAndAreNotStartedWhileMuted) {
    test::Harness h;
    auto* source = engine::GameObject::Create("Sound")->AddComponent<engine::AudioSource>();
    const engine::AudioClip click = Pcm("click", 0.1);
    source->PlayOneShot(click);
    source->PlayOneShot(click, 0.5f);
    source->SetMute(true);
    source->PlayOneShot(click);
    source->SetMute(false);
    source->PlayOneShot(click);
    const auto& history = Silent(h).History();
    // Four calls leave three entries: the one made while muted is dropped, not delayed until
    // unmuting. Entry 1 is therefore the half-volume click.
    ASSERT_EQ(history.size(), 3u);
    EXPECT_FLOAT_EQ(history[1].volume, 0.5f);
    EXPECT_FALSE(history[0].loop);
}

TEST(AudioSource, APcmVoiceEndsAfterItsLength) {
    test::Harness h;
    auto* source = engine::GameObject::Create("Src")->AddComponent<engine::AudioSource>();
    source->clip = Pcm("tone", 0.5);
    source->Play();
    h.Seconds(0.25);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25, 0.02);
    // This brings the total to 0.75 s, past the clip's 0.5 s. An ended voice reports exactly 0,
    // not its length.
    h.Seconds(0.5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);
}
