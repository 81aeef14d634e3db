/*
 * Builds what the end of a level puts on screen, all of it hidden: a small banner and a full
 * screen for a win, and the same pair for a loss. Each finished piece is handed over through a
 * field of the timer, and the buttons call back into that timer. The WinUI and LoseUI components
 * receive the labels, and for a win the gold stars, that carry the results.
 */
#include "game/scenes/play/PlayParts.hpp"

#include "engine/UI.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/WinUI.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/Resolution.hpp"

namespace scenes::play {

using engine::AnimationClip;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using ui::Caption;
using ui::LabelledButton;

// The button callbacks hold the plain timer pointer, so the timer has to outlive these screens.
void BuildResults(game::Timer* timer) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    // Order 6 puts the results over the pause panel (4) and the star instruction (5), but under
    // the native ad (7).
    auto* canvas = ui::MakeCanvas("ResultCanvas", 6);

    // Banners shown first, then the screens.
    auto* winBanner = ui::MakeBox("StarsUIWin", canvas, {0.5f, 0.5f}, {0, 60}, {380, 140});
    winBanner->AddComponent<game::Resolution>();
    ui::AddImage(winBanner, bank.panel);
    Caption(winBanner, {0, 20}, {400, 60}, "Level Complete!", 36);
    Caption(winBanner, {0, -34}, {400, 30}, "Well played", 20, 0xD8D0FF, false);
    winBanner->SetActive(false);
    timer->StarsUIWin = winBanner;
    auto* loseBanner = ui::MakeBox("StarsUILose", canvas, {0.5f, 0.5f}, {0, 60}, {380, 140});
    loseBanner->AddComponent<game::Resolution>();
    ui::AddImage(loseBanner, bank.panel);
    Caption(loseBanner, {0, 20}, {400, 60}, "Out of time", 36);
    Caption(loseBanner, {0, -34}, {400, 30}, "So close!", 20, 0xD8D0FF, false);
    loseBanner->SetActive(false);
    timer->StarsUILose = loseBanner;

    auto* winScreen = GameObject::Create("WinUI", canvas);
    winScreen->AddComponent<engine::RectTransform>()->Stretch();
    // The dimmer hangs on the stretched screen object, not on the box, so it still covers
    // everything when Resolution shrinks the box.
    ui::MakeDimmer("Dim", winScreen, 0.55f);
    // BuildWinShareButton finds this object by the name "Box"; under another name it would return
    // without adding its button.
    auto* wbox = ui::MakeBox("Box", winScreen, {0.5f, 0.5f}, {0, 0}, {400, 470});
    wbox->AddComponent<game::Resolution>();
    ui::AddImage(wbox, bank.panel);
    Caption(wbox, {0, 190}, {360, 50}, "Level Complete!", 32);
    auto* win = winScreen->AddComponent<game::WinUI>();
    for (int i = 0; i < 3; ++i) {
        // The stars stand 100 units apart with the middle one 14 higher: i = 0, 1, 2 gives (-100,
        // 110), (0, 124), (100, 110).
        Vec2 at{float(i - 1) * 100, 110 + (i == 1 ? 14.0f : 0.0f)};
        auto* slot = ui::MakeBox("StarSlot", wbox, {0.5f, 0.5f}, at, {88, 88});
        ui::AddImage(slot, bank.starEmpty);
        // The gold star shares its slot's place and starts hidden, so the empty star shows until
        // this one is activated. Stargold runs left to right, index 0 being the left star.
        auto* gold = ui::MakeBox("Stargold", wbox, {0.5f, 0.5f}, at, {88, 88});
        ui::AddImage(gold, bank.starFilled);
        gold->SetActive(false);
        win->Stargold.emplace_back(gold);
    }
    Caption(wbox, {-80, 30}, {160, 30}, "Score", 20, 0xD8D0FF, false);
    win->Score = Caption(wbox, {80, 30}, {160, 30}, "0", 24);
    Caption(wbox, {-80, -10}, {160, 30}, "Seconds left", 20, 0xD8D0FF, false);
    win->TimeBonus = Caption(wbox, {80, -10}, {160, 30}, "0", 24);
    Caption(wbox, {-80, -50}, {160, 30}, "Best", 20, 0xD8D0FF, false);
    win->Best = Caption(wbox, {80, -50}, {160, 30}, "0", 24);
    LabelledButton(
        wbox, "Restart", {-120, -170}, "Again", [timer] { timer->Restart(); }, 110);
    LabelledButton(
        wbox, "Home", {0, -170}, "Home", [timer] { timer->Home(); }, 110);
    LabelledButton(
        wbox, "Next", {120, -170}, "Next", [timer] { timer->Next(); }, 110);
    // A result screen takes the back key and does nothing with it: no popup left under it
    // may close behind it.
    winScreen->AddComponent<engine::BackKeyTarget>();
    winScreen->SetActive(false);
    timer->WinUI = winScreen;

    auto* loseScreen = GameObject::Create("LoseUI", canvas);
    loseScreen->AddComponent<engine::RectTransform>()->Stretch();
    ui::MakeDimmer("Dim", loseScreen, 0.55f);
    auto* lbox = ui::MakeBox("Box", loseScreen, {0.5f, 0.5f}, {0, 0}, {400, 360});
    lbox->AddComponent<game::Resolution>();
    ui::AddImage(lbox, bank.panel);
    Caption(lbox, {0, 130}, {360, 50}, "Level Failed", 32);
    // A loss reports the score and the best only, so there are no stars or seconds to wire here.
    auto* lose = loseScreen->AddComponent<game::LoseUI>();
    Caption(lbox, {-80, 50}, {160, 30}, "Score", 20, 0xD8D0FF, false);
    lose->Score = Caption(lbox, {80, 50}, {160, 30}, "0", 24);
    Caption(lbox, {-80, 10}, {160, 30}, "Best", 20, 0xD8D0FF, false);
    lose->Best = Caption(lbox, {80, 10}, {160, 30}, "0", 24);
    LabelledButton(
        lbox, "Restart", {-80, -110}, "Again", [timer] { timer->Restart(); }, 140);
    LabelledButton(
        lbox, "Home", {80, -110}, "Home", [timer] { timer->Home(); }, 140);
    loseScreen->AddComponent<engine::BackKeyTarget>();
    loseScreen->SetActive(false);
    timer->LoseUI = loseScreen;
}

} // namespace scenes::play
