/*
 * Puts the invite button on a full-screen holder that also carries the NativeShare component; a
 * press plays the click sound if there is a sound controller, then asks that component to share.
 */
#include "engine/UI.hpp"
#include "game/ads/NativeShare.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/scenes/home/HomeParts.hpp"
#include "game/sound/SoundController.hpp"

namespace scenes::home {

void BuildShareButton(engine::GameObject* canvas) {
    auto* holder = engine::GameObject::Create("Share", canvas);
    holder->AddComponent<engine::RectTransform>()->Stretch();
    engine::Ref<game::NativeShare> share = holder->AddComponent<game::NativeShare>();
    // Under the menu, where a thumb finds it.
    auto* button = ui::LabelledButton(
        holder, "ShareButton", {0, -352}, "     Invite a friend",
        [share] {
            if (game::SoundController::Sound) game::SoundController::Sound->Click();
            if (share) share->onShareTouched();
        },
        260);
    // Anchored to the button's left edge: centred 36 units in, the icon spans 16 to 56, and the
    // caption's leading spaces push its text clear of it.
    auto* icon = ui::MakeBox("Icon", &button->gameObject(), {0, 0.5f}, {36, 2}, {40, 40});
    // The icon lies over the button, so it must not catch presses meant for it.
    ui::AddImage(icon, art::SpriteBank::Get().iconShare)->raycastTarget = false;
}

} // namespace scenes::home
