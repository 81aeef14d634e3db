#pragma once
// Every sound of the game, made once and kept for the process's life: the eleven effects as
// PCM clips and the two music loops as streamed clips.

#include "engine/Audio.hpp"
#include "game/sound/Effects.hpp"

#include <array>

namespace sound {

struct SoundBank {
    static constexpr int SAMPLE_RATE = 44100;

    std::array<engine::AudioClip, EFFECT_COUNT> effects; // by Effect
    engine::AudioClip menuMusic;
    engine::AudioClip playMusic;

    const engine::AudioClip& EffectClip(Effect e) const { return effects[size_t(e)]; }

    static const SoundBank& Get();
    // Starts rendering the effects on other threads, so the window can open meanwhile; Get()
    // waits for it. Call once, early, from the main thread.
    static void BeginRendering();
};

} // namespace sound
