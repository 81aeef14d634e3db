#pragma once
// Sound data and the component that plays it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// 16-bit signed PCM, interleaved when stereo. The game synthesises its clips.
struct PcmData {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;
};

struct AudioClip {
    std::shared_ptr<const PcmData> pcm;
    uint64_t id = 0; // unique per clip; backends key their caches on it
    std::string name;

    explicit operator bool() const { return pcm && !pcm->samples.empty(); }
    float Length() const {
        return pcm ? float(pcm->samples.size()) / float(pcm->channels) / float(pcm->sampleRate)
                   : 0.0f;
    }
    static AudioClip Make(std::string clipName, PcmData data) {
        AudioClip c;
        c.pcm = std::make_shared<const PcmData>(std::move(data));
        c.id = NextId();
        c.name = std::move(clipName);
        return c;
    }

private:
    static uint64_t NextId() {
        static constinit std::atomic<uint64_t> counter{0};
        return ++counter;
    }
};

} // namespace engine
