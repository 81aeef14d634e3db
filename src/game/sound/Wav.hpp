#pragma once
// Writing sounds out as WAV files, to listen to them and measure them outside the game.

#include "engine/Audio.hpp"

#include <string>

namespace sound {

// 16-bit PCM WAV. False (with one log line) when the file cannot be written.
bool WriteWav(const std::string& path, const engine::PcmData& pcm);

// Renders `seconds` of a streamed clip from its start, looping, as 16-bit stereo.
engine::PcmData RenderStream(const engine::AudioStream& stream, double seconds, int sampleRate);

// Writes every effect ("click.wav", ...) and 60 s of each music loop ("menu_music.wav",
// "play_music.wav") into dir, creating it. False when any file failed.
bool ExportAudio(const std::string& dir);

} // namespace sound
