#pragma once
// Every sound of the game, kept for the process's life: the eleven effects as clips made on
// first need (each scene prepares the ones it plays as it loads) and the two music loops as
// streamed clips.

#include "engine/Audio.hpp"
#include "game/sound/SoundEffects.hpp"

#include <array>
#include <span>

namespace sound {

struct SoundBank {
    static constexpr int SAMPLE_RATE = 44100;

    std::array<engine::AudioClip, EFFECT_COUNT> effects; // by Effect
    engine::AudioClip menuMusic;
    engine::AudioClip playMusic;

    const engine::AudioClip& EffectClip(Effect e) const { return effects[size_t(e)]; }

    static const SoundBank& Get();
    // Starts composing the music on another thread, so the window can open meanwhile; Get()
    // waits for it. Call once, early, from the main thread.
    static void BeginRendering();
    // For a screen being built: has these effects made on the sound worker, one at a time in
    // this order, unless they are made already, and lets go of every other effect's samples (a
    // voice still playing one keeps it); returns at once. An effect played before it is made
    // is made then, and starts a few milliseconds late.
    static void Prepare(std::span<const Effect> wanted);
};

} // namespace sound
