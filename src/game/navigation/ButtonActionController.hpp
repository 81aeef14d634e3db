#pragma once
// Every move between screens: it sets up the level to play before the play screen loads, shows
// an interstitial on some moves and plays the click sound. It survives scene loads; each scene
// brings a copy, and copies after the first destroy themselves.

#include "engine/Component.hpp"
#include "engine/Sprite.hpp"
#include "game/progress/Player.hpp"

#include <array>
#include <string>

namespace engine {
class Image;
}

namespace game {

class ButtonActionController : public engine::Component {
public:
    static inline constinit ButtonActionController* Click = nullptr;
    // The toggle buttons' faces: 0 music on, 1 music off, 2 sound on, 3 sound off.
    std::array<engine::Sprite, 4> ButtonSprite;

    void Awake() override;
    void OnDestroy() override;

    // Classic mode, stage `level`, with the stored classic best score; loads at once.
    static void ClassicScene(int level);
    // Level mode on `player`, the record in the progress list; the play screen loads on a
    // later frame (GotoScreen), after an interstitial when ads are on.
    static void ArcadeScene(Player* player);
    // Waits a zero-second wait, then loads `screen`.
    engine::Routine GotoScreen(std::string screen);
    // The level map for mode 1, else the home screen; then no star-marker move is pending.
    static void SelectMap(int mode);
    static void HomeScene();
    // As HomeScene, with an interstitial when the ad controller exists.
    static void BackHomeScene();
    // Flip the stored music / sound setting. BSound also shows the new state on `button`.
    static void BMusic(engine::Image* button = nullptr);
    static void BSound(engine::Image* button = nullptr);

private:
    static void Load(const std::string& scene);
};

} // namespace game
