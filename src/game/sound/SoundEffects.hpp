#pragma once
// The game's eleven sound effects, synthesised: short, soft, each with its own character.

#include "engine/Audio.hpp"

namespace sound {

// In the order the sound player keeps its clips.
enum class Effect {
    Click,
    JewelCrash,
    LockCrash,
    IceCrash,
    Win,
    Lose,
    StarIn,
    Fire,
    Gun,
    Boom,
    GlassBreak,
};
inline constexpr int EFFECT_COUNT = 11;
// Every effect starts at once, ends within this and peaks below full scale.
inline constexpr float EFFECT_MAX_SECONDS = 1.5f;

// "click", "jewel_crash", ...: the clip's name and its file name on export.
const char* EffectName(Effect effect);

// Mono 16-bit PCM. Pure: the same effect and rate give the same samples on every run and
// thread, so the effects can be rendered side by side on worker threads.
engine::PcmData RenderEffect(Effect effect, int sampleRate = 44100);

} // namespace sound
