#pragma once
// Sound data and the component that plays it.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// 16-bit signed PCM, interleaved when stereo. The game synthesises its clips.
struct PcmData {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;
};

// One pass through a streamed sound, rendered as it plays. A cursor belongs to one voice and is
// used from one thread at a time (the mixer's).
class AudioStreamCursor {
public:
    virtual ~AudioStreamCursor() = default;
    // Writes the next out.size() / 2 stereo frames, -1..1, interleaved left, right.
    virtual void Render(std::span<float> out) = 0;
    // False once a voice that does not loop has played to its end (it then renders silence).
    virtual bool Playing() const = 0;
    // Moves on `frames` stereo frames without anyone listening (a muted voice keeps its place).
    // Cursors that can jump ahead cheaply override it; by default the frames are rendered and
    // thrown away.
    virtual void Skip(size_t frames) {
        float scratch[512];
        while (frames > 0) {
            const size_t n = std::min<size_t>(frames, 256);
            Render(std::span<float>(scratch, n * 2));
            frames -= n;
        }
    }
};

// A sound made while it plays instead of stored as samples, such as a music loop: it costs no
// memory for its length, and a looping cursor runs straight on from the end to the start.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Length of one pass in seconds.
    virtual double Length() const = 0;
    // A cursor at the start, rendering at sampleRate frames per second.
    virtual std::unique_ptr<AudioStreamCursor> Open(int sampleRate, bool loop) const = 0;
};

// Samples made when first needed rather than up front: a clip can be handed out before its
// samples exist and costs no memory until someone asks for them. Safe from any thread.
class PcmSource {
public:
    virtual ~PcmSource() = default;
    // The samples if they are made, else null; never waits.
    virtual std::shared_ptr<const PcmData> Ready() const = 0;
    // The samples: made on this thread now if nobody has started them, else waited for.
    virtual std::shared_ptr<const PcmData> Wait() const = 0;
    // Has them made soon on another thread; returns at once.
    virtual void Prepare() const = 0;
    // Lets go of them until they are needed again; voices playing them keep them till they end.
    virtual void Release() const = 0;
};

struct AudioClip {
    std::shared_ptr<const PcmData> pcm;
    std::shared_ptr<const AudioStream> stream; // set instead of pcm for streamed clips
    std::shared_ptr<const PcmSource> source;   // set instead of pcm for clips made on first need
    uint64_t id = 0;                           // unique per clip; backends key their caches on it
    std::string name;

    explicit operator bool() const { return stream || source || (pcm && !pcm->samples.empty()); }
    // The PCM samples (null for a streamed clip); a clip made on first need is made now.
    std::shared_ptr<const PcmData> Samples() const {
        if (source) return source->Wait();
        return pcm;
    }
    float Length() const {
        if (stream) return float(stream->Length());
        const std::shared_ptr<const PcmData> data = Samples();
        return data && data->channels > 0 && data->sampleRate > 0
                   ? float(data->samples.size()) / float(data->channels) / float(data->sampleRate)
                   : 0.0f;
    }
    bool operator==(const AudioClip& other) const { return id == other.id; }

    static AudioClip Make(std::string clipName, PcmData data) {
        AudioClip c = Named(std::move(clipName));
        c.pcm = std::make_shared<const PcmData>(std::move(data));
        return c;
    }
    static AudioClip Streamed(std::string clipName, std::shared_ptr<const AudioStream> from) {
        AudioClip c = Named(std::move(clipName));
        c.stream = std::move(from);
        return c;
    }
    static AudioClip MadeOnNeed(std::string clipName, std::shared_ptr<const PcmSource> from) {
        AudioClip c = Named(std::move(clipName));
        c.source = std::move(from);
        return c;
    }

private:
    // An empty clip with its name and an id no other clip has.
    static AudioClip Named(std::string clipName) {
        static constinit std::atomic<uint64_t> counter{0};
        AudioClip c;
        c.id = ++counter;
        c.name = std::move(clipName);
        return c;
    }
};

} // namespace engine
