#pragma once
// Plays the engine's voices through SDL_mixer: each clip converted once to the device format,
// one mixer channel per playing voice. Without a sound device it stays silent.

#include "engine/Platform.hpp"

#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace backend {

class SdlAudioDevice final : public engine::AudioDevice {
public:
    static constexpr int MIXER_CHANNELS = 32;

    // Starts SDL's audio and opens the default device. On failure logs one line and every
    // call afterwards does nothing (Play returns -1, IsPlaying false).
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // False when running silent.
    bool Available() const { return open_; }

    // Starts the clip on a free channel; -1 when silent, the clip is empty or all channels
    // are busy. volume is clamped to 0..1.
    int Play(const engine::AudioClip& clip, float volume, bool loop) override;
    // Ids of finished or stopped voices are ignored.
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;

private:
    // SDL_mixer reads the samples in place, so the buffer lives beside the chunk.
    struct Converted {
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* ChunkFor(const engine::AudioClip& clip);
    // The channel the voice still owns, or -1.
    int ChannelOf(int voice) const;

    bool subsystemStarted_ = false;
    bool open_ = false;
    int deviceRate_ = 0;
    Uint16 deviceFormat_ = 0;
    int deviceChannels_ = 0;
    int nextVoice_ = 1;
    // The voice that last started on each channel; 0 = none.
    std::array<int, MIXER_CHANNELS> channelVoice_{};
    std::unordered_map<uint64_t, Converted> chunks_;
};

} // namespace backend
