#pragma once
// The two music loops written out as notes: a song is sections of bars, each bar one chord,
// with layers (pad, bass, arpeggio, melody, bells, drums) switched on per section. Composing a
// song flattens it into timed notes for the music renderer.

#include <cstdint>
#include <string_view>
#include <vector>

namespace sound {

enum class Instrument : uint8_t { Pad, Bass, Pluck, Lead, Bell, Kick, Snare, Hat };

struct Note {
    double start;   // seconds from the loop's start
    float length;   // seconds until release
    float midi;     // pitch (drums ignore it)
    float velocity; // 0..1
    Instrument instrument;
};

// Layers a section plays.
enum Layer : uint32_t {
    PAD = 1,
    BASS = 2,
    ARP = 4,
    LEAD = 8,
    BELLS = 16,
    KICK = 32,
    SNARE = 64,
    HATS = 128,
    FILL = 256, // extra kicks and snares: a livelier beat
};

struct Section {
    // Root of each bar's chord as a scale degree 1..7; the chord is the key's triad on it.
    std::vector<int> chords;
    uint32_t layers;
    // Melody in scale degrees, one token an eighth note: "5" a note, "5_" held one eighth
    // more (each "_" adds one), "+" / "-" after the degree an octave up / down, "r" a rest.
    std::string_view melody;
};

struct Song {
    float bpm;
    int tonic;       // MIDI note of degree 1 in the melody's octave
    bool sixteenths; // arpeggio in sixteenths (else eighths)
    float gain;      // overall level of the mix
    std::vector<Section> sections;
};

struct Score {
    double length = 0;        // seconds, whole bars
    float beatSeconds = 0.5f; // for the echo's timing
    float gain = 1;
    std::vector<Note> notes; // sorted by start
};

// Flattens a song; the notes all start inside [0, length).
Score Compose(const Song& song);

// Calm loop for the home screen and the map.
Song MenuSong();
// Livelier loop for the play screen.
Song PlaySong();

} // namespace sound
