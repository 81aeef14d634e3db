/*
 * Builds the map's loading screen, a dark dimmer with a title and an empty bar, and gives the
 * loader both the bar's fill to advance and the overlay that holds it all.
 */
#include "engine/UI.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/map/DataLoader.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/scenes/map/MapParts.hpp"

namespace scenes::map {

using engine::GameObject;

void BuildLoadingOverlay(game::DataLoader* loader) {
    using namespace ui;
    auto* canvas = MakeCanvas("LoadingUI", 6);
    auto* overlay = GameObject::Create("LoadingParent", canvas);
    overlay->AddComponent<engine::RectTransform>()->Stretch();
    MakeDimmer("Dim", overlay, 0.85f);
    Caption(overlay, {0, 40}, {400, 50}, "Level map", 34);
    loader->processbar = MakeFillBar("Bar", overlay, {0, -20}, {300, 20});
    loader->LoadingParent = overlay;
}

} // namespace scenes::map
