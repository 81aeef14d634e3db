#pragma once
// The game's own mixer: each voice is mixed straight from its clip's samples (resampled on the
// fly, linearly, when the clip's rate is not the output's) or rendered by its stream's cursor,
// into 16-bit stereo. The game's thread starts, changes and stops voices; the audio thread calls
// Mix. A volume change glides over one buffer and a stopped voice fades out, so neither clicks;
// the sum saturates instead of wrapping. No platform code: a backend hands it the device buffer.

#include "engine/Audio.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace engine {

class AudioMixer {
public:
    // PCM voices sounding at once; one more is refused until one ends.
    static constexpr int VOICES = 32;
    // Streamed voices (the music) at once; the oldest gives way to a new one.
    static constexpr size_t STREAMS = 4;
    // A stopped voice fades out over this long instead of being cut off.
    static constexpr double STOP_FADE_SECONDS = 0.015;
    // A voice whose samples are not made within this long is dropped: later would be wrong.
    static constexpr double LONGEST_WAIT_SECONDS = 0.5;

    explicit AudioMixer(int outputRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int OutputRate() const { return outputRate_; }

    // Starts the clip from its beginning; returns the voice id, or -1 when the clip is empty or
    // every voice is busy. volume is clamped to 0..1. A clip made on first need whose samples
    // are not made yet has them made on another thread, and its voice starts in the first
    // buffer after they are (a few milliseconds late, and the caller never waits).
    int Play(const AudioClip& clip, float volume, bool loop);
    // Ids of finished or stopped voices are ignored by these.
    void SetVolume(int voice, float volume);
    // Fades the voice out; from now on it no longer counts as playing.
    void Stop(int voice);
    // Silences every voice at once, without a fade (the device has gone).
    void StopAll();
    bool IsPlaying(int voice) const;
    // Seconds into the voice's clip (within the current pass of a loop); 0 when not playing.
    double Position(int voice) const;
    // While paused Mix writes silence and no voice moves on.
    void SetPaused(bool paused) { paused_ = paused; }

    // Audio thread: writes the next out.size() / 2 stereo frames, interleaved left, right.
    void Mix(std::span<int16_t> out);
    // Buffers mixed so far (for measuring latency).
    uint64_t BuffersMixed() const { return buffersMixed_.load(); }

private:
    struct PcmVoice {
        int id = 0; // 0: never used
        std::shared_ptr<const PcmData> pcm;
        std::shared_ptr<const PcmSource> waiting; // pcm still being made: starts once it is
        int waited = 0;                           // frames mixed while waiting
        bool loop = false;
        bool released = false; // Stop was called: fading out, no longer playing
        bool ended = false;    // silent for good: the slot is free
        uint64_t pos = 0;      // source frames, 32.32 fixed point
        uint64_t step = 0;     // source frames per output frame, 32.32
        float volume = 1;      // wanted
        float applied = -1;    // the gain the last buffer ended on; -1 before the first
        float fadeGain = 0;    // released: the gain now, falling by fadeStep a frame
        float fadeStep = 0;
    };
    // A streamed voice. The cursor is made and touched only by the audio thread, in Mix.
    struct StreamVoice {
        int id = 0;
        bool loop = false;
        int64_t passFrames = 1;
        std::shared_ptr<const AudioStream> stream;
        std::unique_ptr<AudioStreamCursor> cursor;
        std::atomic<float> volume{1};
        std::atomic<bool> released{false}; // Stop was called: fading out, no longer playing
        std::atomic<bool> stopped{false};  // silent for good; Mix renders it no more
        std::atomic<bool> finished{false};
        std::atomic<int64_t> frames{0};
        float applied = -1; // audio thread: the gain the last buffer ended on
    };

    int PlayStream(const AudioClip& clip, float volume, bool loop);
    PcmVoice* Live(int voice);
    const PcmVoice* Live(int voice) const;
    std::shared_ptr<StreamVoice> StreamOf(int voice) const;
    void Begin(PcmVoice& v, std::shared_ptr<const PcmData> pcm) const;
    bool Started(PcmVoice& v, size_t frames) const;
    void MixVoice(PcmVoice& v, float* acc, size_t frames) const;
    void MixStreams(float* acc, size_t frames);

    const int outputRate_;
    std::atomic<bool> paused_{false};
    std::atomic<uint64_t> buffersMixed_{0};

    mutable std::mutex voicesMutex_; // the PCM voices and the next id
    std::array<PcmVoice, VOICES> voices_;
    int nextVoice_ = 1;

    mutable std::mutex streamsMutex_;
    std::vector<std::shared_ptr<StreamVoice>> streams_;

    // Audio thread only.
    std::vector<float> acc_;
    std::vector<float> block_;
};

} // namespace engine
