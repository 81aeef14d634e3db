/*
 * Adds a share button to the finished win screen and passes its taps to the game controller.
 */
#include "game/scenes/play/PlayParts.hpp"
#include "game/sound/SoundController.hpp"

#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "game/scenes/UiKit.hpp"

namespace scenes::play {

void BuildWinShareButton(game::Timer* timer, game::GameController* gc) {
    // BuildResults has to run first, as it sets timer->WinUI and names the box; without either, no
    // button is added.
    engine::GameObject* box = timer->WinUI ? timer->WinUI->FindChild("Box") : nullptr;
    if (!box) return;
    engine::Ref<game::GameController> ctl = gc;
    // Between the results and the buttons that leave the screen.
    auto* share = ui::LabelledButton(
        box, "Share", {0, -110}, "     Share",
        [ctl] {
            if (game::SoundController::Sound) game::SoundController::Sound->Click();
            if (ctl) ctl->onShareTouched();
        },
        170);
    // Hung on the button so it moves with it, and deaf to touches so that taps on the icon still
    // share.
    auto* icon = ui::MakeBox("Icon", &share->gameObject(), {0, 0.5f}, {36, 2}, {40, 40});
    ui::AddImage(icon, art::SpriteBank::Get().iconShare)->raycastTarget = false;
}

} // namespace scenes::play
