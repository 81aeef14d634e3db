#include "engine/UI.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/map/LevelPopupEvent.hpp"
#include "game/scenes/NativeAdPanel.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/scenes/map/MapParts.hpp"
#include "game/screen/Resolution.hpp"

namespace scenes::map {

using engine::GameObject;

void BuildLevelPopup(game::CameraMovement* cam) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    using namespace ui;
    auto* canvas = MakeCanvas("PopupUI", 4);
    // Children in the order the camera reads them: 1-3 stars, 5 best score, 7 level number.
    // The popup's own scale is the show tween's; a holder around it fits narrow screens.
    auto* fit = MakeBox("PopUpFit", canvas, {0.5f, 0.5f}, {0, 0}, {400, 420});
    fit->AddComponent<game::Resolution>();
    auto* popup = MakeBox("PopUp", fit, {0.5f, 0.5f}, {0, 0}, {400, 420});
    popup->AddComponent<game::LevelPopupEvent>();
    auto* back = MakeBox("Back", popup, {0.5f, 0.5f}, {0, 0}, {400, 420}); // 0
    AddImage(back, bank.panel);
    for (int i = 0; i < 3; ++i) { // 1, 2, 3
        float x = float(i - 1) * 92;
        AddImage(MakeBox("Star", popup, {0.5f, 0.5f}, {x, i == 1 ? 70.0f : 56.0f}, {84, 84}),
                 bank.starEmpty);
    }
    Caption(popup, {0, -10}, {300, 30}, "Best score", 18, 0xE8E2FF, false); // 4
    Caption(popup, {0, -42}, {300, 40}, "0", 28, 0xFFFFFF);                 // 5
    Caption(popup, {0, 160}, {300, 30}, "Level", 20, 0xE8E2FF, false);      // 6
    Caption(popup, {0, 128}, {300, 46}, "01", 36);                          // 7
    engine::Ref<game::CameraMovement> ref = cam;
    engine::Button* play = LabelledButton(
        popup, "Play", {0, -120}, "Play",
        [ref] {
            if (ref) ref->ArcadeScene();
        },
        200);
    // Play is what the popup is for: the first Tab rings it, not the close button above.
    play->tabFirst = true;
    auto* close =
        MakeButton("Close", popup, {0.5f, 0.5f}, {178, 188}, {56, 56}, bank.button, [ref] {
            if (ref) ref->UnfreezeMap();
        });
    AddImage(MakeBox("Icon", &close->gameObject(), {0.5f, 0.5f}, {0, 0}, {40, 40}), bank.iconClose);
    // Shown in place of the level when its file is missing or refused.
    auto* notice = MakeBox("Notice", popup, {0.5f, 0.5f}, {0, -178}, {360, 40});
    AddImage(notice, {}, engine::Color::Hex(0x5A1030, 0.9f));
    Caption(notice, {0, 0}, {350, 36}, "This level could not be loaded.", 18, 0xFFE0D0, false);
    notice->SetActive(false);
    cam->LevelNotice = notice;

    // The native ad panel, under the popup's box, made when the popup opens.
    cam->nativeAdManager = AddNativeAdManager(popup, popup, {0.5f, 0}, {0, -90}, {440, 140});

    // The back key closes the popup, as its close button does, and goes no further; while it
    // is open the map behind it takes no keys, wheel or drags.
    popup->AddComponent<engine::BackKeyTarget>()->onBack = [ref] {
        if (ref) ref->UnfreezeMap();
    };
    popup->transform().localScale = {0, 0, 1};
    popup->SetActive(false);
    cam->PopUp = popup;
    cam->star = {bank.starFilled, bank.starEmpty};
}

} // namespace scenes::map
