#include "backend/sdl/SdlAudioDevice.hpp"

#include "engine/Log.hpp"

#include <SDL.h>

#include <cassert>
#include <cmath>
#include <cstring>
#include <string>

namespace backend {

namespace {

constexpr int OUTPUT_RATE = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int OUTPUT_CHUNK_FRAMES = 1024;

int MixVolume(float volume) {
    return int(std::lround(engine::Clamp01(volume) * float(MIX_MAX_VOLUME)));
}

} // namespace

SdlAudioDevice::SdlAudioDevice() {
    // The audio subsystem is started here rather than with the window, so a machine without
    // sound still gets a window and runs silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log(std::string("Audio: no sound device (") + SDL_GetError() + "), running silent");
        return;
    }
    subsystemStarted_ = true;
    if (Mix_OpenAudio(OUTPUT_RATE, AUDIO_S16SYS, OUTPUT_CHANNELS, OUTPUT_CHUNK_FRAMES) != 0) {
        engine::Log(std::string("Audio: no sound device (") + Mix_GetError() + "), running silent");
        return;
    }
    // The device may have settled on another rate or channel count; clips are converted to
    // whatever it really plays.
    Mix_QuerySpec(&deviceRate_, &deviceFormat_, &deviceChannels_);
    Mix_AllocateChannels(MIXER_CHANNELS);
    open_ = true;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [id, converted] : chunks_) {
            if (converted.chunk != nullptr) Mix_FreeChunk(converted.chunk);
        }
        Mix_CloseAudio();
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::Play(const engine::AudioClip& clip, float volume, bool loop) {
    if (!open_ || !clip) return -1;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return -1;

    // Choosing the idle channel here lets its volume be set before the first sample mixes;
    // setting it after Mix_PlayChannel(-1) could let one buffer out at the old volume.
    for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
        if (Mix_Playing(channel) != 0) continue;
        Mix_Volume(channel, MixVolume(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) return -1;
        const int voice = nextVoice_++;
        channelVoice_[size_t(channel)] = voice;
        return voice;
    }
    return -1;
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudioDevice::Stop(int voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoice_[size_t(channel)] = 0;
}

bool SdlAudioDevice::IsPlaying(int voice) const {
    return ChannelOf(voice) >= 0;
}

int SdlAudioDevice::ChannelOf(int voice) const {
    if (!open_ || voice <= 0) return -1;
    for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
        if (channelVoice_[size_t(channel)] == voice) {
            return Mix_Playing(channel) != 0 ? channel : -1;
        }
    }
    return -1;
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const engine::AudioClip& clip) {
    assert(clip.id != 0 && "AudioClip has no id: build it with AudioClip::Make");
    if (auto found = chunks_.find(clip.id); found != chunks_.end()) return found->second.chunk;

    const engine::PcmData& pcm = *clip.pcm;
    assert((pcm.channels == 1 || pcm.channels == 2) && pcm.sampleRate > 0 &&
           "AudioClip PCM must be mono or stereo with a positive sample rate");
    const size_t sourceBytes = pcm.samples.size() * sizeof(int16_t);

    Converted converted;
    SDL_AudioCVT cvt;
    const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(pcm.channels), pcm.sampleRate,
                                         deviceFormat_, Uint8(deviceChannels_), deviceRate_);
    if (needed < 0) {
        engine::Log("Audio: cannot convert clip \"" + engine::EscapeForLog(clip.name) + "\" (" +
                    SDL_GetError() + "), it stays silent");
    } else {
        cvt.len = int(sourceBytes);
        converted.bytes.resize(sourceBytes * size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
        std::memcpy(converted.bytes.data(), pcm.samples.data(), sourceBytes);
        if (needed > 0) {
            cvt.buf = converted.bytes.data();
            if (SDL_ConvertAudio(&cvt) != 0) {
                engine::Log("Audio: cannot convert clip \"" + engine::EscapeForLog(clip.name) +
                            "\" (" + SDL_GetError() + "), it stays silent");
                converted.bytes.clear();
            } else {
                converted.bytes.resize(size_t(cvt.len_cvt));
            }
        } else {
            converted.bytes.resize(sourceBytes);
        }
    }
    if (!converted.bytes.empty()) {
        converted.chunk = Mix_QuickLoad_RAW(converted.bytes.data(), Uint32(converted.bytes.size()));
    }
    // A clip that failed stays in the table as silent, so it is reported only once.
    Mix_Chunk* chunk = converted.chunk;
    chunks_.emplace(clip.id, std::move(converted));
    return chunk;
}

} // namespace backend
