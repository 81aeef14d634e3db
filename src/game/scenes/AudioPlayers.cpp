#include "game/scenes/AudioPlayers.hpp"

#include "engine/AudioSource.hpp"
#include "engine/GameObject.hpp"
#include "engine/SceneManager.hpp"
#include "game/sound/MusicController.hpp"
#include "game/sound/SoundBank.hpp"
#include "game/sound/SoundController.hpp"

namespace scenes {

namespace {

// The effects each screen plays as it goes. They are made on the sound worker as the screen
// loads (the board's take about 15 ms, long before its first move), so each sounds at once the
// first time, and the menus never hold the board's. The longest come first: the working buffers
// of a take are the size of the effect, and made last they would sit on top of all the others.
// The level's end jingles (a quarter of the board's sound) are made when the level ends: the
// mixer starts them as soon as they are, a few milliseconds later, and the next screen lets
// them go.
constexpr sound::Effect MENU_SOUNDS[] = {sound::Effect::Click};
constexpr sound::Effect PLAY_SOUNDS[] = {
    sound::Effect::GlassBreak, sound::Effect::StarIn,     sound::Effect::Boom,
    sound::Effect::Fire,       sound::Effect::JewelCrash, sound::Effect::IceCrash,
    sound::Effect::LockCrash,  sound::Effect::Gun,        sound::Effect::Click,
};

} // namespace

void BuildAudioPlayers() {
    const sound::SoundBank& bank = sound::SoundBank::Get();
    if (engine::SceneManager::ActiveScene() == "PlayScene")
        sound::SoundBank::Prepare(PLAY_SOUNDS);
    else
        sound::SoundBank::Prepare(MENU_SOUNDS);

    auto* musicObj = engine::GameObject::Create("Music");
    auto* musicSource = musicObj->AddComponent<engine::AudioSource>();
    musicSource->loop = true;
    musicSource->SetVolume(MUSIC_VOLUME);
    auto* music = musicObj->AddComponent<game::MusicController>();
    music->MusicClips = {bank.menuMusic, bank.playMusic};
    music->audiosource = musicSource;

    auto* soundObj = engine::GameObject::Create("Sound");
    auto* soundSource = soundObj->AddComponent<engine::AudioSource>();
    soundSource->SetVolume(SOUND_VOLUME);
    auto* sound = soundObj->AddComponent<game::SoundController>();
    for (size_t i = 0; i < game::SoundController::CLIP_COUNT; ++i)
        sound->SoundClips[i] = bank.effects[i];
    sound->audiosource = soundSource;
}

} // namespace scenes
