/*
 * Builds the rating prompt hidden and hands it to the camera object, whose methods answer both
 * buttons and the back key. The handlers hold a Ref and do nothing once it is empty.
 */
#include "engine/UI.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/scenes/map/MapParts.hpp"

namespace scenes::map {

using engine::GameObject;

void BuildRateUsPrompt(game::CameraMovement* cam) {
    using namespace ui;
    auto* box = MakeDialog("RateUsMenu", 5, {400, 280}, 0.5f);
    // The dialog's root, not the panel: switching it off hides the dimmer too, and the back key
    // target on it goes with it.
    GameObject* prompt = &box->transform().parent()->gameObject();
    Caption(box, {0, 90}, {360, 44}, "Enjoying Glimmerfizz?", 28);
    Caption(box, {0, 30}, {360, 60}, "A rating helps other players\nfind the game.", 18, 0xE8E2FF,
            false);
    engine::Ref<game::CameraMovement> ref = cam;
    LabelledButton(box, "Rate", {-90, -70}, "Rate us", [ref] {
        if (ref) ref->BRatee();
    });
    LabelledButton(box, "Later", {90, -70}, "Later", [ref] {
        if (ref) ref->HideRateUsMenu();
    });
    // The back key means "Later", and never reaches the map behind the prompt.
    prompt->AddComponent<engine::BackKeyTarget>()->onBack = [ref] {
        if (ref) ref->HideRateUsMenu();
    };
    prompt->SetActive(false);
    cam->RateUsMenu = prompt;
}

} // namespace scenes::map
