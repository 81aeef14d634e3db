#include "game/sound/SoundBank.hpp"

#include "engine/Jobs.hpp"
#include "game/sound/MusicStream.hpp"

#include <functional>
#include <future>
#include <vector>

namespace sound {

namespace {

constinit SoundBank* g_bank = nullptr;
constinit std::future<SoundBank*>* g_pending = nullptr;

SoundBank* Render() {
    auto* bank = new SoundBank();
    // Each effect is a pure function of its recipe: they are rendered side by side.
    std::vector<std::function<void()>> jobs;
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        jobs.emplace_back([bank, i] {
            const auto e = Effect(i);
            bank->effects[size_t(i)] =
                engine::AudioClip::Make(EffectName(e), RenderEffect(e, SoundBank::SAMPLE_RATE));
        });
    }
    jobs.emplace_back([bank] {
        bank->menuMusic = engine::AudioClip::Streamed(
            "menu_music", std::make_shared<MusicStream>(Compose(MenuSong())));
        bank->playMusic = engine::AudioClip::Streamed(
            "play_music", std::make_shared<MusicStream>(Compose(PlaySong())));
    });
    engine::RunJobs(jobs);
    return bank;
}

} // namespace

void SoundBank::BeginRendering() {
    if (g_bank || g_pending) return;
    g_pending = new std::future<SoundBank*>(std::async(std::launch::async, Render));
}

const SoundBank& SoundBank::Get() {
    if (!g_bank) {
        // Lives for the whole process: the mixer keys its converted copies on these clips.
        if (g_pending) {
            g_bank = g_pending->get();
            delete g_pending;
            g_pending = nullptr;
        } else {
            g_bank = Render();
        }
    }
    return *g_bank;
}

} // namespace sound
