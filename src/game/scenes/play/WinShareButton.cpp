#include "game/scenes/play/PlayParts.hpp"

#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "game/scenes/UiKit.hpp"

namespace scenes::play {

void BuildWinShareButton(game::Timer* timer, game::GameController* gc) {
    engine::GameObject* box = timer->WinUI ? timer->WinUI->FindChild("Box") : nullptr;
    if (!box) return;
    engine::Ref<game::GameController> ctl = gc;
    auto* share =
        ui::MakeButton("Share", box, {1, 1}, {-40, -40}, {56, 56}, SpriteBank::Get().button, [ctl] {
            if (ctl) ctl->onShareTouched();
        });
    auto* icon = ui::MakeBox("Icon", &share->gameObject(), {0.5f, 0.5f}, {0, 2}, {44, 44});
    ui::AddImage(icon, SpriteBank::Get().iconShare)->raycastTarget = false;
}

} // namespace scenes::play
