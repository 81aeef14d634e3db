#include "backend/sdl/SdlAudioDevice.hpp"

#include "engine/Log.hpp"
#include "engine/MainThread.hpp"

#include <SDL.h>

#include <cassert>
#include <span>

namespace backend {

SdlAudioDevice::SdlAudioDevice(Opening opening) : mixer_(OUTPUT_RATE) {
    if (opening == Opening::ByCaller) {
        state_ = State::Open;
        return;
    }
    if (opening == Opening::Now) {
        Open();
        Silent();
        return;
    }
    alive_ = std::make_shared<SdlAudioDevice*>(this);
    // An SDL thread rather than a std::thread: SDL frees what it kept for the thread (its error
    // text) when one of its own threads ends.
    opener_ = SDL_CreateThread(&SdlAudioDevice::OpenInBackground, "GfAudioOpen", this);
    if (opener_ == nullptr) Open(); // no thread to be had: open here, as before
    Silent();
}

int SdlAudioDevice::OpenInBackground(void* self) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->Open();
    // Lines are written on the main thread; a game that plays nothing more still says once that
    // it runs silent.
    if (device->state_.load() == State::Failed) {
        engine::MainThread::Post([alive = std::weak_ptr<SdlAudioDevice*>(device->alive_)] {
            if (auto d = alive.lock()) (*d)->Silent();
        });
    }
    return 0;
}

SdlAudioDevice::~SdlAudioDevice() {
    FinishOpening();
    if (watching_) SDL_DelEventWatch(&SdlAudioDevice::WatchEvents, this);
    // Closing waits for a buffer being mixed, so the mixer outlives every call into it.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Open() {
    // The audio subsystem is started here rather than with the window, so a machine without
    // sound still gets a window and runs silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure_ = SDL_GetError();
        state_ = State::Failed;
        return;
    }
    subsystemStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = OUTPUT_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = Uint16(OUTPUT_CHUNK_FRAMES);
    want.callback = &SdlAudioDevice::FillBuffer;
    want.userdata = this;
    // No changes allowed: the mixer always makes 44.1 kHz 16-bit stereo, and SDL converts only
    // when the hardware plays something else.
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        failure_ = SDL_GetError();
        // Silent for good: SDL's audio is let go at once, with the thread it keeps watching for
        // sound cards and what it read of their configuration.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        state_ = State::Failed;
        return;
    }
    SDL_AddEventWatch(&SdlAudioDevice::WatchEvents, this);
    watching_ = true;
    state_ = State::Open;
    // Devices open paused; voices asked for while it opened start with the first buffer.
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioDevice::FinishOpening() {
    if (opener_ == nullptr) return;
    SDL_WaitThread(opener_, nullptr);
    opener_ = nullptr;
}

bool SdlAudioDevice::Available() const {
    return !Silent();
}

bool SdlAudioDevice::Silent() const {
    const State state = state_.load();
    if (state == State::Opening) return false;
    if (!silent_ && (state == State::Failed || lost_.load())) {
        silent_ = true;
        if (state == State::Failed) {
            engine::Log("Audio: no sound device (" + failure_ + "), running silent");
        } else {
            // SDL keeps the lost device's thread going; it is held still, nothing is mixed for
            // it, and every call answers as a device without sound from now on.
            engine::Log("Audio: the sound device was lost, running silent");
            SDL_PauseAudioDevice(device_, 1);
        }
        mixer_.StopAll();
    }
    return silent_;
}

int SdlAudioDevice::Play(const engine::AudioClip& clip, float volume, bool loop) {
    if (Silent() || !clip) return -1;
    if (StillOpening() && !loop && !clip.stream) return -1;
    return mixer_.Play(clip, volume, loop);
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
    if (!Silent()) mixer_.SetVolume(voice, volume);
}

void SdlAudioDevice::Stop(int voice) {
    if (!Silent()) mixer_.Stop(voice);
}

bool SdlAudioDevice::IsPlaying(int voice) const {
    return !Silent() && mixer_.IsPlaying(voice);
}

double SdlAudioDevice::Position(int voice) const {
    return Silent() ? 0.0 : mixer_.Position(voice);
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (!Silent()) mixer_.SetPaused(paused);
}

void SdlAudioDevice::Pull(std::span<int16_t> out) {
    assert(device_ == 0 && state_.load() == State::Open &&
           "Pull is for a device made with Opening::ByCaller; SDL feeds an opened one");
    FillBuffer(this, reinterpret_cast<Uint8*>(out.data()), int(out.size_bytes()));
}

void SdlAudioDevice::FillBuffer(void* self, Uint8* stream, int len) {
    auto* samples = reinterpret_cast<int16_t*>(stream);
    static_cast<SdlAudioDevice*>(self)->mixer_.Mix(
        std::span<int16_t>(samples, size_t(len) / sizeof(int16_t)));
}

int SdlAudioDevice::WatchEvents(void* self, SDL_Event* event) {
    // Called on whichever thread reported the event: only a flag is set here.
    if (event->type == SDL_AUDIODEVICEREMOVED && event->adevice.iscapture == 0)
        static_cast<SdlAudioDevice*>(self)->lost_ = true;
    return 0;
}

} // namespace backend
