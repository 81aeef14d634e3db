#include "game/sound/SoundEffects.hpp"

#include "game/sound/Synth.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <vector>

namespace sound {

namespace {

// A mono take being written, in floats; sounds are added into it at times in seconds.
struct Take {
    std::vector<float> s;
    float sr;

    Take(float seconds, int sampleRate)
        : s(size_t(seconds * float(sampleRate)), 0.0f), sr(float(sampleRate)) {}
    size_t At(float seconds) const { return std::min(s.size(), size_t(seconds * sr)); }
};

struct ToneSpec {
    Wave wave = Wave::Sine;
    float hz = 440;     // start pitch
    float toHz = 0;     // glide target; 0 = steady
    float glide = 0.1f; // seconds of the glide
    float vibrato = 0;  // depth in semitones
    float vibratoHz = 5.5f;
    float cutoff = 0;   // low-pass in Hz; 0 = open
    float cutoffTo = 0; // the low-pass moves there over the note; 0 = fixed
    Adsr env;
    float amp = 1;
};

// One oscillator note from `start` for `length` seconds (then its release rings out).
void AddTone(Take& t, float start, float length, const ToneSpec& voice) {
    Oscillator osc;
    Envelope env;
    env.Start(voice.env, t.sr);
    Glide pitch;
    pitch.Start(voice.hz, voice.toHz > 0 ? voice.toHz : voice.hz, voice.glide, t.sr);
    Glide cutoff;
    const bool filtered = voice.cutoff > 0;
    cutoff.Start(voice.cutoff, voice.cutoffTo > 0 ? voice.cutoffTo : voice.cutoff, length, t.sr);
    Filter lp;
    Oscillator lfo;
    const size_t begin = t.At(start);
    const size_t release = t.At(start + length);
    for (size_t i = begin; i < t.s.size(); ++i) {
        if (i == release) env.Release();
        const float level = env.Next();
        if (env.Done()) break;
        float hz = pitch.Next();
        if (voice.vibrato > 0) {
            const float wobble = lfo.Next(Wave::Sine, voice.vibratoHz, t.sr);
            hz *= std::exp2(voice.vibrato / 12.0f * wobble);
        }
        float x = osc.Next(voice.wave, hz, t.sr);
        if (filtered) {
            const float fc = cutoff.Next();
            if ((i - begin) % 16 == 0) lp.SetCutoff(fc, 0.2f, t.sr);
            x = lp.LowPass(x);
        }
        t.s[i] += x * level * voice.amp;
    }
}

// A struck bell or glass: a few partials, the higher ones dying sooner.
void AddBell(Take& t, float start, float hz, float decay, float amp, float bright = 1) {
    static constexpr std::array<float, 4> RATIO{1.0f, 2.01f, 3.98f, 5.43f};
    static constexpr std::array<float, 4> GAIN{1.0f, 0.45f, 0.22f, 0.1f};
    for (size_t p = 0; p < RATIO.size(); ++p) {
        const float f = hz * RATIO[p];
        if (f > 0.4f * t.sr) break;
        ToneSpec voice;
        voice.hz = f;
        voice.env = {0.0015f, decay / (1.0f + float(p)), 0.0f, 0.05f};
        voice.amp = amp * GAIN[p] * (p == 0 ? 1.0f : bright);
        AddTone(t, start, decay, voice);
    }
}

struct NoiseSpec {
    float lowCut = 0;    // high-pass in Hz; 0 = none
    float highCut = 0;   // low-pass in Hz; 0 = none
    float highCutTo = 0; // the low-pass moves there over the burst
    Adsr env;
    float amp = 1;
    uint32_t seed = 1;
};

void AddNoise(Take& t, float start, float length, const NoiseSpec& voice) {
    Noise noise(voice.seed);
    Envelope env;
    env.Start(voice.env, t.sr);
    Filter hp, lp;
    if (voice.lowCut > 0) hp.SetCutoff(voice.lowCut, 0.1f, t.sr);
    Glide cutoff;
    cutoff.Start(voice.highCut, voice.highCutTo > 0 ? voice.highCutTo : voice.highCut, length,
                 t.sr);
    const size_t begin = t.At(start);
    const size_t release = t.At(start + length);
    for (size_t i = begin; i < t.s.size(); ++i) {
        if (i == release) env.Release();
        const float level = env.Next();
        if (env.Done()) break;
        float x = noise.Next();
        if (voice.lowCut > 0) x = hp.HighPass(x);
        if (voice.highCut > 0) {
            const float fc = cutoff.Next();
            if ((i - begin) % 16 == 0) lp.SetCutoff(fc, 0.25f, t.sr);
            x = lp.LowPass(x);
        }
        t.s[i] += x * level * voice.amp;
    }
}

void AddEcho(Take& t, float seconds, float feedback, float wet) {
    Echo echo(seconds, feedback, t.sr);
    for (float& x : t.s)
        x += wet * echo.Process(x);
}

// Trims the silent tail, fades the last few milliseconds to zero and scales the peak to `peak`
// (0..1 of full scale), so every effect ends cleanly and none can clip.
engine::PcmData Finish(Take& t, float peak) {
    float top = 0;
    for (float x : t.s)
        top = std::max(top, std::fabs(x));
    assert(top > 0 && "an effect rendered silence; check its recipe");
    size_t end = t.s.size();
    while (end > 0 && std::fabs(t.s[end - 1]) < top * 0.0003f)
        --end;
    const size_t fade = std::min(end, size_t(0.006f * t.sr));
    for (size_t i = 0; i < fade; ++i)
        t.s[end - fade + i] *= float(fade - i) / float(fade);
    engine::PcmData pcm;
    pcm.sampleRate = int(t.sr);
    pcm.channels = 1;
    pcm.samples.resize(end);
    const float gain = peak / top * 32767.0f;
    for (size_t i = 0; i < end; ++i)
        pcm.samples[i] = int16_t(std::lround(std::clamp(t.s[i] * gain, -32767.0f, 32767.0f)));
    return pcm;
}

// A soft tick: a quick falling blip with a breath of noise, for every button.
engine::PcmData Click(int rate) {
    Take t(0.1f, rate);
    ToneSpec blip;
    blip.hz = 1900;
    blip.toHz = 1050;
    blip.glide = 0.03f;
    blip.env = {0.001f, 0.05f, 0, 0.02f};
    AddTone(t, 0, 0.03f, blip);
    ToneSpec body;
    body.hz = 620;
    body.env = {0.001f, 0.035f, 0, 0.02f};
    body.amp = 0.45f;
    AddTone(t, 0, 0.02f, body);
    AddNoise(t, 0, 0.01f, {3000, 0, 0, {0.0005f, 0.012f, 0, 0.005f}, 0.18f, 11});
    return Finish(t, 0.42f);
}

// Jewels bursting: a bright crystal chord over a short crunch.
engine::PcmData JewelCrash(int rate) {
    Take t(0.6f, rate);
    AddNoise(t, 0, 0.03f, {1500, 6000, 2500, {0.001f, 0.06f, 0, 0.03f}, 0.55f, 21});
    const std::array<float, 3> notes{84, 88, 91}; // C E G, two octaves up
    for (size_t i = 0; i < notes.size(); ++i)
        AddBell(t, 0.02f * float(i), NoteHz(notes[i]), 0.35f, 0.5f, 0.8f);
    AddEcho(t, 0.085f, 0.25f, 0.3f);
    return Finish(t, 0.5f);
}

// A padlock springing open: a metal clank, then a lighter clink.
engine::PcmData LockCrash(int rate) {
    Take t(0.55f, rate);
    const std::array<float, 4> clank{523, 1249, 2087, 2951};
    const std::array<float, 4> gain{1.0f, 0.6f, 0.4f, 0.25f};
    for (size_t i = 0; i < clank.size(); ++i) {
        ToneSpec p;
        p.hz = clank[i];
        p.env = {0.001f, 0.25f / (1.0f + float(i) * 0.5f), 0, 0.05f};
        p.amp = gain[i] * 0.6f;
        AddTone(t, 0, 0.12f, p);
        p.hz = clank[i] * 1.5f;
        p.amp = gain[i] * 0.35f;
        AddTone(t, 0.09f, 0.08f, p);
    }
    ToneSpec thunk;
    thunk.hz = 240;
    thunk.toHz = 110;
    thunk.glide = 0.08f;
    thunk.env = {0.001f, 0.1f, 0, 0.03f};
    thunk.amp = 0.7f;
    AddTone(t, 0, 0.06f, thunk);
    AddNoise(t, 0, 0.02f, {0, 3000, 0, {0.0005f, 0.03f, 0, 0.01f}, 0.4f, 31});
    return Finish(t, 0.55f);
}

// Ice giving way: a dry crackle of tiny bright grains and a few cold glints.
engine::PcmData IceCrash(int rate) {
    Take t(0.6f, rate);
    Noise dice(41);
    for (int g = 0; g < 14; ++g) {
        const float at = g == 0 ? 0.0f : 0.18f * dice.Uniform() * dice.Uniform();
        const float amp = 0.7f * (1.0f - at * 3.0f);
        const Adsr grain{0.0005f, 0.015f + 0.015f * dice.Uniform(), 0, 0.01f};
        AddNoise(t, at, 0.004f, {3000, 9000, 0, grain, amp, uint32_t(100 + g)});
    }
    for (int g = 0; g < 4; ++g) {
        ToneSpec glint;
        glint.hz = 3000 + 3000 * dice.Uniform();
        glint.env = {0.001f, 0.15f, 0, 0.05f};
        glint.amp = 0.2f;
        AddTone(t, 0.12f * dice.Uniform(), 0.05f, glint);
    }
    AddNoise(t, 0, 0.02f, {0, 1200, 0, {0.001f, 0.05f, 0, 0.02f}, 0.5f, 49});
    return Finish(t, 0.45f);
}

// A bright rising fanfare that settles on a ringing major chord.
engine::PcmData Win(int rate) {
    Take t(1.45f, rate);
    const std::array<float, 4> notes{72, 76, 79, 84}; // C E G C
    auto brass = [&](float at, float length, float note, float amp) {
        ToneSpec v;
        v.wave = Wave::Saw;
        v.hz = NoteHz(note);
        v.cutoff = 4200;
        v.cutoffTo = 1300;
        v.env = {0.006f, 0.25f, 0.35f, 0.25f};
        v.amp = amp;
        AddTone(t, at, length, v);
        v.wave = Wave::Sine;
        v.cutoff = 0;
        v.amp = amp * 0.6f;
        AddTone(t, at, length, v);
    };
    for (size_t i = 0; i < notes.size(); ++i)
        brass(0.11f * float(i), 0.1f, notes[i], 0.35f);
    for (float n : notes)
        brass(0.45f, 0.55f, n, 0.22f);
    AddBell(t, 0.45f, NoteHz(91), 0.6f, 0.18f);
    AddBell(t, 0.6f, NoteHz(96), 0.5f, 0.14f);
    AddEcho(t, 0.16f, 0.3f, 0.3f);
    return Finish(t, 0.7f);
}

// A gentle "wah-wah-waah": three falling steps and a long sagging last note.
engine::PcmData Lose(int rate) {
    Take t(1.45f, rate);
    const std::array<float, 3> steps{67, 66, 65}; // G, F sharp, F
    auto horn = [&](float at, float length, float note, float toNote, float vibrato) {
        ToneSpec v;
        v.wave = Wave::Square;
        v.hz = NoteHz(note);
        v.toHz = NoteHz(toNote);
        v.glide = length;
        v.vibrato = vibrato;
        v.cutoff = 1400;
        v.env = {0.015f, 0.3f, 0.6f, 0.08f};
        v.amp = 0.3f;
        AddTone(t, at, length, v);
        v.wave = Wave::Triangle;
        v.cutoff = 0;
        v.hz /= 2;
        v.toHz /= 2;
        v.amp = 0.35f;
        AddTone(t, at, length, v);
    };
    for (size_t i = 0; i < steps.size(); ++i)
        horn(0.3f * float(i), 0.24f, steps[i], steps[i], 0);
    horn(0.9f, 0.4f, 64, 63, 0.5f);
    return Finish(t, 0.42f);
}

// The star arriving: a rising shimmer and a sparkle of bells climbing after it.
engine::PcmData StarIn(int rate) {
    Take t(1.15f, rate);
    ToneSpec rise;
    rise.hz = 600;
    rise.toHz = 2400;
    rise.glide = 0.35f;
    rise.env = {0.004f, 0.3f, 0.3f, 0.15f};
    rise.amp = 0.35f;
    AddTone(t, 0, 0.3f, rise);
    rise.wave = Wave::Triangle;
    rise.hz = 1200;
    rise.toHz = 4800;
    rise.amp = 0.12f;
    AddTone(t, 0, 0.3f, rise);
    const std::array<float, 5> sparkle{88, 91, 93, 96, 100}; // E G A C E
    for (size_t i = 0; i < sparkle.size(); ++i)
        AddBell(t, 0.1f + 0.06f * float(i), NoteHz(sparkle[i]), 0.45f, 0.3f, 0.6f);
    AddEcho(t, 0.12f, 0.35f, 0.35f);
    return Finish(t, 0.6f);
}

// A power line firing: an electric buzz and a whoosh that sweeps up and falls away.
engine::PcmData Fire(int rate) {
    Take t(0.7f, rate);
    NoiseSpec whoosh{0, 500, 3800, {0.006f, 0.5f, 0.5f, 0.2f}, 0.8f, 71};
    AddNoise(t, 0, 0.3f, whoosh);
    ToneSpec buzz;
    buzz.wave = Wave::Saw;
    buzz.hz = 110;
    buzz.toHz = 330;
    buzz.glide = 0.25f;
    buzz.cutoff = 700;
    buzz.cutoffTo = 2600;
    buzz.env = {0.005f, 0.3f, 0.4f, 0.15f};
    buzz.amp = 0.35f;
    AddTone(t, 0, 0.3f, buzz);
    ToneSpec zap;
    zap.hz = 300;
    zap.toHz = 1200;
    zap.glide = 0.2f;
    zap.env = {0.003f, 0.15f, 0, 0.05f};
    zap.amp = 0.3f;
    AddTone(t, 0, 0.1f, zap);
    return Finish(t, 0.45f);
}

// An energy bolt leaving: a soft "pew" that swoops down.
engine::PcmData Gun(int rate) {
    Take t(0.4f, rate);
    ToneSpec pew;
    pew.wave = Wave::Square;
    pew.hz = 1800;
    pew.toHz = 220;
    pew.glide = 0.22f;
    pew.cutoff = 3500;
    pew.cutoffTo = 900;
    pew.env = {0.001f, 0.25f, 0, 0.05f};
    pew.amp = 0.4f;
    AddTone(t, 0, 0.2f, pew);
    pew.wave = Wave::Sine;
    pew.hz = 900;
    pew.toHz = 110;
    pew.cutoff = 0;
    pew.amp = 0.5f;
    AddTone(t, 0, 0.2f, pew);
    AddEcho(t, 0.07f, 0.2f, 0.25f);
    return Finish(t, 0.5f);
}

// An explosion, kept round: a dropping thud under a darkening rumble.
engine::PcmData Boom(int rate) {
    Take t(1.0f, rate);
    ToneSpec thud;
    thud.hz = 95;
    thud.toHz = 38;
    thud.glide = 0.35f;
    thud.env = {0.002f, 0.6f, 0, 0.1f};
    thud.amp = 1.0f;
    AddTone(t, 0, 0.3f, thud);
    AddNoise(t, 0, 0.5f, {0, 2600, 180, {0.002f, 0.7f, 0, 0.2f}, 0.9f, 91});
    AddNoise(t, 0, 0.008f, {1500, 0, 0, {0.0005f, 0.02f, 0, 0.01f}, 0.4f, 93});
    return Finish(t, 0.6f);
}

// Glass shattering: an impact, then glints ringing out as the pieces fall.
engine::PcmData GlassBreak(int rate) {
    Take t(1.35f, rate);
    AddNoise(t, 0, 0.03f, {1800, 7000, 0, {0.0008f, 0.09f, 0, 0.04f}, 0.7f, 101});
    AddNoise(t, 0, 0.02f, {0, 900, 0, {0.001f, 0.06f, 0, 0.02f}, 0.4f, 103});
    Noise dice(107);
    for (int g = 0; g < 30; ++g) {
        // Most glints come early, a few trail off like pieces landing.
        const float u = dice.Uniform();
        const float at = g == 0 ? 0.0f : 0.5f * u * u;
        ToneSpec glint;
        glint.hz = 2200 + 4300 * dice.Uniform();
        glint.env = {0.0008f, 0.1f + 0.25f * dice.Uniform(), 0, 0.05f};
        glint.amp = 0.22f * (1.0f - at);
        AddTone(t, at, 0.05f, glint);
    }
    for (int g = 0; g < 8; ++g)
        AddBell(t, 0.3f + 0.6f * dice.Uniform(), 1800 + 2600 * dice.Uniform(), 0.2f, 0.08f, 0.5f);
    AddEcho(t, 0.11f, 0.3f, 0.3f);
    return Finish(t, 0.55f);
}

} // namespace

const char* EffectName(Effect effect) {
    switch (effect) {
    case Effect::Click:
        return "click";
    case Effect::JewelCrash:
        return "jewel_crash";
    case Effect::LockCrash:
        return "lock_crash";
    case Effect::IceCrash:
        return "ice_crash";
    case Effect::Win:
        return "win";
    case Effect::Lose:
        return "lose";
    case Effect::StarIn:
        return "star_in";
    case Effect::Fire:
        return "fire";
    case Effect::Gun:
        return "gun";
    case Effect::Boom:
        return "boom";
    case Effect::GlassBreak:
        return "glass_break";
    }
    return "unknown";
}

engine::PcmData RenderEffect(Effect effect, int sampleRate) {
    assert(sampleRate >= 8000 && "effects need a sample rate of at least 8000 Hz");
    switch (effect) {
    case Effect::Click:
        return Click(sampleRate);
    case Effect::JewelCrash:
        return JewelCrash(sampleRate);
    case Effect::LockCrash:
        return LockCrash(sampleRate);
    case Effect::IceCrash:
        return IceCrash(sampleRate);
    case Effect::Win:
        return Win(sampleRate);
    case Effect::Lose:
        return Lose(sampleRate);
    case Effect::StarIn:
        return StarIn(sampleRate);
    case Effect::Fire:
        return Fire(sampleRate);
    case Effect::Gun:
        return Gun(sampleRate);
    case Effect::Boom:
        return Boom(sampleRate);
    case Effect::GlassBreak:
        return GlassBreak(sampleRate);
    }
    return {};
}

} // namespace sound
