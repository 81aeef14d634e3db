#pragma once
// Shrinks its object on screens narrower than 3:5, both axes alike, so a panel laid out for
// 480 x 800 still fits; on screens as wide as that or wider nothing changes.

#include "engine/Component.hpp"
#include "engine/Transform.hpp"

namespace game {

class Resolution : public engine::Component {
public:
    float BASE_WIDTH = 480;
    float BASE_HEIGHT = 800;

    engine::Transform* m_tranform = nullptr;
    float baseRatio = 0;
    float percentScale = 1;

    void Start() override;
    // Refits at once when the window changes size.
    void Update() override;
    void setScale();

private:
    // The factor applied last (1 when the screen was wide enough).
    float applied_ = 1;
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
};

} // namespace game
