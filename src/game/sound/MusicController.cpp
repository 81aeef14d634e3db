/*
 * Switches one audio source between two looping clips and keeps a single instance reachable
 * through a static handle that Awake claims. Track starts go through PlayTrack, while muting
 * touches only the source's mute flag, so a track can be changed while muted.
 */
#include "game/sound/MusicController.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Transform.hpp"

namespace game {

void MusicController::Awake() {
    originalPosition = transform().localPosition;
    if (Music && Music != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Music = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void MusicController::OnDestroy() {
    // A duplicate that Awake destroyed may also come through here; the check keeps it from
    // clearing the surviving instance's handle.
    if (Music == this) Music = nullptr;
}

void MusicController::MusicON() {
    if (audiosource) audiosource->SetMute(false);
}

void MusicController::MusicOFF() {
    if (audiosource) audiosource->SetMute(true);
}

void MusicController::BG_menu() {
    PlayTrack(0);
}

void MusicController::BG_play() {
    PlayTrack(1);
}

void MusicController::PlayHomeMusic() {
    // Without the test for an empty menu clip, a source with no clip could match it and return
    // here, and PlayTrack would not report the missing track.
    if (audiosource && MusicClips[0] && audiosource->clip == MusicClips[0]) {
        engine::Log("current clip is main menu music");
        return;
    }
    engine::Log("current clip is not main menu music");
    BG_menu();
}

void MusicController::resetPosition() {
    transform().localPosition = originalPosition;
}

void MusicController::PlayTrack(size_t index) {
    if (!MusicClips[index] || !audiosource) {
        if (!reported_[index]) {
            reported_[index] = true;
            engine::Log(std::string("Music: no ") + (index == 0 ? "menu" : "play") +
                        " track to play; the music stays as it is");
        }
        return;
    }
    audiosource->clip = MusicClips[index];
    audiosource->loop = true;
    audiosource->Play();
}

} // namespace game
