#pragma once
// The gravity and refill driver: disabled while idle, armed by every clear. A quiet period after
// the last arming it drops the jewels, refills the board from above, serves the requests for a
// bonus power and the star, and checks the board for a move.

#include "engine/Component.hpp"
#include "engine/Routine.hpp"

namespace game {

class SpawnController : public engine::Component {
public:
    // New jewels of one column start at these local heights, one row apart.
    static constexpr float REFILL_HEIGHT = 10.0f;
    // The board is tested for a move this long after each refill.
    static constexpr float NOMOVE_CHECK_DELAY = 0.5f;
    // A dead board's jewels fade for this long before the reshuffle.
    static constexpr float RESHUFFLE_DELAY = 0.7f;

    // Quiet time left before the next pass; every arming and every power step refills it.
    float DELAY = 0;

    // Counts the quiet time down; at its end starts the pass and goes idle.
    void Update() override;
    // Enabled, it counts down to the next drop.
    double UpdateDueIn() const override { return 0; }

    // One pass: gravity, then at the end of the frame the refill and the requests.
    engine::Routine DropAndSpawn();
    // Every jewel not on a lock moves down to its landing square, bottom row first.
    void Drop();
    // Fills every empty cell from above the board (none below a lock, none while not playing),
    // then starts the no-move check.
    void Spawn();
    // Serves GameController::isAddPower.
    void BonusPower();
    // Serves GameController::isShowStar.
    void ShowStar();
    // After the refill: a dead board is reshuffled in level mode and loses in classic mode.
    engine::Routine checkNomoremove();
    // The no-move notice, the jewels fading, then the reshuffle.
    engine::Routine ReSpawnGrib();
};

} // namespace game
