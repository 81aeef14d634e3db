/*
 * Builds the how-to-play popup and the text in it, and leaves it switched off in the controller's
 * FirstLevelPopup field. The text is composed once, during the build, so the mode and the stage
 * must be settled before then; a later change does not reach the label. The button and the back
 * key close it through the same controller call.
 */
#include "game/scenes/play/PlayParts.hpp"

#include "engine/UI.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/Resolution.hpp"

namespace scenes::play {

using engine::AnimationClip;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Level mode is won by clearing the glowing cells and bringing the star down; a classic stage
// by reaching its score target.
std::string FirstLevelText() {
    using game::PLayerInfo;
    if (PLayerInfo::MODE == 1)
        return "Swap two jewels to line up three\nof a colour. Clear every glowing\ncell, "
               "then bring the star\ndown to the bottom of the board!";
    // Without a MapPlayer the text speaks of stage 1. The target grows in step with the stage, so
    // stage 3 asks for three times ClassicBaseScore.
    int stage = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 1;
    return "Swap two jewels to line up three\nof a colour. Reach " +
           std::to_string(stage * game::Timer::ClassicBaseScore) + " points\nto clear stage " +
           std::to_string(stage) + ", and keep\na move on the board!";
}

void BuildFirstLevelPopup(game::GameController* gc) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    using namespace ui;
    auto* canvas = MakeCanvas("PopupUI", 3);
    auto* popup = GameObject::Create("FirstLevelPopup", canvas);
    popup->AddComponent<engine::RectTransform>()->Stretch();
    MakeDimmer("Dim", popup, 0.55f);
    auto* box = MakeBox("Box", popup, {0.5f, 0.5f}, {0, 0}, {400, 330});
    box->AddComponent<game::Resolution>();
    AddImage(box, bank.panel);
    MakeLabel("Title", box, {0.5f, 1}, {0, -44}, {360, 40}, "How to play", 28,
              engine::Color::Hex(0xFFE9A8))
        ->outline = 0;
    auto* body = MakeLabel("Body", box, {0.5f, 0.5f}, {0, 10}, {360, 150}, FirstLevelText(), 18,
                           engine::Color::Hex(0xE8E2FF), false);
    body->outline = 0;
    // Both close handlers keep the plain gc pointer, so the controller has to outlive the popup.
    MakeButton("Close", box, {0.5f, 0}, {0, 52}, {180, 64}, bank.button,
               [gc] { gc->HideFirstLevelPopup(); });
    // Placed over the button as a sibling with the same anchor, offset and size, which have to
    // change together.
    MakeLabel("CloseText", box, {0.5f, 0}, {0, 52}, {180, 64}, "Play!", 24);
    // The back key closes it as its button does; the board behind never sees the key.
    popup->AddComponent<engine::BackKeyTarget>()->onBack = [gc] { gc->HideFirstLevelPopup(); };
    popup->SetActive(false);
    gc->FirstLevelPopup = popup;
}

} // namespace scenes::play
