#include "engine/UI.hpp"
#include "game/progress/Home.hpp"
#include "game/scenes/SpriteBank.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/scenes/home/HomeParts.hpp"

namespace scenes::home {

using engine::GameObject;

void BuildQuitDialog(game::Home* home) {
    using namespace ui;
    auto* canvas = MakeCanvas("QuitUI", 5);
    auto* dialog = GameObject::Create("PopupAlert", canvas);
    dialog->AddComponent<engine::RectTransform>()->Stretch();
    MakeDimmer("Dim", dialog, 0.6f);
    auto* box = MakeBox("Box", dialog, {0.5f, 0.5f}, {0, 0}, {400, 260});
    AddImage(box, SpriteBank::Get().panel);
    home->Titletext = Caption(box, {0, 80}, {360, 44}, "", 30);
    home->MessageText = Caption(box, {0, 18}, {360, 60}, "", 20, 0xE8E2FF, false);
    engine::Ref<game::Home> ref = home;
    LabelledButton(box, "ExitOK", {-90, -70}, "Yes", [ref] {
        if (ref) ref->ExitOK();
    });
    LabelledButton(box, "ClosePopup", {90, -70}, "No", [ref] {
        if (ref) ref->ClosePopup();
    });
    dialog->SetActive(false);
    home->PopupAlert = dialog;
}

} // namespace scenes::home
