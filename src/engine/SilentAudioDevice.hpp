#pragma once
// The audio device used when there is no sound hardware (and in tests): plays nothing, but keeps
// track of which voices would be playing, and of every sound started, so tests can listen.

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
    std::vector<Voice> voices_;
    std::vector<Played> history_;
    int nextId_ = 1;
};

} // namespace engine
