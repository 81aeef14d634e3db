/*
 * Tracks at most one voice per source on the current world's audio device, where a voice_ of -1
 * means none. Play keeps the voice number the device returns, and volume changes, Stop and the
 * position query address that voice later. One-shots discard their voice number, so a later Stop
 * or SetMute does not reach them.
 */
#include "engine/AudioSource.hpp"

#include "engine/Platform.hpp"
#include "engine/World.hpp"

#include <algorithm>

namespace engine {

namespace {
AudioDevice* Device() {
    return World::Current() ? World::Current()->audioDevice : nullptr;
}
} // namespace

void AudioSource::SetVolume(float value) {
    volume_ = std::clamp(value, 0.0f, 1.0f);
    if (AudioDevice* d = Device(); d && voice_ >= 0) d->SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetMute(bool value) {
    mute_ = value;
    if (AudioDevice* d = Device(); d && voice_ >= 0) d->SetVolume(voice_, EffectiveVolume());
}

void AudioSource::Play() {
    AudioDevice* d = Device();
    if (!d || !clip) return;
    if (voice_ >= 0) d->Stop(voice_);
    voice_ = d->Play(clip, EffectiveVolume(), loop);
}

void AudioSource::Stop() {
    if (AudioDevice* d = Device(); d && voice_ >= 0) d->Stop(voice_);
    // Forgotten even when no device was found, so isPlaying and time report false and 0
    // afterwards.
    voice_ = -1;
}

bool AudioSource::isPlaying() const {
    AudioDevice* d = Device();
    return d && voice_ >= 0 && d->IsPlaying(voice_);
}

double AudioSource::time() const {
    AudioDevice* d = Device();
    return d && voice_ >= 0 ? d->Position(voice_) : 0.0;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    AudioDevice* d = Device();
    if (!d || !oneShot || mute_) return;
    // With volume_ 0.5, a scale of 3 gives 1.5 and is capped at 1.
    d->Play(oneShot, std::clamp(volume_ * volumeScale, 0.0f, 1.0f), false);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

} // namespace engine
