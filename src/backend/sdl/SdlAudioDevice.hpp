#pragma once
// Plays the engine's voices through SDL_mixer: each PCM clip converted once to the device
// format, one mixer channel per playing voice; streamed clips (the music) are rendered by their
// cursors inside the mixer's music hook, on the audio thread, as the device asks for samples.
// Volume changes glide over one buffer and stopped voices fade out, so neither clicks.
// Without a sound device, or once the device is lost, it stays silent.

#include "engine/Platform.hpp"

#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

union SDL_Event;

namespace backend {

class SdlAudioDevice final : public engine::AudioDevice {
public:
    static constexpr int MIXER_CHANNELS = 32;
    // Frames per device buffer: also the longest wait between a call and its first sample.
    static constexpr int OUTPUT_CHUNK_FRAMES = 1024;

    // Starts SDL's audio and opens the default device. On failure logs one line and every
    // call afterwards does nothing (Play returns -1, IsPlaying false).
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // False when running silent.
    bool Available() const;

    // Starts the clip on a free channel (or, streamed, in the music hook); -1 when silent, the
    // clip is empty or all channels are busy. volume is clamped to 0..1.
    int Play(const engine::AudioClip& clip, float volume, bool loop) override;
    // Ids of finished or stopped voices are ignored.
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    double Position(int voice) const override;
    void SetPaused(bool paused) override;

    // Device buffers mixed so far (for measuring latency).
    uint64_t BuffersMixed() const { return buffersMixed_.load(); }

private:
    // SDL_mixer reads the samples in place, so the buffer lives beside the chunk.
    struct Converted {
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    // A streamed voice. The cursor is touched only by the audio thread once the voice is listed.
    struct StreamVoice {
        int id = 0;
        bool loop = false;
        int64_t passFrames = 1;
        std::shared_ptr<const engine::AudioStream> stream;
        std::unique_ptr<engine::AudioStreamCursor> cursor;
        std::atomic<float> volume{1};
        std::atomic<bool> released{false}; // Stop was called: fading out, no longer playing
        std::atomic<bool> stopped{false};  // silent for good; the hook renders it no more
        std::atomic<bool> finished{false};
        std::atomic<int64_t> frames{0};
        float applied = -1; // audio thread: the gain the last block ended on
    };
    static constexpr size_t MAX_STREAMS = 4;

    Mix_Chunk* ChunkFor(const engine::AudioClip& clip);
    // The channel the voice still owns, or -1.
    int ChannelOf(int voice) const;
    std::shared_ptr<StreamVoice> StreamOf(int voice) const;
    // Turns a loss reported by SDL into silence, with one log line; true when silent.
    bool Silent() const;
    static void MusicHook(void* self, Uint8* stream, int len);
    static void PostMix(void* self, Uint8* stream, int len);
    static int WatchEvents(void* self, SDL_Event* event);
    void MixStreams(Uint8* stream, int len);

    bool subsystemStarted_ = false;
    mutable bool open_ = false;
    std::atomic<bool> lost_{false};
    std::atomic<bool> paused_{false}; // in the background: the hook renders nothing
    int deviceRate_ = 0;
    Uint16 deviceFormat_ = 0;
    int deviceChannels_ = 0;
    int nextVoice_ = 1;
    // The voice that last started on each channel; 0 = none.
    std::array<int, MIXER_CHANNELS> channelVoice_{};
    std::array<uint64_t, MIXER_CHANNELS> channelStart_{};  // SDL ticks when it started
    std::array<uint64_t, MIXER_CHANNELS> channelLength_{}; // milliseconds of the clip
    std::unordered_map<uint64_t, Converted> chunks_;

    mutable std::mutex streamsMutex_;
    std::vector<std::shared_ptr<StreamVoice>> streams_;
    std::vector<float> mixBuffer_; // audio thread only
    std::atomic<uint64_t> buffersMixed_{0};
};

} // namespace backend
