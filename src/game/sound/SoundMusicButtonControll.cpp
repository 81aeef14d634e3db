/*
 * Keeps two toggle buttons, their stored settings and the live players in step. Start() reads both
 * settings and pushes them to the images and players; a press flips one stored value and pushes it
 * the same way. Sprites and players are reached through shared handles that may be null; that step
 * is then skipped while the stored value still changes.
 */
#include "game/sound/SoundMusicButtonControll.hpp"

#include "engine/Application.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/navigation/ButtonActionController.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/sound/MusicController.hpp"
#include "game/sound/SoundController.hpp"

namespace game {

namespace {

// These values index ButtonSprite, so they must match the order of its entries.
enum ToggleSprite { MUSIC_ON = 0, MUSIC_OFF = 1, SOUND_ON = 2, SOUND_OFF = 3 };

// The toggle faces belong to the navigation controller; without it the images stay as built.
void Show(const engine::Ref<engine::Image>& image, ToggleSprite which) {
    ButtonActionController* nav = ButtonActionController::Click;
    if (!image || !nav || !nav->ButtonSprite[size_t(which)]) return;
    image->sprite = nav->ButtonSprite[size_t(which)];
}

bool Off(const char* key) {
    // A key never stored reads as 0, so music and sound are on by default.
    return engine::PlayerPrefs::GetInt(key, 0) == 1;
}

void ApplyMusic(bool off) {
    if (MusicController* m = MusicController::Music) off ? m->MusicOFF() : m->MusicON();
}

void ApplySound(bool off) {
    if (SoundController* s = SoundController::Sound) off ? s->SoundOFF() : s->SoundON();
}

void ClickSound() {
    if (SoundController::Sound) SoundController::Sound->Click();
}

} // namespace

void SoundMusicButtonControll::Start() {
    SetButtonState();
}

void SoundMusicButtonControll::SetButtonState() {
    const bool musicOff = Off(keys::MUSIC);
    Show(Music, musicOff ? MUSIC_OFF : MUSIC_ON);
    ApplyMusic(musicOff);
    const bool soundOff = Off(keys::SOUND);
    Show(Sound, soundOff ? SOUND_OFF : SOUND_ON);
    ApplySound(soundOff);
}

void SoundMusicButtonControll::BMusic() {
    const bool nowOff = !Off(keys::MUSIC);
    Show(Music, nowOff ? MUSIC_OFF : MUSIC_ON);
    engine::PlayerPrefs::SetInt(keys::MUSIC, nowOff ? 1 : 0);
    ApplyMusic(nowOff);
    ClickSound();
}

void SoundMusicButtonControll::BSound() {
    const bool nowOff = !Off(keys::SOUND);
    engine::PlayerPrefs::SetInt(keys::SOUND, nowOff ? 1 : 0);
    Show(Sound, nowOff ? SOUND_OFF : SOUND_ON);
    // Must come before the click: turning sound on unmutes the source in time for the click to be
    // heard.
    ApplySound(nowOff);
    ClickSound();
}

void SoundMusicButtonControll::BMore() {
    ClickSound();
    engine::Application::OpenURL(MoreGamesUrl);
}

} // namespace game
