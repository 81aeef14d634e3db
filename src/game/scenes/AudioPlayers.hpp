#pragma once
// The music and sound players, named "Music" and "Sound", each with its audio source and clips.
// Every screen brings a pair; the first pair survives scene loads and later pairs destroy
// themselves as they wake.

namespace scenes {

// Music sits this far below the effects.
inline constexpr float MUSIC_VOLUME = 0.6f;
inline constexpr float SOUND_VOLUME = 1.0f;

void BuildAudioPlayers();

} // namespace scenes
