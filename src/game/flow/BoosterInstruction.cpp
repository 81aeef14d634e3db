/*
 * Shows and hides the hand overlay and the button arrows, and hands out the tutorial boosters. The
 * state is shared through GameController's currentBooster and two saved flags: ShowInstrucion sets
 * the flag of the armed booster, and the Use methods do nothing once that flag is set. The tween
 * started on showing is cancelled in OnDisable.
 */
#include "game/flow/BoosterInstruction.hpp"

#include "engine/PlayerPrefs.hpp"
#include "engine/Tween.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/rules/GameController.hpp"

namespace game {

using Booster = GameController::BoosterType;

void BoosterInstruction::SetArrow(engine::GameObject* button, bool shown) {
    if (!button) return;
    // A button with fewer than two children has no arrow and is left as it is.
    if (engine::GameObject* arrow = button->Child(1)) arrow->SetActive(shown);
}

void BoosterInstruction::ShowInstrucion() {
    gameObject().SetActive(true);
    if (handImage)
        engine::Tween::Scale(&handImage->gameObject(), {scale.x, scale.y, 0}, time).SetPingPong();
    GameController* gc = GameController::action;
    Booster armed = gc ? gc->currentBooster : Booster::None;
    // The arrow has done its work once the booster is armed. With none armed, the hand still shows
    // but no flag is saved.
    if (armed == Booster::MultiColor) {
        SetArrow(MultiColorBooster, false);
        engine::PlayerPrefs::SetInt(keys::MULTI_BOOSTER, 1);
    } else if (armed == Booster::Raw) {
        SetArrow(RawBooster, false);
        engine::PlayerPrefs::SetInt(keys::RAW_BOOSTER, 1);
    }
}

void BoosterInstruction::HideInstruction() {
    gameObject().SetActive(false);
    // The pulse may stop at any size; full scale is restored so that the next one starts from 1.
    if (handImage) handImage->transform().localScale = {1, 1, 1};
}

void BoosterInstruction::OnDisable() {
    if (handImage) engine::Tween::Cancel(&handImage->gameObject());
    HideArmedArrow();
}

void BoosterInstruction::HideArmedArrow() {
    GameController* gc = GameController::action;
    Booster armed = gc ? gc->currentBooster : Booster::None;
    if (armed == Booster::MultiColor) SetArrow(MultiColorBooster, false);
    if (armed == Booster::Raw) SetArrow(RawBooster, false);
}

void BoosterInstruction::ShowMultiBoosterArrow() {
    SetArrow(MultiColorBooster, true);
}

void BoosterInstruction::ShowRawBoosterArrow() {
    SetArrow(RawBooster, true);
}

void BoosterInstruction::UseMultiColorBooster() {
    if (engine::PlayerPrefs::GetInt(keys::MULTI_BOOSTER, 0) != 0) return;
    if (MultiColorBooster) MultiColorBooster->SetActive(true);
    if (GameController* gc = GameController::action) gc->isMultiColorAvailable = true;
    ShowMultiBoosterArrow();
}

void BoosterInstruction::UseRawBooster() {
    if (engine::PlayerPrefs::GetInt(keys::RAW_BOOSTER, 0) != 0) return;
    if (RawBooster) RawBooster->SetActive(true);
    ShowRawBoosterArrow();
    if (GameController* gc = GameController::action) gc->isRawAvailable = true;
}

} // namespace game
