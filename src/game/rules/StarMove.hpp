#pragma once
// The star's fly-in: a glowing star that heads for the board, then follows the star jewel and
// reveals it 1.75 s after it appeared; at the end of its clip the star instruction opens.

#include "engine/Component.hpp"
#include "engine/Routine.hpp"

namespace game {

class StarMove : public engine::Component {
public:
    // Targets compared with the effect's local x and y; -1 = none.
    float X = -1;
    float Y = -1;
    bool actived = false;
    engine::Ref<engine::GameObject> Instruction;
    engine::Ref<engine::GameObject> NoSelect;

    void Start() override;
    void Update() override;

    void MoveToX(float x);
    void MoveToY(float y);
    // Called by the effect's clip when it ends: opens the star instruction.
    void FinishAnim();
    // The instruction's close button.
    void closeInstruction();

private:
    engine::Routine Fly();
    engine::Routine ShowInstruction();
};

} // namespace game
