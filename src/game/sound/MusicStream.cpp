#include "game/sound/MusicStream.hpp"

#include "game/sound/Synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace sound {

namespace {

// Voices that can sound at once; a busy bar needs about twenty.
constexpr size_t MAX_VOICES = 40;
// Filters and pad movement are updated once per this many frames.
constexpr int CONTROL_FRAMES = 32;
// Frames mixed at a time, the size of the bus a block is summed on.
constexpr size_t BLOCK_FRAMES = 256;
// Music is made this many frames ahead of what the device asks for. The sound thread wakes for
// each device buffer (1024 frames) with its caches cold, and making four buffers' worth in one
// go costs about half as much as making each when it is asked for.
constexpr size_t AHEAD_FRAMES = 4096;
static_assert(AHEAD_FRAMES % BLOCK_FRAMES == 0);
// How long the echoes ring on after the last note of a pass that does not loop.
constexpr float ECHO_TAIL_SECONDS = 3.0f;

struct Voice {
    bool active = false;
    Instrument instrument = Instrument::Pad;
    Oscillator a, b;
    Envelope env;
    Filter filter, filter2;
    Glide pitch;
    Noise noise;
    float hz = 0;
    float stepA = 0, stepB = 0; // the oscillators' phase steps, for a pitch that holds
    float gain = 0;             // velocity and instrument level
    float left = 0.7f;          // pan gains
    float right = 0.7f;
    float send = 0; // share that goes to the echo
    float room = 0; // share that goes to the reverb
    int64_t releaseAt = 0;
    int64_t age = 0;
};

// The voices of one block summed per frame, before the echoes and the room are added.
struct Bus {
    std::array<float, BLOCK_FRAMES> left, right, send, room;
};

class MusicCursor final : public engine::AudioStreamCursor {
public:
    MusicCursor(std::shared_ptr<const MusicStream> stream, int sampleRate, bool loop)
        : stream_(std::move(stream)), score_(stream_->score()), sr_(float(sampleRate)), loop_(loop),
          passFrames_(std::max<int64_t>(1, std::llround(score_.length * sampleRate))),
          // Dotted-eighth echoes, the left a little later than the right for width.
          echoL_(score_.beatSeconds * 0.75f, 0.32f, sr_),
          echoR_(score_.beatSeconds * 0.75f + 0.011f, 0.32f, sr_), reverb_(sr_, 0.6f, 0.6f) {
        startedAhead_.reserve(64);
    }

    void Render(std::span<float> out) override {
        skipping_ = false;
        for (size_t done = 0; done < out.size();) {
            if (aheadPos_ == aheadEnd_ && !MakeAhead()) {
                std::fill(out.begin() + ptrdiff_t(done), out.end(), 0.0f);
                return;
            }
            const size_t n = std::min(out.size() - done, aheadEnd_ - aheadPos_);
            std::copy_n(ahead_.begin() + ptrdiff_t(aheadPos_), n, out.begin() + ptrdiff_t(done));
            aheadPos_ += n;
            done += n;
        }
    }

    // Muted: the score's place moves on without a sample being made. What was ringing is
    // dropped, and the notes that fall inside the skipped stretch never start, so the music
    // comes back at the later point with the notes due from there.
    void Skip(size_t frames) override {
        if (frames == 0) return;
        // What was made ahead and not heard is dropped: the score's place is the listener's.
        const auto unheard = int64_t((aheadEnd_ - aheadPos_) / 2);
        aheadPos_ = aheadEnd_ = 0;
        frame_ -= unheard;
        passFrame_ -= unheard;
        // Notes started in the unheard stretch never started for the listener; each voice's
        // noise is seeded by how many started before it.
        for (int64_t start : startedAhead_)
            if (start >= frame_) --voiceCount_;
        startedAhead_.clear();
        if (loop_) passFrame_ = (passFrame_ % passFrames_ + passFrames_) % passFrames_;
        if (!skipping_) {
            for (Voice& v : voices_)
                if (v.active) {
                    v.active = false;
                    lastVoiceEnd_ = passFrame_;
                }
            echoL_.Clear();
            echoR_.Clear();
            reverb_.Clear();
            skipping_ = true;
        }
        frame_ += int64_t(frames);
        passFrame_ += int64_t(frames);
        if (loop_) passFrame_ %= passFrames_;
        // The first note not yet due, as StartDueNotes would have left it.
        const auto& notes = score_.notes;
        next_ = notes.size();
        if (passFrame_ < passFrames_)
            next_ = size_t(std::partition_point(notes.begin(), notes.end(),
                                                [&](const Note& n) {
                                                    return std::llround(n.start * double(sr_)) <
                                                           passFrame_;
                                                }) -
                           notes.begin());
    }

    bool Playing() const override { return aheadPos_ < aheadEnd_ || Sounding(); }

private:
    // Makes the next stretch of music ahead of the listener; false if the music has ended.
    bool MakeAhead() {
        aheadPos_ = aheadEnd_ = 0;
        startedAhead_.clear();
        while (aheadEnd_ < ahead_.size() && Sounding()) {
            RenderBlock(std::span<float>(ahead_.data() + aheadEnd_, 2 * BLOCK_FRAMES));
            aheadEnd_ += 2 * BLOCK_FRAMES;
        }
        return aheadEnd_ > 0;
    }

    // Whether the synthesiser has more to play from the place it has reached: past the end of
    // a single pass, the last notes and then the echoes ring out.
    bool Sounding() const {
        if (loop_ || passFrame_ < passFrames_) return true;
        if (std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }))
            return true;
        return passFrame_ < lastVoiceEnd_ + int64_t(ECHO_TAIL_SECONDS * sr_);
    }

    // One block of the output. The notes due inside it split it into stretches in which the
    // same voices sound; each voice is run through a whole stretch at a time, in the order of
    // their slots, so every frame sums its voices as one voice after another per frame would.
    // Then the echoes and the room, frame by frame.
    void RenderBlock(std::span<float> out) {
        const size_t frames = out.size() / 2;
        Bus bus{};
        for (size_t f = 0; f < frames;) {
            StartDueNotes();
            const size_t n = std::min(frames - f, FramesToNextNote());
            int64_t lastEnd = -1;
            for (Voice& v : voices_)
                if (v.active) lastEnd = std::max(lastEnd, RenderVoice(v, f, n, bus));
            if (lastEnd >= 0) lastVoiceEnd_ = lastEnd;
            frame_ += int64_t(n);
            passFrame_ += int64_t(n);
            f += n;
        }
        for (size_t f = 0; f < frames; ++f) {
            float l = bus.left[f] + 0.5f * echoL_.Process(bus.send[f]);
            float r = bus.right[f] + 0.5f * echoR_.Process(bus.send[f]);
            float roomL = 0, roomR = 0;
            reverb_.Process(bus.room[f], roomL, roomR);
            l += roomL;
            r += roomR;
            out[2 * f] = SoftLimit(l * score_.gain, 0.85f);
            out[2 * f + 1] = SoftLimit(r * score_.gain, 0.85f);
        }
    }

    // Frames from now until a note is due or the pass starts again (at least one).
    size_t FramesToNextNote() const {
        if (passFrame_ >= passFrames_) return BLOCK_FRAMES; // a single pass ringing out
        int64_t due = loop_ ? passFrames_ : INT64_MAX;
        if (next_ < score_.notes.size())
            due = std::min<int64_t>(due, std::llround(score_.notes[next_].start * double(sr_)));
        return size_t(std::clamp<int64_t>(due - passFrame_, 1, int64_t(BLOCK_FRAMES)));
    }

    // Runs one voice through `n` frames from `first`, adding it to the bus. Returns the pass
    // frame at which it fell silent, or -1 if it still sounds.
    int64_t RenderVoice(Voice& voice, size_t first, size_t n, Bus& bus) {
        switch (voice.instrument) {
        case Instrument::Pad:
            return RenderVoiceAs<Instrument::Pad>(voice, first, n, bus);
        case Instrument::Bass:
            return RenderVoiceAs<Instrument::Bass>(voice, first, n, bus);
        case Instrument::Pluck:
            return RenderVoiceAs<Instrument::Pluck>(voice, first, n, bus);
        case Instrument::Lead:
            return RenderVoiceAs<Instrument::Lead>(voice, first, n, bus);
        case Instrument::Bell:
            return RenderVoiceAs<Instrument::Bell>(voice, first, n, bus);
        case Instrument::Kick:
            return RenderVoiceAs<Instrument::Kick>(voice, first, n, bus);
        case Instrument::Snare:
            return RenderVoiceAs<Instrument::Snare>(voice, first, n, bus);
        case Instrument::Hat:
            return RenderVoiceAs<Instrument::Hat>(voice, first, n, bus);
        }
        return -1;
    }

    template <Instrument I>
    int64_t RenderVoiceAs(Voice& voice, size_t first, size_t n, Bus& bus) {
        // A copy the compiler can keep in registers: the bus is floats too.
        Voice v = voice;
        int64_t end = -1;
        for (size_t i = 0; i < n; ++i) {
            const int64_t frame = frame_ + int64_t(i);
            if (frame >= v.releaseAt && !v.env.Released()) v.env.Release();
            const float level = v.env.Next();
            if (v.env.Done()) {
                v.active = false;
                end = passFrame_ + int64_t(i);
                break;
            }
            const float x = Sample<I>(v, frame % CONTROL_FRAMES == 0) * level * v.gain;
            const size_t f = first + i;
            bus.left[f] += x * v.left;
            bus.right[f] += x * v.right;
            bus.send[f] += x * v.send;
            bus.room[f] += x * v.room;
            ++v.age;
        }
        voice = v;
        return end;
    }

    void StartDueNotes() {
        if (passFrame_ >= passFrames_) {
            if (!loop_) return;
            passFrame_ -= passFrames_;
            next_ = 0;
        }
        const auto& notes = score_.notes;
        while (next_ < notes.size() &&
               std::llround(notes[next_].start * double(sr_)) <= passFrame_) {
            StartVoice(notes[next_]);
            ++next_;
        }
    }

    Voice& FreeVoice() {
        for (Voice& v : voices_)
            if (!v.active) return v;
        // All busy: take the quietest, which is nearly always a fading release.
        return *std::min_element(voices_.begin(), voices_.end(),
                                 [](const Voice& a, const Voice& b) {
                                     return a.env.Level() * a.gain < b.env.Level() * b.gain;
                                 });
    }

    void StartVoice(const Note& note) {
        Voice& v = FreeVoice();
        v = Voice{};
        v.active = true;
        v.instrument = note.instrument;
        v.hz = NoteHz(note.midi);
        v.releaseAt = frame_ + std::llround(double(note.length) * double(sr_));
        v.noise = Noise(uint32_t(++voiceCount_ * 2654435761u));
        startedAhead_.push_back(frame_);
        // Pitches spread a little across the stereo field, low to the left.
        const float pan = std::clamp((note.midi - 66.0f) / 40.0f, -0.5f, 0.5f);
        v.left = 0.7f * (1 - pan);
        v.right = 0.7f * (1 + pan);
        Adsr shape;
        switch (note.instrument) {
        case Instrument::Pad:
            shape = {0.35f, 1.2f, 0.7f, 0.9f};
            v.gain = 0.055f;
            v.b.phase = 0.37f;
            v.stepA = Oscillator::StepOf(v.hz * 1.0035f, sr_);
            v.stepB = Oscillator::StepOf(v.hz * 0.9965f, sr_);
            v.filter.SetCutoff(1300, 0.1f, sr_);
            v.send = 0.1f;
            v.room = 0.5f;
            break;
        case Instrument::Bass:
            shape = {0.006f, 0.3f, 0.6f, 0.07f};
            v.gain = 0.095f;
            v.stepA = v.stepB = Oscillator::StepOf(v.hz, sr_);
            v.filter.SetCutoff(520, 0.15f, sr_);
            v.left = v.right = 0.7f;
            break;
        case Instrument::Pluck:
            shape = {0.003f, 0.28f, 0.0f, 0.12f};
            v.gain = 0.25f;
            v.stepA = Oscillator::StepOf(v.hz, sr_);
            v.stepB = Oscillator::StepOf(v.hz * 2, sr_);
            v.filter.SetCutoff(2800, 0.1f, sr_);
            v.send = 0.5f;
            v.room = 0.25f;
            break;
        case Instrument::Lead:
            shape = {0.02f, 0.4f, 0.7f, 0.22f};
            v.gain = 0.18f;
            v.filter.SetCutoff(3000, 0.05f, sr_);
            v.send = 0.45f;
            v.room = 0.4f;
            break;
        case Instrument::Bell:
            shape = {0.002f, 1.1f, 0.0f, 0.6f};
            v.gain = 0.125f;
            v.stepA = Oscillator::StepOf(v.hz, sr_);
            v.stepB = Oscillator::StepOf(v.hz * 2.76f, sr_);
            v.send = 0.6f;
            v.room = 0.6f;
            break;
        case Instrument::Kick:
            shape = {0.002f, 0.32f, 0.0f, 0.1f};
            v.gain = 0.24f;
            v.pitch.Start(140, 46, 0.07f, sr_);
            v.left = v.right = 0.7f;
            v.releaseAt = frame_ + std::llround(0.3 * double(sr_));
            break;
        case Instrument::Snare:
            shape = {0.001f, 0.16f, 0.0f, 0.08f};
            v.gain = 0.3f;
            v.stepA = Oscillator::StepOf(190, sr_);
            v.filter.SetCutoff(1200, 0.1f, sr_);
            v.filter2.SetCutoff(6500, 0.1f, sr_);
            v.left = v.right = 0.7f;
            v.room = 0.3f;
            break;
        case Instrument::Hat:
            shape = {0.001f, 0.045f, 0.0f, 0.03f};
            v.gain = 0.15f;
            v.filter.SetCutoff(7500, 0.1f, sr_);
            v.left = 0.55f;
            v.right = 0.85f;
            break;
        }
        v.gain *= note.velocity;
        v.env.Start(shape, sr_);
    }

    template <Instrument I>
    float Sample(Voice& v, bool control) {
        switch (I) {
        case Instrument::Pad: {
            // Two detuned saws, slowly darkening as the chord holds.
            if (control) {
                const float held = float(v.age) / sr_;
                v.filter.SetCutoff(1500.0f / (1.0f + held * 0.4f), 0.1f, sr_);
            }
            const float x = v.a.Step(Wave::Saw, v.stepA) + v.b.Step(Wave::Saw, v.stepB);
            return v.filter.LowPass(x);
        }
        case Instrument::Bass: {
            const float x =
                0.6f * v.a.Step(Wave::Square, v.stepA) + 0.8f * v.b.Step(Wave::Sine, v.stepB);
            return v.filter.LowPass(x);
        }
        case Instrument::Pluck: {
            const float x =
                v.a.Step(Wave::Saw, v.stepA) * 0.6f + v.b.Step(Wave::Triangle, v.stepB) * 0.4f;
            return v.filter.LowPass(x);
        }
        case Instrument::Lead: {
            // A soft flute-like tone: triangle and sine, with vibrato creeping in.
            const float depth = std::min(1.0f, float(v.age) / (0.4f * sr_)) * 0.004f;
            const float wobble = 1.0f + depth * SinCycle(float(v.age) * 5.2f / sr_);
            const float x = v.a.Next(Wave::Triangle, v.hz * wobble, sr_) * 0.7f +
                            v.b.Next(Wave::Sine, v.hz * 2 * wobble, sr_) * 0.25f;
            return v.filter.LowPass(x);
        }
        case Instrument::Bell:
            return v.a.Step(Wave::Sine, v.stepA) +
                   0.35f * v.b.Step(Wave::Sine, v.stepB) *
                       std::max(0.0f, 1.0f - float(v.age) / (0.3f * sr_));
        case Instrument::Kick:
            return v.a.Next(Wave::Sine, v.pitch.Next(), sr_);
        case Instrument::Snare: {
            const float body =
                v.a.Step(Wave::Sine, v.stepA) * std::max(0.0f, 1.0f - float(v.age) / (0.06f * sr_));
            const float hiss = v.filter2.LowPass(v.filter.HighPass(v.noise.Next()));
            return 0.5f * body + hiss;
        }
        case Instrument::Hat:
            return v.filter.HighPass(v.noise.Next());
        }
        return 0;
    }

    std::shared_ptr<const MusicStream> stream_;
    const Score& score_;
    float sr_;
    bool loop_;
    int64_t passFrames_;
    int64_t frame_ = 0;     // frames rendered since the cursor opened
    int64_t passFrame_ = 0; // frames into the current pass
    size_t next_ = 0;       // next note to start in this pass
    int64_t lastVoiceEnd_ = 0;
    bool skipping_ = false; // skipped since the last render: nothing is ringing
    uint32_t voiceCount_ = 0;
    std::array<Voice, MAX_VOICES> voices_{};
    Echo echoL_, echoR_;
    Reverb reverb_;
    // Interleaved samples made ahead; [aheadPos_, aheadEnd_) is not yet heard.
    std::vector<float> ahead_ = std::vector<float>(2 * AHEAD_FRAMES);
    size_t aheadPos_ = 0;
    size_t aheadEnd_ = 0;
    std::vector<int64_t> startedAhead_; // the frames at which the voices made ahead started
};

} // namespace

MusicStream::MusicStream(Score score) : score_(std::move(score)) {}

std::unique_ptr<engine::AudioStreamCursor> MusicStream::Open(int sampleRate, bool loop) const {
    return std::make_unique<MusicCursor>(shared_from_this(), sampleRate, loop);
}

} // namespace sound
