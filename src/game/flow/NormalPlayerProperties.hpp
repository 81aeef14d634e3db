/*
 * Keeps the pose a character starts from, so that it can be mirrored for one side of the board and
 * later put back.
 */
#pragma once
// One player character shown with the board on normal levels.

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"

#include <string>

namespace game {

class NormalPlayerProperties : public engine::Component {
public:
    // Left and Right equal the sign ShowPlayer receives, so the two compare as integers; Forward
    // makes it skip mirroring.
    enum class FaceDirection { Forward = 0, Left = -1, Right = 1 };

    FaceDirection direction = FaceDirection::Left;
    engine::Ref<engine::GameObject> parentTransform;
    std::string idle, matchMovement, winMovement, loseMovement;
    engine::Vec3 originalPosition;
    engine::Vec3 originalScale{1, 1, 1};

    void Start() override;
    void GetOriginalScale();
    void ShowPlayer(int dir);
    void HidePlayer();
    void changeDirection(int flip);
    void ResetPlayer();
};

} // namespace game
