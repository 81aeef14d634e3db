#pragma once
// The star's fly-in: a glowing star that heads for the board, then follows the star jewel and
// reveals it 1.75 s after it appeared; the star instruction, asked for at the end of its clip,
// opens once the star shows.

#include "engine/Component.hpp"
#include "engine/Routine.hpp"

namespace game {

class StarMove : public engine::Component {
public:
    // Targets compared with the effect's local x and y; -1 once reached.
    float X = -1;
    float Y = -1;
    bool actived = false;
    engine::Ref<engine::GameObject> Instruction;
    engine::Ref<engine::GameObject> NoSelect;

    void Start() override;
    void Update() override;
    // While the star is on its way to its square.
    double UpdateDueIn() const override;

    void MoveToX(float x);
    void MoveToY(float y);
    // Called by the effect's clip when it ends: opens the star instruction as soon as the star
    // is visible.
    void FinishAnim();
    // The instruction's close button; the effect goes with the panel.
    void closeInstruction();

private:
    // Whether X and Y hold a target: -1 alone cannot say so, as the board's third column
    // stands at x = -1.
    bool hasX_ = false;
    bool hasY_ = false;
    bool starShown = false;
    bool instructionPending = false;

    engine::Routine Fly();
    engine::Routine ShowInstruction();
};

} // namespace game
