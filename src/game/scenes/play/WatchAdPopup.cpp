/*
 * Builds the hidden popup that offers a booster in return for watching a video. WatchAdBooster
 * holds the three offer pictures and the picture and text parts that present an offer, while the
 * timer holds the popup itself and its clock label. Watch goes to StartPlayingAd on the booster;
 * the close button and the back key both go to HideWatchVid on the timer.
 */
#include "game/scenes/play/PlayParts.hpp"
#include "game/sound/SoundController.hpp"

#include "engine/UI.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/WatchAdBooster.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/Resolution.hpp"

namespace scenes::play {

using engine::GameObject;
using ui::Caption;

void BuildWatchAdPopup(game::Timer* timer) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    // Order 3 keeps the offer under the pause panel, whose canvas has order 4.
    auto* canvas = ui::MakeCanvas("WatchAdCanvas", 3);
    auto* popup = GameObject::Create("WatchAdUI", canvas);
    popup->AddComponent<engine::RectTransform>()->Stretch();
    ui::MakeDimmer("Dim", popup, 0.55f);
    auto* box = ui::MakeBox("Box", popup, {0.5f, 0.5f}, {0, 20}, {380, 400});
    ui::AddImage(box, bank.panel);
    // Like every dialog, the popup shrinks whole on screens narrower than 3:5.
    box->AddComponent<game::Resolution>();

    auto* offer = popup->AddComponent<game::WatchAdBooster>();
    offer->timeBooster = bank.offerTime;
    offer->multicolorBooster = bank.offerMulti;
    offer->rawBooster = bank.offerRow;
    auto* logo = ui::MakeBox("BoosterLogo", box, {0.5f, 0.5f}, {0, 104}, {140, 140});
    // The time offer's picture only fills the image at first, just as the main text and the
    // description start empty.
    offer->boosterLogo = ui::AddImage(logo, bank.offerTime);
    offer->boosterLogo->raycastTarget = false;
    offer->MainText = Caption(box, {0, 10}, {340, 40}, "", 28);
    auto* timeLine = Caption(box, {-30, -34}, {200, 34}, "Time left", 22, 0xD8D0FF, false);
    timeLine->halign = engine::HAlign::Right;
    offer->TimeText = timeLine;
    // A child of the "Time left" line, so it moves and hides with it. The line is 200 wide and
    // right-aligned, ending 100 right of its centre; the clock is 100 wide around 160 and starts
    // at 110, which leaves a gap of 10 between words and digits.
    auto* clock = ui::MakeLabel("WatchAdTime", &timeLine->gameObject(), {0.5f, 0.5f}, {160, 0},
                                {100, 34}, "4:30", 26, engine::Color::Hex(0xFFE9A8));
    clock->halign = engine::HAlign::Left;
    timer->watchAdTimeText = clock;
    offer->DescriptionText = Caption(box, {0, -74}, {340, 34}, "", 20, 0xD8D0FF, false);

    engine::Ref<game::WatchAdBooster> offerRef = offer;
    auto* watch = ui::LabelledButton(
        box, "Watch", {0, -140}, "    Watch video",
        [offerRef] {
            // The click sound is optional: without a sound controller the button still works.
            if (game::SoundController::Sound) game::SoundController::Sound->Click();
            if (offerRef) offerRef->StartPlayingAd();
        },
        240);
    // The badge sits at the button's left end, in the room the label's leading spaces make, and
    // lets touches through to the button.
    auto* badge = ui::MakeBox("Video", &watch->gameObject(), {0, 0.5f}, {38, 2}, {36, 36});
    ui::AddImage(badge, bank.videoBadge)->raycastTarget = false;

    engine::Ref<game::Timer> timerRef = timer;
    ui::MakeButton("Close", box, {1, 1}, {-26, -26}, {48, 48}, bank.iconClose, [timerRef] {
        if (game::SoundController::Sound) game::SoundController::Sound->Click();
        if (timerRef) timerRef->HideWatchVid();
    });
    // The back key closes the popup as its close button does, and goes no further.
    popup->AddComponent<engine::BackKeyTarget>()->onBack = [timerRef] {
        if (game::SoundController::Sound) game::SoundController::Sound->Click();
        if (timerRef) timerRef->HideWatchVid();
    };
    popup->SetActive(false);
    timer->watchAdUI = popup;
}

} // namespace scenes::play
