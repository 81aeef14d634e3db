#include "game/scenes/AudioPlayers.hpp"

#include "engine/AudioSource.hpp"
#include "engine/GameObject.hpp"
#include "game/audio/MusicController.hpp"
#include "game/audio/SoundController.hpp"
#include "game/sound/SoundBank.hpp"

namespace scenes {

void BuildAudioPlayers() {
    const sound::SoundBank& bank = sound::SoundBank::Get();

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
