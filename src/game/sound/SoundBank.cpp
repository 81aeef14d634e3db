/*
 * Builds the one bank of clips and hands it out by reference. The build may start early as a
 * background job; the first Get() then takes its result, or builds on the calling thread when none
 * was started. Prepare() later steers which effects in the bank hold samples. Both globals are
 * plain pointers without a lock, so these calls belong on one thread.
 */
#include "game/sound/SoundBank.hpp"

#include "engine/Jobs.hpp"
#include "game/sound/EffectSource.hpp"
#include "game/sound/MusicStream.hpp"

#include <algorithm>
#include <future>
#include <memory>

namespace sound {

namespace {

constinit SoundBank* g_bank = nullptr;
constinit std::future<SoundBank*>* g_pending = nullptr;

SoundBank* Build() {
    auto* bank = new SoundBank();
    // No samples yet: each effect is made when a scene prepares it or it first plays.
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        const auto e = Effect(i);
        bank->effects[size_t(i)] = engine::AudioClip::MadeOnNeed(
            EffectName(e), std::make_shared<EffectSource>(e, SoundBank::SAMPLE_RATE));
    }
    bank->menuMusic = engine::AudioClip::Streamed(
        "menu_music", std::make_shared<MusicStream>(Compose(MenuSong())));
    bank->playMusic = engine::AudioClip::Streamed(
        "play_music", std::make_shared<MusicStream>(Compose(PlaySong())));
    return bank;
}

} // namespace

void SoundBank::BeginRendering() {
    // Does nothing once a build is under way or the bank exists, so a repeated call can't start a
    // second one.
    if (g_bank || g_pending) return;
    g_pending = new std::future<SoundBank*>(engine::StartInBackground(Build));
}

const SoundBank& SoundBank::Get() {
    if (!g_bank) {
        // Lives for the whole process: clips handed out keep pointing into it.
        if (g_pending) {
            g_bank = engine::TakeResult(g_pending);
        } else {
            g_bank = Build();
        }
    }
    return *g_bank;
}

void SoundBank::Prepare(std::span<const Effect> wanted) {
    const SoundBank& bank = Get();
    // Releasing comes before preparing, so old samples are let go before new ones are requested;
    // an empty span releases every effect.
    for (int i = 0; i < EFFECT_COUNT; ++i)
        if (std::find(wanted.begin(), wanted.end(), Effect(i)) == wanted.end())
            bank.effects[size_t(i)].source->Release();
    for (Effect e : wanted)
        bank.EffectClip(e).source->Prepare();
}

} // namespace sound
