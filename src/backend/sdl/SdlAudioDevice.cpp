#include "backend/sdl/SdlAudioDevice.hpp"

#include "engine/Log.hpp"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>

namespace backend {

namespace {

constexpr int OUTPUT_RATE = 44100;
constexpr int OUTPUT_CHANNELS = 2;
// The hook renders streams in pieces of at most this many frames.
constexpr size_t STREAM_BLOCK_FRAMES = 1024;
// A stopped effect fades out over this long instead of being cut off.
constexpr int STOP_FADE_MS = 15;

int MixVolume(float volume) {
    return int(std::lround(engine::Clamp01(volume) * float(MIX_MAX_VOLUME)));
}

int16_t AddSaturated(int16_t a, float b) {
    const float sum = float(a) + b * 32767.0f;
    return int16_t(std::lround(std::clamp(sum, -32768.0f, 32767.0f)));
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
    mixBuffer_.resize(STREAM_BLOCK_FRAMES * 2);
    if (deviceFormat_ == AUDIO_S16SYS && deviceChannels_ >= 1) {
        Mix_HookMusic(&SdlAudioDevice::MusicHook, this);
    } else {
        engine::Log("Audio: the device plays an unexpected sample format; music stays silent");
    }
    Mix_SetPostMix(&SdlAudioDevice::PostMix, this);
    SDL_AddEventWatch(&SdlAudioDevice::WatchEvents, this);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (subsystemStarted_) SDL_DelEventWatch(&SdlAudioDevice::WatchEvents, this);
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (auto& [id, converted] : chunks_) {
            if (converted.chunk != nullptr) Mix_FreeChunk(converted.chunk);
        }
        Mix_CloseAudio();
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Available() const {
    return !Silent();
}

bool SdlAudioDevice::Silent() const {
    if (open_ && lost_.load()) {
        // SDL keeps the lost device's thread feeding nowhere; stop every voice so nothing is
        // rendered for it, and answer as a device without sound from now on.
        open_ = false;
        engine::Log("Audio: the sound device was lost, running silent");
        Mix_HaltChannel(-1);
        std::lock_guard lock(streamsMutex_);
        for (auto& s : streams_)
            s->stopped = true;
    }
    return !open_;
}

int SdlAudioDevice::Play(const engine::AudioClip& clip, float volume, bool loop) {
    if (Silent() || !clip) return -1;
    if (clip.stream) {
        auto voice = std::make_shared<StreamVoice>();
        voice->id = nextVoice_++;
        voice->loop = loop;
        voice->passFrames =
            std::max<int64_t>(1, std::llround(clip.stream->Length() * double(deviceRate_)));
        voice->stream = clip.stream;
        voice->cursor = clip.stream->Open(deviceRate_, loop);
        voice->volume = engine::Clamp01(volume);
        std::lock_guard lock(streamsMutex_);
        std::erase_if(streams_, [](const auto& s) { return s->stopped || s->finished; });
        // Released voices still fading count too; the oldest gives way if the list is full.
        if (streams_.size() >= MAX_STREAMS) streams_.erase(streams_.begin());
        streams_.push_back(voice);
        return voice->id;
    }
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
        channelStart_[size_t(channel)] = SDL_GetTicks64();
        channelLength_[size_t(channel)] = uint64_t(std::lround(clip.Length() * 1000.0f));
        return voice;
    }
    return -1;
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
    if (Silent()) return;
    if (auto s = StreamOf(voice)) {
        s->volume = engine::Clamp01(volume);
        return;
    }
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudioDevice::Stop(int voice) {
    if (Silent()) return;
    // The hook fades a released stream out over its next buffer and then drops it.
    if (auto s = StreamOf(voice)) {
        s->released = true;
        return;
    }
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_FadeOutChannel(channel, STOP_FADE_MS);
    channelVoice_[size_t(channel)] = 0;
}

bool SdlAudioDevice::IsPlaying(int voice) const {
    if (auto s = StreamOf(voice)) return !s->released && !s->stopped && !s->finished;
    return ChannelOf(voice) >= 0;
}

double SdlAudioDevice::Position(int voice) const {
    if (auto s = StreamOf(voice)) {
        if (s->released || s->stopped || s->finished) return 0.0;
        const int64_t frames = s->frames.load();
        return double(s->loop ? frames % s->passFrames : frames) / double(deviceRate_);
    }
    const int channel = ChannelOf(voice);
    if (channel < 0) return 0.0;
    const uint64_t elapsed = SDL_GetTicks64() - channelStart_[size_t(channel)];
    const uint64_t length = std::max<uint64_t>(1, channelLength_[size_t(channel)]);
    return double(elapsed % length) / 1000.0;
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (Silent() || paused_ == paused) return;
    paused_ = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

int SdlAudioDevice::ChannelOf(int voice) const {
    if (Silent() || voice <= 0) return -1;
    for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
        if (channelVoice_[size_t(channel)] == voice) {
            return Mix_Playing(channel) != 0 ? channel : -1;
        }
    }
    return -1;
}

std::shared_ptr<SdlAudioDevice::StreamVoice> SdlAudioDevice::StreamOf(int voice) const {
    if (Silent() || voice <= 0) return nullptr;
    std::lock_guard lock(streamsMutex_);
    for (const auto& s : streams_)
        if (s->id == voice && !s->released) return s;
    return nullptr;
}

void SdlAudioDevice::MusicHook(void* self, Uint8* stream, int len) {
    static_cast<SdlAudioDevice*>(self)->MixStreams(stream, len);
}

void SdlAudioDevice::PostMix(void* self, Uint8*, int) {
    ++static_cast<SdlAudioDevice*>(self)->buffersMixed_;
}

int SdlAudioDevice::WatchEvents(void* self, SDL_Event* event) {
    // Called on whichever thread reported the event: only a flag is set here.
    if (event->type == SDL_AUDIODEVICEREMOVED && event->adevice.iscapture == 0)
        static_cast<SdlAudioDevice*>(self)->lost_ = true;
    return 0;
}

// Audio thread. The list is copied under the lock and rendered outside it, so the game's thread
// never waits for a render.
void SdlAudioDevice::MixStreams(Uint8* stream, int len) {
    if (paused_) return;
    std::array<std::shared_ptr<StreamVoice>, MAX_STREAMS> playing;
    size_t count = 0;
    {
        std::lock_guard lock(streamsMutex_);
        for (const auto& s : streams_)
            if (count < playing.size() && !s->stopped && !s->finished) playing[count++] = s;
    }
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t channels = size_t(deviceChannels_);
    const size_t frames = size_t(len) / (sizeof(int16_t) * channels);
    for (size_t v = 0; v < count; ++v) {
        StreamVoice& voice = *playing[v];
        // A muted voice is still rendered: the music keeps its place while silent. The gain
        // glides from where the last buffer ended to the wanted one across this buffer.
        const float target = voice.released ? 0.0f : voice.volume.load();
        const float from = voice.applied < 0 ? target : voice.applied;
        const float step = frames > 0 ? (target - from) / float(frames) : 0.0f;
        for (size_t done = 0; done < frames;) {
            const size_t n = std::min(frames - done, STREAM_BLOCK_FRAMES);
            std::span<float> block(mixBuffer_.data(), n * 2);
            voice.cursor->Render(block);
            if (from > 0 || target > 0) {
                for (size_t f = 0; f < n; ++f) {
                    int16_t* frame = out + (done + f) * channels;
                    const float gain = from + step * float(done + f + 1);
                    const float l = block[2 * f] * gain;
                    const float r = block[2 * f + 1] * gain;
                    if (channels == 1) {
                        frame[0] = AddSaturated(frame[0], 0.5f * (l + r));
                    } else {
                        frame[0] = AddSaturated(frame[0], l);
                        frame[1] = AddSaturated(frame[1], r);
                    }
                }
            }
            done += n;
        }
        voice.applied = target;
        voice.frames += int64_t(frames);
        if (!voice.cursor->Playing()) voice.finished = true;
        if (voice.released) voice.stopped = true;
    }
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
                // The conversion needed room for len_mult times the input; keep only the result.
                converted.bytes.resize(size_t(cvt.len_cvt));
                converted.bytes.shrink_to_fit();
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
