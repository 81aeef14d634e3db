#pragma once
// The pieces the level map is assembled from, one builder per file.

#include "engine/GameObject.hpp"

namespace game {
class CameraMovement;
class DataLoader;
class MapCulling;
} // namespace game

namespace scenes::map {

// Drawing order of the map, back to front.
enum Order {
    ORDER_BACKDROP = -100,
    ORDER_PATH = -50,
    ORDER_FACE = 10,
    ORDER_STARS = 11,
    ORDER_LABEL = 12,
    ORDER_MARKER = 20,
};

// Backdrop stretches and path tiles along the whole map, handed to the culling.
void BuildMapWorld(game::MapCulling* culling);
// The star marker; child 0 bobs with the "StarPoint" clip.
engine::GameObject* BuildStarMarker();
// Stars, best score, "07"-style level number, play and close; the notice for a level that
// cannot be loaded.
void BuildLevelPopup(game::CameraMovement* cam);
void BuildRateUsPrompt(game::CameraMovement* cam);
// The home button and the title over the map.
void BuildMapTopBar();
// The loading bar and overlay shown while the buttons are built.
void BuildLoadingOverlay(game::DataLoader* loader);

} // namespace scenes::map
