#pragma once
// Moves between screens. The home screen and the level map are not built yet, so for now the
// ways to them log where they lead and reopen the play screen of the right level.

#include "engine/Component.hpp"
#include "engine/Sprite.hpp"
#include "game/progress/Player.hpp"

#include <array>

namespace game {

class ButtonActionController : public engine::Component {
public:
    static inline constinit ButtonActionController* Click = nullptr;
    // The toggle buttons' faces: 0 music on, 1 music off, 2 sound on, 3 sound off.
    std::array<engine::Sprite, 4> ButtonSprite;

    // Opens the play screen of a level-mode record.
    static void ArcadeScene(Player* record);
    // Opens classic stage `stage`.
    static void ClassicScene(int stage);
    // The level map (mode 1) or the home screen (any other mode).
    static void SelectMap(int mode);
    // Flips the music setting.
    static void BMusic();
};

// The level map's camera; for now only the marker index a won level hands over.
class CameraMovement {
public:
    static inline constinit int StarPointMoveIndex = 0;
};

} // namespace game
