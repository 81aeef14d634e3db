#pragma once
// The pieces the home screen is assembled from, one builder per file.

#include "engine/GameObject.hpp"

namespace game {
class Home;
}

namespace scenes::home {

// Where the menu panel waits, off screen to the left, before it slides in.
inline constexpr float MENU_START_X = -560;

// The menu: play the levels, classic mode, music, sound and the privacy link.
engine::GameObject* BuildMenuPanel(engine::GameObject* canvas, game::Home* home);
// "Are you sure, you want to quit?" with its yes and no.
void BuildQuitDialog(game::Home* home);
// The invitation to share the game, under the menu.
void BuildShareButton(engine::GameObject* canvas);

} // namespace scenes::home
