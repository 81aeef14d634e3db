#pragma once
// The audio device used when there is no sound hardware (and in tests): plays nothing, but keeps
// track of which voices would be playing and how far each has got, and of every sound started,
// so tests can listen. It renders no samples, so a run far faster than real time stays cheap.

#include "engine/Platform.hpp"

#include <string>
#include <vector>

namespace engine {

class SilentAudioDevice : public AudioDevice {
public:
    struct Played {
        std::string clip;
        float volume;
        bool loop;
        double at; // unscaled seconds
    };

    int Play(const AudioClip& clip, float volume, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    double Position(int voice) const override;

    const std::vector<Played>& History() const { return history_; }
    float VolumeOf(int voice) const;
    void ClearHistory() { history_.clear(); }

private:
    struct Voice {
        int id;
        double start;
        double length;
        bool loop;
        float volume;
        bool stopped;
    };
    const Voice* Find(int voice) const;

    std::vector<Voice> voices_;
    std::vector<Played> history_;
    int nextId_ = 1;
};

} // namespace engine
