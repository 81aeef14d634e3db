/*
 * Turns times and frequencies into the per-sample coefficients and buffer sizes the synthesiser
 * blocks run on. Envelopes, glides and filters are set up here before being stepped, while the
 * delay effects size their buffers on construction. Times are held to at least one sample, which
 * rules out division by zero and empty buffers.
 */
#include "game/sound/Synth.hpp"

#include <algorithm>

namespace sound {

float DecayCoefficient(float seconds, float sampleRate) {
    // 0.1 s at 44.1 kHz is 4410 samples, giving a factor of about 0.99843 per sample.
    const float samples = std::max(1.0f, seconds * sampleRate);
    // 0.001 = -60 dB
    return std::exp(std::log(0.001f) / samples);
}

void Envelope::Start(const Adsr& shape, float sampleRate) {
    stage_ = Stage::Attack;
    level_ = 0;
    attackStep_ = 1.0f / std::max(1.0f, shape.attack * sampleRate);
    decayCoef_ = DecayCoefficient(shape.decay, sampleRate);
    sustain_ = std::clamp(shape.sustain, 0.0f, 1.0f);
    releaseCoef_ = DecayCoefficient(shape.release, sampleRate);
}

void Envelope::Release() {
    // A finished envelope stays finished; otherwise Done() would turn false until the next step.
    if (stage_ != Stage::Done) stage_ = Stage::Release;
}

void Glide::Start(float from, float to, float seconds, float sampleRate) {
    value_ = from;
    steps_ = std::max(1, int(seconds * sampleRate));
    // The steps_-th root of the whole ratio: 400 to 100 in 2 steps gives 0.5, so 400, 200, 100. An
    // end at or below zero has no such ratio, so the value holds at `from`.
    ratio_ = from > 0 && to > 0 ? std::pow(to / from, 1.0f / float(steps_)) : 1.0f;
}

void Filter::SetCutoff(float hz, float resonance, float sampleRate) {
    // Kept below 0.42 fs, where the filter's prewarping stays well behaved.
    const float x = PI * std::clamp(hz, 10.0f, 0.42f * sampleRate) / sampleRate;
    const float g = std::tan(x);
    // Damping runs from 2 at no resonance down to 0.1 at the cap, never reaching zero, where the
    // filter would ring on endlessly.
    k_ = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.95f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

Echo::Echo(float seconds, float feedback, float sampleRate)
    : buffer_(size_t(std::max(1.0f, seconds * sampleRate)), 0.0f),
      feedback_(std::clamp(feedback, 0.0f, 0.9f)) {}

Reverb::Reverb(float sampleRate, float size, float damping)
    : ready_(true), feedback_(0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f)),
      damping_(0.4f * std::clamp(damping, 0.0f, 1.0f)) {
    // Delays in samples at 44.1 kHz, mutually prime so the echoes never line up; the right
    // side runs a little longer.
    static constexpr size_t COMB_TUNING[COMBS] = {1116, 1277, 1422, 1557};
    static constexpr size_t DIFFUSER_TUNING[DIFFUSERS] = {556, 341};
    static constexpr size_t SPREAD = 23;
    // Keeps the delay times the same at other rates: 1116 samples become 1214 at 48 kHz.
    const float scale = sampleRate / 44100.0f;
    auto length = [scale](size_t samples) {
        return std::max<size_t>(1, size_t(float(samples) * scale));
    };
    for (size_t i = 0; i < COMBS; ++i) {
        combs_[i].buffer.assign(length(COMB_TUNING[i]), 0.0f);
        // The right side fills the second half of the array, where Process looks for it.
        combs_[COMBS + i].buffer.assign(length(COMB_TUNING[i] + SPREAD), 0.0f);
    }
    for (size_t i = 0; i < DIFFUSERS; ++i) {
        diffusers_[i].buffer.assign(length(DIFFUSER_TUNING[i]), 0.0f);
        diffusers_[DIFFUSERS + i].buffer.assign(length(DIFFUSER_TUNING[i] + SPREAD), 0.0f);
    }
}

} // namespace sound
