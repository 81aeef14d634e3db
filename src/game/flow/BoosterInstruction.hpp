#pragma once
// The booster hints: the pulsing hand over the board while a booster is armed, the arrows
// that point at the booster buttons, and the free tutorial boosters of level 1. Its own
// object is the hand overlay.

#include "engine/GameObject.hpp"
#include "engine/Math.hpp"
#include "engine/UI.hpp"

namespace game {

class BoosterInstruction : public engine::Component {
public:
    engine::Ref<engine::Image> handImage;
    engine::Ref<engine::Text> instructionText;
    // One pulse of the hand, and the scale it pulses to.
    float time = 1;
    engine::Vec2 scale{0.3f, 0.3f};
    // The booster buttons; the second child of each is its arrow.
    engine::Ref<engine::GameObject> MultiColorBooster;
    engine::Ref<engine::GameObject> RawBooster;

    // Shows the hand for the armed booster, and marks that booster's tutorial as done.
    void ShowInstrucion();
    void HideInstruction();
    void OnDisable() override;
    void ShowMultiBoosterArrow();
    void ShowRawBoosterArrow();
    // The free tutorial boosters, each given only until the player has armed one once.
    void UseMultiColorBooster();
    void UseRawBooster();

private:
    static void SetArrow(engine::GameObject* button, bool shown);
    void HideArmedArrow();
};

} // namespace game
