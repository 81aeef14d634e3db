#pragma once
// The music and sound toggle buttons of a screen: they show and flip the stored settings
// ("MUSIC", "SOUND": 1 = off) and apply them to the players. Each time one of these starts it
// applies the stored settings, so the players follow them on every screen that has toggles.

#include "engine/Component.hpp"
#include "engine/UI.hpp"

#include <string>

namespace game {

class SoundMusicButtonControll : public engine::Component {
public:
    engine::Ref<engine::Image> Sound; // the sound toggle's image
    engine::Ref<engine::Image> Music; // the music toggle's image
    std::string MoreGamesUrl;

    void Start() override;

    // Shows the stored settings on both images and mutes or unmutes the players to match.
    void SetButtonState();
    // Flip one setting, show and apply it, then click (silent when sound was just turned off).
    void BMusic();
    void BSound();
    // Click, then open MoreGamesUrl in the browser.
    void BMore();
};

} // namespace game
