#pragma once
// Plays an AudioClip. Muting silences the source without stopping it: the track keeps its place.

#include "engine/Audio.hpp"
#include "engine/Component.hpp"

namespace engine {

class AudioSource : public Component {
public:
    AudioClip clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float value);
    bool mute() const { return mute_; }
    void SetMute(bool value);

    // Restarts the clip from its beginning.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip; a muted source keeps advancing, so unmuting resumes further on.
    double time() const;
    // Overlaps whatever is playing; silent while muted.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
    float volume_ = 1;
    bool mute_ = false;
    int voice_ = -1;
};

} // namespace engine
