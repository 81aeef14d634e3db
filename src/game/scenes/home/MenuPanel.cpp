/*
 * Assembles the home menu as one panel whose buttons, toggles and privacy link are its children,
 * so they move and scale with it. The level and classic buttons call static navigation functions,
 * while the privacy button goes through the Home object passed in. The panel is returned at its
 * off-screen start; nothing here slides it in.
 */
#include "engine/UI.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/navigation/ButtonActionController.hpp"
#include "game/navigation/Home.hpp"
#include "game/scenes/SoundMusicToggles.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/scenes/home/HomeParts.hpp"
#include "game/screen/Resolution.hpp"

namespace scenes::home {

using engine::GameObject;

GameObject* BuildMenuPanel(GameObject* canvas, game::Home* home) {
    using namespace ui;
    using game::ButtonActionController;
    auto* panel = MakeBox("MenuPanel", canvas, {0.5f, 0.5f}, {MENU_START_X, -120}, {380, 400});
    AddImage(panel, art::SpriteBank::Get().panel);
    panel->AddComponent<game::Resolution>();

    LabelledButton(
        panel, "LevelButton", {0, 120}, "Play levels", [] { ButtonActionController::SelectMap(1); },
        260);
    LabelledButton(
        panel, "ClassicButton", {0, 40}, "Classic", [] { ButtonActionController::ClassicScene(1); },
        260);

    // Music and sound: icon toggles that show the stored settings and apply them to the
    // players (here and whenever the screen starts).
    BuildSoundMusicToggles(panel, panel, {-70, -50}, {70, -50});

    // The handler keeps a Ref and tests it at the moment of the press, so a press with no Home
    // behind it does nothing.
    engine::Ref<game::Home> homeRef = home;
    LabelledButton(
        panel, "PrivacyButton", {0, -140}, "Privacy policy",
        [homeRef] {
            if (homeRef) homeRef->OpenPolicy();
        },
        260);
    return panel;
}

} // namespace scenes::home
