#pragma once
// The music player: one looping track at a time on one audio source, the menu track on the home
// screen and the map and the play track on the play screen. It survives scene loads; the first
// instance keeps the handle and later copies destroy themselves. Muting never stops a track.

#include "engine/Audio.hpp"
#include "engine/AudioSource.hpp"
#include "engine/Component.hpp"
#include "engine/Math.hpp"

#include <array>

namespace game {

class MusicController : public engine::Component {
public:
    static inline constinit MusicController* Music = nullptr;

    // 0 menu music, 1 play music (set by the scene).
    std::array<engine::AudioClip, 2> MusicClips;
    engine::Ref<engine::AudioSource> audiosource;
    engine::Vec3 originalPosition;

    void Awake() override;
    void OnDestroy() override;

    void MusicON();
    void MusicOFF();
    // Start the menu (play) track from its beginning.
    void BG_menu();
    void BG_play();
    // Keeps the menu track running if it already plays, else starts it from the beginning.
    void PlayHomeMusic();
    void resetPosition();

private:
    void PlayTrack(size_t index);
    // A missing clip is reported once, then its calls do nothing quietly.
    std::array<bool, 2> reported_{};
};

} // namespace game
