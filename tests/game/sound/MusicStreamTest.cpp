// The two music loops played from their scores: long enough, audible and below the effects,
// never clipping, joined end to start without a click, and the same on every run.

#include "game/sound/MusicStream.hpp"
#include "game/scenes/AudioPlayers.hpp"
#include "game/sound/SoundEffects.hpp"
#include "game/sound/SoundMeasure.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

#include <memory>
#include <string>
#include <vector>

using namespace sound;
using namespace test::audio;

namespace {

constexpr int RATE = 44100;

struct Loop {
    const char* name;
    Song (*song)();
};
const Loop LOOPS[] = {{"menu", &MenuSong}, {"play", &PlaySong}};

// Interleaved stereo frames from a fresh cursor, rendered in uneven blocks as a mixer would ask.
std::vector<float> Render(const MusicStream& stream, size_t frames, bool loop = true,
                          int rate = RATE) {
    auto cursor = stream.Open(rate, loop);
    std::vector<float> out(frames * 2);
    size_t done = 0;
    for (size_t block = 333; done < frames; block = block == 333 ? 1024 : 333) {
        const size_t n = std::min(block, frames - done);
        cursor->Render(std::span<float>(out.data() + done * 2, n * 2));
        done += n;
    }
    return out;
}

std::vector<float> Channel(const std::vector<float>& stereo, size_t c) {
    std::vector<float> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = stereo[2 * i + c];
    return out;
}

double EffectsRms() {
    double sum = 0;
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        const auto s = ToFloat(RenderEffect(Effect(i)).samples);
        sum += Rms(s);
    }
    return sum / EFFECT_COUNT;
}

} // namespace

TEST(Music, EachLoopLastsAtLeast45SecondsInWholeBarsWithSeveralSections) {
    for (const Loop& l : LOOPS) {
        const Song song = l.song();
        const Score score = Compose(song);
        EXPECT_GE(score.length, 45.0) << l.name;
        EXPECT_GE(song.sections.size(), 3u) << l.name;
        const double bar = 4 * 60.0 / song.bpm;
        EXPECT_NEAR(std::fmod(score.length + bar / 2, bar), bar / 2, 1e-6) << l.name;
        ASSERT_FALSE(score.notes.empty());
        EXPECT_GE(score.notes.front().start, 0.0);
        EXPECT_LT(score.notes.back().start, score.length) << l.name;
    }
}

TEST(Music, IsAudibleNeverClipsAndSitsBelowTheEffects) {
    const double effects = EffectsRms();
    for (const Loop& l : LOOPS) {
        auto stream = std::make_shared<MusicStream>(Compose(l.song()));
        const auto s = Render(*stream, size_t(stream->Length() * RATE));
        SCOPED_TRACE(l.name);
        EXPECT_GT(Db(Rms(s)), -40.0);
        EXPECT_LE(Db(Peak(s)), -1.0);
        // As the game plays it, at the music player's volume.
        EXPECT_LT(Rms(s) * scenes::MUSIC_VOLUME, effects * scenes::SOUND_VOLUME);
        // No section falls silent: every eight seconds have something in them.
        for (size_t at = 0; at + 8 * RATE * 2 <= s.size(); at += 8 * RATE * 2)
            EXPECT_GT(Db(Rms(std::span<const float>(s).subspan(at, 8 * RATE * 2))), -45.0)
                << "at " << at / 2 / RATE << " s";
    }
}

TEST(Music, TheLoopRunsOnFromItsEndIntoItsStartWithoutAClick) {
    for (const Loop& l : LOOPS) {
        auto stream = std::make_shared<MusicStream>(Compose(l.song()));
        const size_t pass = size_t(std::llround(stream->Length() * RATE));
        const auto s = Render(*stream, pass + RATE);
        for (size_t c = 0; c < 2; ++c) {
            const auto ch = Channel(s, c);
            // The largest step from one sample to the next anywhere inside the first pass.
            float ordinary = 0;
            for (size_t i = 1; i < pass; ++i)
                ordinary = std::max(ordinary, std::fabs(ch[i] - ch[i - 1]));
            EXPECT_LE(std::fabs(ch[pass] - ch[pass - 1]), ordinary) << l.name << " channel " << c;
            // And the second pass really plays: its first second is not silent.
            EXPECT_GT(Db(Rms(std::span<const float>(ch).subspan(pass, RATE / 2))), -50.0) << l.name;
        }
    }
}

TEST(Music, RendersTheSameSamplesEveryTime) {
    for (const Loop& l : LOOPS) {
        auto a = std::make_shared<MusicStream>(Compose(l.song()));
        auto b = std::make_shared<MusicStream>(Compose(l.song()));
        EXPECT_EQ(Render(*a, 5 * RATE), Render(*b, 5 * RATE)) << l.name;
    }
}

TEST(Music, TheSamplesDoNotDependOnTheBlocksAskedFor) {
    // Heard for 3 s, muted for half a second, heard for 4 s more; the play loop has drums, whose
    // noise depends on how many notes started before.
    constexpr int SR = 22050;
    constexpr size_t HEARD = 3 * SR, MUTED = SR / 2, AFTER = 4 * SR;
    auto stream = std::make_shared<MusicStream>(Compose(PlaySong()));
    auto play = [&](size_t block) {
        auto cursor = stream->Open(SR, true);
        std::vector<float> out;
        auto hear = [&](size_t frames) {
            std::vector<float> b;
            for (size_t done = 0; done < frames; done += b.size() / 2) {
                b.resize(2 * std::min(block, frames - done));
                cursor->Render(b);
                out.insert(out.end(), b.begin(), b.end());
            }
        };
        hear(HEARD);
        cursor->Skip(MUTED);
        hear(AFTER);
        return out;
    };
    const std::vector<float> reference = play(1024);
    ASSERT_EQ(reference.size(), 2 * (HEARD + AFTER));
    EXPECT_GT(Peak(reference), 0.01);
    for (size_t block : std::initializer_list<size_t>{1, 7, 333, 4096, 10000})
        EXPECT_EQ(play(block), reference) << "blocks of " << block;
}

TEST(Music, ACursorThatDoesNotLoopEndsAfterItsTailAndThenStaysSilent) {
    auto stream = std::make_shared<MusicStream>(Compose(MenuSong()));
    auto cursor = stream->Open(8000, false);
    std::vector<float> block(2 * 4000);
    const size_t pass = size_t(stream->Length() * 8000);
    size_t rendered = 0;
    while (cursor->Playing() && rendered < pass + 8000 * 10) {
        cursor->Render(block);
        rendered += 4000;
    }
    EXPECT_FALSE(cursor->Playing());
    EXPECT_GE(rendered, pass);
    cursor->Render(block);
    EXPECT_EQ(Peak(block), 0.0);
}

TEST(Music, AMutedCursorSkipsAheadWithoutSynthesisAndComesBackAtTheLaterPoint) {
    // Two bells and a pluck over two seconds; the reference has no first bell.
    constexpr int SR = 8000;
    const Note early{0.1, 0.2f, 72, 1, Instrument::Bell};
    const Note later[] = {{1.0, 0.3f, 76, 1, Instrument::Bell},
                          {1.5, 0.2f, 67, 1, Instrument::Pluck}};
    Score full, reference;
    full.length = reference.length = 2.0;
    full.notes = {early, later[0], later[1]};
    reference.notes = {later[0], later[1]};
    auto fullStream = std::make_shared<MusicStream>(full);
    auto refStream = std::make_shared<MusicStream>(reference);
    const std::vector<float> expected = Render(*refStream, 2 * SR, true, SR);

    for (bool loop : {false, true}) {
        // Heard for 0.3 s, muted for 0.2 s (plus a whole pass when looping), heard again.
        auto cursor = fullStream->Open(SR, loop);
        std::vector<float> heard(size_t(0.3 * SR) * 2);
        cursor->Render(heard);
        EXPECT_GT(Peak(heard), 0.01) << "the first bell sounds";
        cursor->Skip(size_t(0.2 * SR) + (loop ? size_t(2 * SR) : 0));
        std::vector<float> after(size_t(1.5 * SR) * 2);
        cursor->Render(after);
        EXPECT_EQ(Peak(std::vector<float>(after.begin(), after.begin() + SR)), 0.0)
            << "nothing rings on from before the skip";
        EXPECT_EQ(after, std::vector<float>(expected.begin() + SR, expected.end()))
            << (loop ? "looping" : "once") << ": the later notes come at their places";
    }

    // Skipped past its end, a cursor that does not loop finishes.
    auto once = fullStream->Open(SR, false);
    once->Skip(size_t(6 * SR));
    EXPECT_FALSE(once->Playing());
}
