#pragma once
// Plays the engine's voices on SDL's audio device through the game's own mixer (AudioMixer):
// SDL's audio thread asks for each buffer and the mixer fills it from the clips' own samples
// and the music's cursors. The device can open on a thread of its own, so finding it (sound
// servers, sound card configuration) never holds up the first frame. Without a sound device,
// or once the device is lost, it stays silent.

#include "engine/AudioMixer.hpp"
#include "engine/Platform.hpp"

#include <SDL_audio.h>
#include <SDL_thread.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

union SDL_Event;

namespace backend {

class SdlAudioDevice final : public engine::AudioDevice {
public:
    static constexpr int VOICES = engine::AudioMixer::VOICES;
    static constexpr int OUTPUT_RATE = 44100;
    // Frames per device buffer: also the longest wait between a call and its first sample.
    static constexpr int OUTPUT_CHUNK_FRAMES = 1024;

    enum class Opening {
        Now,          // the constructor opens the device
        InBackground, // a thread opens it; voices asked for meanwhile wait (see Play)
        // No device at all: the caller asks for every buffer with Pull, as SDL's audio thread
        // would, so time is the number of buffers mixed (tests that must not hang on a clock).
        ByCaller,
    };

    // Starts SDL's audio and opens the default device. On failure logs one line (on the main
    // thread: at the next call or frame after a background opening) and every call afterwards
    // does nothing (Play returns -1, IsPlaying false).
    explicit SdlAudioDevice(Opening opening = Opening::Now);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // False when running silent; true while a background opening is still under way.
    bool Available() const;
    // Waits until a background opening has succeeded or failed.
    void FinishOpening();

    // Starts the clip; -1 when silent, the clip is empty or every voice is busy. While the
    // device is still opening, loops and streams wait for it and start with it, and a one-shot
    // effect is dropped (-1): it would sound late. volume is clamped to 0..1.
    int Play(const engine::AudioClip& clip, float volume, bool loop) override;
    // Ids of finished or stopped voices are ignored.
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    double Position(int voice) const override;
    void SetPaused(bool paused) override;

    // Opening::ByCaller only: mixes the next buffer (interleaved stereo, OUTPUT_RATE) through
    // the callback SDL's audio thread calls.
    void Pull(std::span<int16_t> out);

    // Device buffers mixed so far (for measuring latency).
    uint64_t BuffersMixed() const { return mixer_.BuffersMixed(); }

private:
    enum class State { Opening, Open, Failed };

    // Either thread: starts SDL's audio and opens the device, then publishes the state.
    void Open();
    // Main thread: turns a failed opening or a loss reported by SDL into silence, with one log
    // line; true when silent.
    bool Silent() const;
    bool StillOpening() const { return state_.load() == State::Opening; }
    static int SDLCALL OpenInBackground(void* self);
    static void SDLCALL FillBuffer(void* self, Uint8* stream, int len);
    static int SDLCALL WatchEvents(void* self, SDL_Event* event);

    mutable engine::AudioMixer mixer_;
    std::atomic<State> state_{State::Opening};
    std::string failure_; // written before state_ turns Failed
    bool subsystemStarted_ = false;
    bool watching_ = false;
    SDL_AudioDeviceID device_ = 0;
    mutable bool silent_ = false; // main thread: the silence has been announced
    std::atomic<bool> lost_{false};
    SDL_Thread* opener_ = nullptr;
    // Lets a line posted to the main thread by the opener know the device still exists.
    std::shared_ptr<SdlAudioDevice*> alive_;
};

} // namespace backend
