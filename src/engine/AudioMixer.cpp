#include "engine/AudioMixer.hpp"

#include "engine/Math.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

constexpr uint64_t ONE = uint64_t(1) << 32;
// Streams are rendered in pieces of at most this many frames.
constexpr size_t STREAM_BLOCK_FRAMES = 1024;
// Samples are summed in 16-bit units: a clip's own values, a stream's -1..1 scaled to these.
constexpr float STREAM_SCALE = 32767.0f;

} // namespace

AudioMixer::AudioMixer(int outputRate) : outputRate_(outputRate) {
    assert(outputRate > 0 && "AudioMixer needs the output's sample rate");
}

int AudioMixer::Play(const AudioClip& clip, float volume, bool loop) {
    if (!clip) return -1;
    if (clip.stream) return PlayStream(clip, volume, loop);
    std::shared_ptr<const PcmData> pcm = clip.source ? clip.source->Ready() : clip.pcm;
    std::shared_ptr<const PcmSource> waiting;
    if (!pcm && clip.source) {
        clip.source->Prepare();
        waiting = clip.source;
    } else if (!pcm || pcm->samples.empty()) {
        return -1;
    }

    // The clips finished voices held are let go here, on the game's thread, not in Mix (and all
    // of them, so a clip its owner has let go of is freed at the next sound).
    std::array<std::shared_ptr<const PcmData>, VOICES> dropped;
    std::array<std::shared_ptr<const PcmSource>, VOICES> droppedSources;
    std::lock_guard lock(voicesMutex_);
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].ended) {
            dropped[i] = std::move(voices_[i].pcm);
            droppedSources[i] = std::move(voices_[i].waiting);
        }
    for (PcmVoice& v : voices_) {
        if (v.id != 0 && !v.ended) continue;
        v = PcmVoice{};
        v.id = nextVoice_++;
        v.loop = loop;
        v.volume = Clamp01(volume);
        v.waiting = std::move(waiting);
        if (pcm) Begin(v, std::move(pcm));
        return v.id;
    }
    return -1;
}

int AudioMixer::PlayStream(const AudioClip& clip, float volume, bool loop) {
    auto voice = std::make_shared<StreamVoice>();
    {
        std::lock_guard lock(voicesMutex_);
        voice->id = nextVoice_++;
    }
    voice->loop = loop;
    voice->passFrames =
        std::max<int64_t>(1, std::llround(clip.stream->Length() * double(outputRate_)));
    voice->stream = clip.stream;
    voice->volume = Clamp01(volume);
    std::lock_guard lock(streamsMutex_);
    std::erase_if(streams_, [](const auto& s) { return s->stopped || s->finished; });
    // Released voices still fading count too; the oldest gives way if the list is full.
    if (streams_.size() >= STREAMS) streams_.erase(streams_.begin());
    streams_.push_back(voice);
    return voice->id;
}

AudioMixer::PcmVoice* AudioMixer::Live(int voice) {
    if (voice <= 0) return nullptr;
    for (PcmVoice& v : voices_)
        if (v.id == voice) return v.released || v.ended ? nullptr : &v;
    return nullptr;
}

const AudioMixer::PcmVoice* AudioMixer::Live(int voice) const {
    return const_cast<AudioMixer*>(this)->Live(voice);
}

std::shared_ptr<AudioMixer::StreamVoice> AudioMixer::StreamOf(int voice) const {
    if (voice <= 0) return nullptr;
    std::lock_guard lock(streamsMutex_);
    for (const auto& s : streams_)
        if (s->id == voice && !s->released) return s;
    return nullptr;
}

void AudioMixer::SetVolume(int voice, float volume) {
    if (auto s = StreamOf(voice)) {
        s->volume = Clamp01(volume);
        return;
    }
    std::lock_guard lock(voicesMutex_);
    if (PcmVoice* v = Live(voice)) v->volume = Clamp01(volume);
}

void AudioMixer::Stop(int voice) {
    // Mix fades a released stream out over its next buffer and then drops it.
    if (auto s = StreamOf(voice)) {
        s->released = true;
        return;
    }
    std::lock_guard lock(voicesMutex_);
    PcmVoice* v = Live(voice);
    if (v == nullptr) return;
    v->released = true;
    // Never mixed yet: nothing was heard, so nothing needs to fade.
    if (v->applied <= 0) {
        v->ended = true;
        return;
    }
    const double fadeFrames = std::max(1.0, STOP_FADE_SECONDS * double(outputRate_));
    v->fadeGain = v->applied;
    v->fadeStep = float(double(v->applied) / fadeFrames);
}

void AudioMixer::StopAll() {
    // Nothing will play again: the clips and the music's cursors are let go at once.
    std::array<std::shared_ptr<const PcmData>, VOICES> clips;
    {
        std::lock_guard lock(voicesMutex_);
        for (size_t i = 0; i < voices_.size(); ++i) {
            PcmVoice& v = voices_[i];
            if (v.id != 0) v.released = v.ended = true;
            clips[i] = std::move(v.pcm);
        }
    }
    std::vector<std::shared_ptr<StreamVoice>> streams;
    std::lock_guard lock(streamsMutex_);
    for (auto& s : streams_)
        s->released = s->stopped = true;
    streams.swap(streams_);
}

bool AudioMixer::IsPlaying(int voice) const {
    if (auto s = StreamOf(voice)) return !s->stopped && !s->finished;
    std::lock_guard lock(voicesMutex_);
    return Live(voice) != nullptr;
}

double AudioMixer::Position(int voice) const {
    if (auto s = StreamOf(voice)) {
        if (s->stopped || s->finished) return 0.0;
        const int64_t frames = s->frames.load();
        return double(s->loop ? frames % s->passFrames : frames) / double(outputRate_);
    }
    std::lock_guard lock(voicesMutex_);
    const PcmVoice* v = Live(voice);
    if (v == nullptr || !v->pcm) return 0.0;
    return double(v->pos) / double(ONE) / double(v->pcm->sampleRate);
}

void AudioMixer::Mix(std::span<int16_t> out) {
    const size_t frames = out.size() / 2;
    ++buffersMixed_;
    if (paused_) {
        std::fill(out.begin(), out.end(), int16_t(0));
        return;
    }
    // The working buffers are made by the first Mix (a buffer as large as the device's, kept
    // from then on), so a mixer without a device holds none.
    acc_.assign(frames * 2, 0.0f);
    if (block_.empty()) block_.resize(STREAM_BLOCK_FRAMES * 2);
    {
        std::lock_guard lock(voicesMutex_);
        for (PcmVoice& v : voices_)
            if (v.id != 0 && !v.ended && Started(v, frames)) MixVoice(v, acc_.data(), frames);
    }
    MixStreams(acc_.data(), frames);
    for (size_t i = 0; i < frames * 2; ++i)
        out[i] = int16_t(std::clamp(std::lrint(acc_[i]), -32768L, 32767L));
    if (out.size() % 2 != 0) out.back() = 0;
}

void AudioMixer::Begin(PcmVoice& v, std::shared_ptr<const PcmData> pcm) const {
    assert((pcm->channels == 1 || pcm->channels == 2) && pcm->sampleRate > 0 &&
           "AudioClip PCM must be mono or stereo with a positive sample rate");
    v.pcm = std::move(pcm);
    v.step = (uint64_t(v.pcm->sampleRate) << 32) / uint64_t(outputRate_);
}

// Under voicesMutex_, on the audio thread. The source stays with the voice until its slot is
// used again, so nothing is let go here.
bool AudioMixer::Started(PcmVoice& v, size_t frames) const {
    if (v.pcm) return true;
    std::shared_ptr<const PcmData> made = v.waiting ? v.waiting->Ready() : nullptr;
    if (!made || made->samples.empty()) {
        v.waited += int(frames);
        if (!made && double(v.waited) < LONGEST_WAIT_SECONDS * double(outputRate_)) return false;
        v.ended = true;
        return false;
    }
    Begin(v, std::move(made));
    return true;
}

// Under voicesMutex_, on the audio thread.
void AudioMixer::MixVoice(PcmVoice& v, float* acc, size_t frames) const {
    const PcmData& pcm = *v.pcm;
    const size_t channels = size_t(pcm.channels);
    const uint64_t length = pcm.samples.size() / channels;
    const uint64_t end = length << 32;
    const int16_t* s = pcm.samples.data();

    // The gain glides from where the last buffer ended to the wanted one across this buffer, so
    // a volume change never steps; a released voice falls to silence over the stop fade.
    float from, slope;
    size_t count = frames;
    if (v.released) {
        from = v.fadeGain;
        slope = -v.fadeStep;
        count = std::min<size_t>(frames, size_t(std::ceil(v.fadeGain / v.fadeStep)));
    } else {
        from = v.applied < 0 ? v.volume : v.applied;
        slope = frames > 0 ? (v.volume - from) / float(frames) : 0.0f;
        v.applied = v.volume;
    }

    // Silent all through (muted): the voice keeps its place without being mixed.
    if (!v.released && from <= 0 && v.volume <= 0) {
        const uint64_t moved = v.pos + v.step * frames;
        if (moved < end)
            v.pos = moved;
        else if (v.loop)
            v.pos = moved % end;
        else
            v.ended = true;
        return;
    }

    const bool direct = v.step == ONE;
    for (size_t f = 0; f < count; ++f) {
        const size_t i = size_t(v.pos >> 32);
        float l, r;
        if (direct) {
            l = float(s[i * channels]);
            r = float(s[i * channels + channels - 1]);
        } else {
            // Linear interpolation towards the next frame (the first again in a loop).
            const size_t j = i + 1 < length ? i + 1 : (v.loop ? 0 : i);
            const float t = float(v.pos & (ONE - 1)) * (1.0f / float(ONE));
            const float l0 = float(s[i * channels]), l1 = float(s[j * channels]);
            const float r0 = float(s[i * channels + channels - 1]);
            const float r1 = float(s[j * channels + channels - 1]);
            l = l0 + (l1 - l0) * t;
            r = r0 + (r1 - r0) * t;
        }
        const float gain = std::max(from + slope * float(f + 1), 0.0f);
        acc[2 * f] += l * gain;
        acc[2 * f + 1] += r * gain;
        v.pos += v.step;
        if (v.pos >= end) {
            if (!v.loop) {
                v.ended = true;
                return;
            }
            v.pos %= end;
        }
    }
    if (v.released) {
        v.fadeGain = std::max(from + slope * float(count), 0.0f);
        if (v.fadeGain <= 0 || count < frames) v.ended = true;
    }
}

// Audio thread. The list is copied under the lock and rendered outside it, so the game's thread
// never waits for a render.
void AudioMixer::MixStreams(float* acc, size_t frames) {
    std::array<std::shared_ptr<StreamVoice>, STREAMS> playing;
    size_t count = 0;
    {
        std::lock_guard lock(streamsMutex_);
        for (const auto& s : streams_)
            if (count < playing.size() && !s->stopped && !s->finished) playing[count++] = s;
    }
    for (size_t n = 0; n < count; ++n) {
        StreamVoice& voice = *playing[n];
        // Opened with its first buffer: music asked for before a device exists (one still opening,
        // or none at all) costs nothing until it is really heard.
        if (!voice.cursor) voice.cursor = voice.stream->Open(outputRate_, voice.loop);
        // As for PCM voices, the gain glides across the buffer, so unmuting fades the voice in.
        const float target = voice.released ? 0.0f : voice.volume.load();
        const float from = voice.applied < 0 ? target : voice.applied;
        const float step = frames > 0 ? (target - from) / float(frames) : 0.0f;
        // Silent all through: the voice keeps its place without being rendered.
        const bool audible = from > 0 || target > 0;
        if (!audible) voice.cursor->Skip(frames);
        for (size_t done = 0; audible && done < frames;) {
            const size_t piece = std::min(frames - done, STREAM_BLOCK_FRAMES);
            std::span<float> block(block_.data(), piece * 2);
            voice.cursor->Render(block);
            for (size_t f = 0; f < piece; ++f) {
                const float gain = (from + step * float(done + f + 1)) * STREAM_SCALE;
                acc[2 * (done + f)] += block[2 * f] * gain;
                acc[2 * (done + f) + 1] += block[2 * f + 1] * gain;
            }
            done += piece;
        }
        voice.applied = target;
        voice.frames += int64_t(frames);
        if (!voice.cursor->Playing()) voice.finished = true;
        if (voice.released) voice.stopped = true;
    }
}

} // namespace engine
