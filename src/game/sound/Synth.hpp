#pragma once
// The building blocks every sound of the game is made from: oscillators (sine, band-limited saw
// and square, triangle), noise, envelopes, pitch glides, a state-variable filter and an echo.
// Each block is a small value type stepped one sample at a time; nothing here allocates per
// sample, and the same inputs always give the same samples.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace sound {

inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float TWO_PI = 2 * PI;

// sin(2 pi phase) for any phase, to about 0.1 % of full scale; cheaper than std::sin.
inline float SinCycle(float phase) {
    float p = phase - std::floor(phase); // 0..1
    // A triangle through 0 at 0 and 1/2, +1 at 1/4 and -1 at 3/4 ...
    const float t = p < 0.25f ? 4 * p : (p < 0.75f ? 2 - 4 * p : 4 * p - 4);
    // ... bent into sin(pi/2 t) by its series, which is within 0.0002 on -1..1.
    const float t2 = t * t;
    return t * (1.5707963f + t2 * (-0.6459641f + t2 * (0.0796926f + t2 * -0.0046818f)));
}

// The correction that removes the aliasing of a step in a saw or square (polynomial BLEP).
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

enum class Wave { Sine, Saw, Square, Triangle };

// A phase accumulator; frequency may change every sample.
struct Oscillator {
    float phase = 0; // 0..1

    // The phase step of a frequency, kept below half a cycle per sample.
    static float StepOf(float freq, float sampleRate) {
        const float dt = freq / sampleRate;
        return dt < 0.49f ? dt : 0.49f;
    }

    float Next(Wave wave, float freq, float sampleRate) {
        return Step(wave, StepOf(freq, sampleRate));
    }

    // One sample at a phase step worked out beforehand, for a pitch that holds.
    float Step(Wave wave, float dt) {
        float out = 0;
        switch (wave) {
        case Wave::Sine:
            out = SinCycle(phase);
            break;
        case Wave::Saw:
            out = 2 * phase - 1 - PolyBlep(phase, dt);
            break;
        case Wave::Square: {
            float half = phase + 0.5f;
            half -= std::floor(half);
            out = (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(half, dt);
            break;
        }
        case Wave::Triangle:
            out = phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
            break;
        }
        phase += dt;
        if (phase >= 1) phase -= 1;
        return out;
    }
};

// White noise from a 32-bit xorshift: a fixed seed gives the same noise on every run.
struct Noise {
    uint32_t state = 0x9E3779B9u;

    Noise() = default;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    uint32_t NextBits() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // -1..1
    float Next() { return float(int32_t(NextBits())) * (1.0f / 2147483648.0f); }
    // 0..1
    float Uniform() { return float(NextBits() >> 8) * (1.0f / 16777216.0f); }
};

// Times in seconds; sustain is a level 0..1.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;
    float release = 0.1f;
};

// Linear attack, then exponential decay to the sustain level and exponential release: the
// curves a struck or plucked thing makes, and free of clicks at both ends.
class Envelope {
public:
    void Start(const Adsr& shape, float sampleRate);
    void Release();
    float Next() {
        switch (stage_) {
        case Stage::Attack:
            level_ += attackStep_;
            if (level_ >= 1) {
                level_ = 1;
                stage_ = Stage::Decay;
            }
            break;
        case Stage::Decay:
            level_ = sustain_ + (level_ - sustain_) * decayCoef_;
            break;
        case Stage::Release:
            level_ *= releaseCoef_;
            if (level_ < 1e-4f) {
                level_ = 0;
                stage_ = Stage::Done;
            }
            break;
        case Stage::Done:
            break;
        }
        return level_;
    }
    bool Done() const { return stage_ == Stage::Done; }
    bool Released() const { return stage_ == Stage::Release || stage_ == Stage::Done; }
    float Level() const { return level_; }

private:
    enum class Stage { Attack, Decay, Release, Done };
    Stage stage_ = Stage::Done;
    float level_ = 0;
    float attackStep_ = 1;
    float decayCoef_ = 0;
    float sustain_ = 0;
    float releaseCoef_ = 0;
};

// A per-sample coefficient that makes a level fall by 60 dB in `seconds`.
float DecayCoefficient(float seconds, float sampleRate);

// A pitch (or any value) moving exponentially from one value to another over a time, then
// holding: the swoop of a laser, the drop of a drum.
class Glide {
public:
    void Start(float from, float to, float seconds, float sampleRate);
    float Next() {
        const float out = value_;
        if (steps_ > 0) {
            value_ *= ratio_;
            --steps_;
        }
        return out;
    }

private:
    float value_ = 0;
    float ratio_ = 1;
    int steps_ = 0;
};

// Topology-preserving state-variable filter: low-, band- and high-pass from one state, stable
// while its cutoff moves.
class Filter {
public:
    void SetCutoff(float hz, float resonance, float sampleRate);
    struct Out {
        float low, band, high;
    };
    Out Process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }
    float LowPass(float x) { return Process(x).low; }
    float HighPass(float x) { return Process(x).high; }

private:
    float ic1_ = 0, ic2_ = 0;
    float a1_ = 1, a2_ = 0, a3_ = 0, k_ = 1.4f;
};

// A feedback delay with a darkening in the loop, so each repeat is softer and duller.
class Echo {
public:
    Echo() = default;
    Echo(float seconds, float feedback, float sampleRate);
    // The delayed signal only (the caller mixes it with the dry one).
    float Process(float x) {
        if (buffer_.empty()) return 0;
        const float delayed = buffer_[pos_];
        damp_ += (delayed - damp_) * 0.35f;
        buffer_[pos_] = x + damp_ * feedback_;
        if (++pos_ == buffer_.size()) pos_ = 0;
        return damp_;
    }
    // Forgets every repeat still ringing.
    void Clear() {
        std::fill(buffer_.begin(), buffer_.end(), 0.0f);
        damp_ = 0;
    }

private:
    std::vector<float> buffer_;
    size_t pos_ = 0;
    float feedback_ = 0;
    float damp_ = 0;
};

// A small room: four damped feedback combs and two diffusers per side, a little apart between
// the sides so the tail is wide. Returns only the reverberation.
class Reverb {
public:
    Reverb() = default;
    // size 0..1 sets the tail's length (about 0.8 s to 3 s), damping 0..1 how dark it gets.
    Reverb(float sampleRate, float size, float damping);
    void Process(float in, float& left, float& right) {
        if (!ready_) {
            left = right = 0;
            return;
        }
        const float x = in * INPUT_GAIN;
        float l = 0, r = 0;
        for (size_t i = 0; i < COMBS; ++i) {
            l += combs_[i].Process(x, feedback_, damping_);
            r += combs_[COMBS + i].Process(x, feedback_, damping_);
        }
        for (size_t i = 0; i < DIFFUSERS; ++i) {
            l = diffusers_[i].Process(l);
            r = diffusers_[DIFFUSERS + i].Process(r);
        }
        left = l;
        right = r;
    }
    // Forgets the tail still ringing.
    void Clear() {
        for (Comb& c : combs_) {
            std::fill(c.buffer.begin(), c.buffer.end(), 0.0f);
            c.store = 0;
        }
        for (Diffuser& d : diffusers_)
            std::fill(d.buffer.begin(), d.buffer.end(), 0.0f);
    }

private:
    static constexpr size_t COMBS = 4;
    static constexpr size_t DIFFUSERS = 2;
    static constexpr float INPUT_GAIN = 0.05f;
    struct Comb {
        std::vector<float> buffer;
        size_t pos = 0;
        float store = 0;
        float Process(float x, float feedback, float damping) {
            const float out = buffer[pos];
            store = out * (1 - damping) + store * damping;
            buffer[pos] = x + store * feedback;
            if (++pos == buffer.size()) pos = 0;
            return out;
        }
    };
    struct Diffuser {
        std::vector<float> buffer;
        size_t pos = 0;
        float Process(float x) {
            const float delayed = buffer[pos];
            buffer[pos] = x + delayed * 0.5f;
            if (++pos == buffer.size()) pos = 0;
            return delayed - x;
        }
    };
    bool ready_ = false;
    float feedback_ = 0.84f;
    float damping_ = 0.3f;
    Comb combs_[2 * COMBS];
    Diffuser diffusers_[2 * DIFFUSERS];
};

// Frequency of a MIDI note number (69 = A 440 Hz).
inline float NoteHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

// Bounded to +-ceiling, linear for small values: keeps a busy mix from ever clipping.
inline float SoftLimit(float x, float ceiling) {
    float v = x / ceiling;
    if (v > 3) v = 3;
    if (v < -3) v = -3;
    const float v2 = v * v;
    return ceiling * v * (27 + v2) / (27 + 9 * v2);
}

} // namespace sound
