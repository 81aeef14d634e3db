/*
 * Turns a compact song description into a flat list of timed notes. Compose walks the sections
 * with a running clock in seconds, has Composer lay down the chord-driven layers bar by bar, then
 * lays the section's melody over the same span. Both append to one shared score layer by layer, so
 * the list is in time order only after the final sort. The song functions at the end are plain
 * data: chords, layer masks and melody text for the composer to read.
 */
#include "game/sound/Score.hpp"

#include <algorithm>
#include <array>
#include <cassert>

namespace sound {

namespace {

constexpr std::array<int, 7> MAJOR{0, 2, 4, 5, 7, 9, 11};

// Semitones above the tonic of a scale degree (1-based, any value: 8 is the octave).
int DegreeSemitones(int degree) {
    const int d = degree - 1;
    // Division rounded down, so the table index stays in 0..6 below the tonic too. Degree 0 gives
    // d = -1, octave -1 and index 6, hence -12 + 11 = -1 semitone; plain -1 / 7 would give octave
    // 0 and index -1.
    const int octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
    return octave * 12 + MAJOR[size_t(d - octave * 7)];
}

// Keeps a pitch inside [low, low + 12) by whole octaves, so chords move by small steps.
int IntoRange(int midi, int low) {
    // The window is twelve semitones wide, so exactly one octave of each pitch fits. With low =
    // 55, pitch 74 comes down to 62.
    while (midi < low)
        midi += 12;
    while (midi >= low + 12)
        midi -= 12;
    return midi;
}

// Working state for one Compose call. It refers to the song without copying it, so the song must
// outlive it; beat is the length of a quarter note in seconds.
struct Composer {
    const Song& song;
    Score score;
    double beat;

    void Add(double start, double length, int midi, float velocity, Instrument instrument) {
        score.notes.push_back({start, float(length), float(midi), velocity, instrument});
    }

    // The triad on a degree, as three pitches in one octave band.
    std::array<int, 3> Triad(int root, int low) const {
        std::array<int, 3> t{};
        // Stacks every other scale degree (root, third, fifth) and folds each into the band
        // separately, which can reorder them. Degree 6 with tonic 65 and low 55 gives 74, 77, 81,
        // folded to 62, 65, 57, so the sort is what makes t[0] the lowest.
        for (int i = 0; i < 3; ++i)
            t[size_t(i)] = IntoRange(song.tonic + DegreeSemitones(root + 2 * i), low);
        std::sort(t.begin(), t.end());
        return t;
    }

    // Adds one bar of every layer but the melody, starting at `at` seconds. Layers are independent
    // bits, and barInSection counts from 0 to vary the bells and the fills.
    void Bar(double at, int root, uint32_t layers, int barInSection) {
        const double bar = 4 * beat;
        if (layers & PAD) {
            for (int p : Triad(root, song.tonic - 10))
                Add(at, bar * 0.96, p, 0.8f, Instrument::Pad);
        }
        if (layers & BASS) {
            // Folds the root into tonic - 29 to tonic - 18, wholly below the pad's band: with
            // tonic 65, degree 1 lands on 41.
            const int bass = IntoRange(song.tonic + DegreeSemitones(root), song.tonic - 29);
            if (song.sixteenths) {
                // Eighth-note pulse with an octave jump on the offbeat of beat four.
                for (int e = 0; e < 8; ++e)
                    Add(at + e * beat / 2, beat * 0.42, e == 7 ? bass + 12 : bass,
                        e % 2 == 0 ? 0.9f : 0.65f, Instrument::Bass);
            } else {
                // Each length stops just short of the next entry: 1.9 before 2, 3.4 before 3.5,
                // 3.95 before 4 beats. The last note is a fifth above the bass and leads into the
                // next bar.
                Add(at, beat * 1.9, bass, 0.9f, Instrument::Bass);
                Add(at + 2 * beat, beat * 1.4, bass, 0.7f, Instrument::Bass);
                Add(at + 3.5 * beat, beat * 0.45, bass + 7, 0.6f, Instrument::Bass);
            }
        }
        if (layers & ARP) {
            const std::array<int, 3> t = Triad(root, song.tonic + 2);
            // The fourth tone repeats the lowest one an octave up, giving the pattern a peak. The
            // eight-step pattern runs once a bar in eighths and twice in sixteenths.
            const std::array<int, 4> tones{t[0], t[1], t[2], t[0] + 12};
            static constexpr std::array<int, 8> UP_DOWN{0, 1, 2, 3, 2, 1, 2, 1};
            const int steps = song.sixteenths ? 16 : 8;
            const double step = bar / steps;
            for (int s = 0; s < steps; ++s) {
                const int index = UP_DOWN[size_t(s % 8)];
                const float accent = s % 4 == 0 ? 0.9f : 0.6f;
                Add(at + s * step, step * 0.8, tones[size_t(index)], accent, Instrument::Pluck);
            }
        }
        if (layers & BELLS) {
            // One high chord tone each bar, on alternating beats, to sparkle over the pad.
            const std::array<int, 3> t = Triad(root, song.tonic + 12);
            // Even bars ring on beat one and odd bars on beat three, while the tone cycles through
            // the triad. Four bars therefore play tones 0, 1, 2, 0.
            Add(at + (barInSection % 2 == 0 ? 0 : 2 * beat), beat, t[size_t(barInSection % 3)],
                0.7f, Instrument::Bell);
        }
        for (int b = 0; b < 4; ++b) {
            const double when = at + b * beat;
            // b counts from 0: the kick falls on beats one and three, or on all four when the song
            // runs in sixteenths.
            if ((layers & KICK) && (b % 2 == 0 || song.sixteenths))
                Add(when, 0.1, 0, b == 0 ? 1.0f : 0.8f, Instrument::Kick);
            if ((layers & FILL) && b == 1) Add(when + beat / 2, 0.1, 0, 0.6f, Instrument::Kick);
            if ((layers & SNARE) && b % 2 == 1) Add(when, 0.1, 0, 0.85f, Instrument::Snare);
            // The extra snare comes half a beat after beat four, in every fourth bar of the
            // section.
            if ((layers & FILL) && b == 3 && barInSection % 4 == 3)
                Add(when + beat / 2, 0.1, 0, 0.5f, Instrument::Snare);
            if (layers & HATS) {
                Add(when + beat / 2, 0.05, 0, 0.8f, Instrument::Hat);
                if (song.sixteenths) Add(when, 0.05, 0, 0.45f, Instrument::Hat);
            }
        }
    }

    // Keeps its own clock, moved on by token lengths alone. A bar line is skipped like a space and
    // realigns nothing, so the tokens of each bar must add up to eight eighths.
    void Melody(double at, std::string_view text) {
        const double eighth = beat / 2;
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && (text[i] == ' ' || text[i] == '|'))
                ++i;
            if (i >= text.size()) break;
            const char head = text[i++];
            int octave = 0;
            // The marks after the head may come in any order and add up: "6-_" is an octave down
            // and held for two eighths.
            int held = 1;
            while (i < text.size() && text[i] != ' ' && text[i] != '|') {
                const char c = text[i++];
                if (c == '+') ++octave;
                if (c == '-') --octave;
                if (c == '_') ++held;
            }
            if (head >= '1' && head <= '7') {
                const int midi = song.tonic + DegreeSemitones(head - '0') + 12 * octave;
                // Sounds for 92 % of its slot, so repeated pitches stay separate. At 116 bpm with
                // tonic 72, "2+_" is pitch 86 in a slot of 0.517 s, released after 0.476 s.
                Add(at, eighth * held * 0.92, midi, 0.8f, Instrument::Lead);
            } else {
                assert(head == 'r' && "melody tokens are degrees 1-7 or r");
            }
            at += eighth * held;
        }
    }
};

} // namespace

// The bpm must be above zero, since the beat is 60 / bpm: 80 bpm gives 0.75 s, and 16 bars give a
// length of 48 s.
Score Compose(const Song& song) {
    Composer c{song, {}, 60.0 / double(song.bpm)};
    double at = 0;
    for (const Section& section : song.sections) {
        const double start = at;
        for (size_t b = 0; b < section.chords.size(); ++b) {
            c.Bar(at, section.chords[b], section.layers, int(b));
            at += 4 * c.beat;
        }
        // Uses the saved start because `at` has already moved to the section's end.
        if (section.layers & LEAD) c.Melody(start, section.melody);
    }
    c.score.length = at;
    c.score.beatSeconds = float(c.beat);
    c.score.gain = song.gain;
    // Drops notes that a long melody would start at or after the loop's end. Notes that start
    // earlier but ring past it keep their full length.
    std::erase_if(c.score.notes, [&](const Note& n) { return n.start >= at; });
    // Stable, so notes starting together keep the order in which they were added.
    std::stable_sort(c.score.notes.begin(), c.score.notes.end(),
                     [](const Note& a, const Note& b) { return a.start < b.start; });
    // A member is not moved implicitly on return; without the move the whole note list would be
    // copied.
    return std::move(c.score);
}

Song MenuSong() {
    // F major, unhurried: 16 bars of 3 s.
    Song s{80, 65, false, 1.5f, {}};
    // The number of chords sets a section's length. The first melody bar adds up as 2 + 1 + 1 + 2
    // + 1 + 1 = 8 eighths. Melodies are views, so their text must outlive the song, as string
    // literals do.
    s.sections = {
        {{1, 6, 4, 5}, PAD | ARP | BELLS, ""},
        {{1, 3, 4, 5},
         PAD | ARP | BASS | LEAD | HATS,
         "5_ 6 5 3_ 1 2 | 3___ 5_ 3 2 | 4_ 6 1+ 6_ 5 4 | 5_____ r_"},
        {{6, 4, 1, 5},
         PAD | ARP | BASS | LEAD | BELLS | KICK | HATS,
         "6_ 1+ 3+_ 2+ 1+ 6 | 4_ 6_ 1+__ 6 | 5 6 1+ 3+ 2+___ | 2+_ 1+ 7 5___"},
        {{4, 5, 1, 5},
         PAD | ARP | BASS | LEAD | HATS,
         "1+_ 6 4 6___ | 7_ 5 2 5___ | 3_ 5 1+ 6_ 5_ | 5_______"},
    };
    return s;
}

Song PlaySong() {
    // C major around A minor, brisk: 24 bars of about 2.07 s.
    Song s{116, 72, true, 1.35f, {}};
    // Adjacent literals join into one melody, and the "| " closing the first piece keeps its last
    // token apart from the next piece's first.
    s.sections = {
        {{6, 4, 1, 5}, PAD | ARP | KICK | HATS, ""},
        {{6, 4, 1, 5, 6, 4, 1, 5},
         PAD | ARP | BASS | LEAD | KICK | SNARE | HATS,
         "3_ 3 2 1_ 6-_ | 1_ 1 2 3_ 1_ | 5_ 3 5 6 5 3_ | 2___ r 5- 6- 7- | "
         "1+_ 7 6 5_ 3_ | 4_ 6 4 3_ 1_ | 2 3 5_ 3 2 1_ | 2_____ r_"},
        {{4, 5, 3, 6, 4, 5, 1, 1},
         PAD | ARP | BASS | LEAD | BELLS | KICK | SNARE | HATS | FILL,
         "6_ 6 5 6_ 1+_ | 7_ 5 7 2+_ 7_ | 5_ 3 5 7_ 5_ | 6___ 5 3 1 3 | "
         "4_ 6 1+ 4+_ 3+ 2+ | 2+_ 7 5 2+_ 3+ 2+ | 1+___ 5 3 5 1+ | 1+_____ r_"},
        {{2, 3, 4, 5}, PAD | ARP | BELLS | HATS, ""},
    };
    return s;
}

} // namespace sound
