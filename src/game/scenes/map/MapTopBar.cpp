/*
 * Puts the home button over the map on a canvas of its own, ordered below the level popup's.
 */
#include "engine/UI.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/navigation/ButtonActionController.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/scenes/map/MapParts.hpp"

namespace scenes::map {

void BuildMapTopBar() {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    using namespace ui;
    auto* canvas = MakeCanvas("MapTopUI", 2);
    // Anchored to the top left corner; centred 44 units in, the 64-unit button keeps a margin of
    // 12.
    auto* home = MakeButton("HomeButton", canvas, {0, 1}, {44, -44}, {64, 64}, bank.button,
                            [] { game::ButtonActionController::HomeScene(); });
    AddImage(MakeBox("Icon", &home->gameObject(), {0.5f, 0.5f}, {0, 0}, {44, 44}), bank.iconHome);
}

} // namespace scenes::map
