#include "engine/UI.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/navigation/Home.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/scenes/home/HomeParts.hpp"

namespace scenes::home {

using engine::GameObject;

void BuildQuitDialog(game::Home* home) {
    using namespace ui;
    auto* box = MakeDialog("PopupAlert", 5, {400, 260}, 0.6f);
    GameObject* dialog = &box->transform().parent()->gameObject();
    home->Titletext = Caption(box, {0, 80}, {360, 44}, "", 30);
    home->MessageText = Caption(box, {0, 18}, {360, 60}, "", 20, 0xE8E2FF, false);
    engine::Ref<game::Home> ref = home;
    LabelledButton(box, "ExitOK", {-90, -70}, "Yes", [ref] {
        if (ref) ref->ExitOK();
    });
    LabelledButton(box, "ClosePopup", {90, -70}, "No", [ref] {
        if (ref) ref->ClosePopup();
    });
    // While it asks, the back key stops here and does nothing, and the menu behind it takes no
    // keys.
    dialog->AddComponent<engine::BackKeyTarget>();
    dialog->SetActive(false);
    home->PopupAlert = dialog;
}

} // namespace scenes::home
