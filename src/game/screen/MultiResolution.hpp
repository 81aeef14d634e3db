#pragma once
// Makes its object's horizontal scale follow the screen's width: wider on screens wider than
// 3:5, narrower on narrower ones; the height is untouched. Used on bars that span the screen.

#include "engine/Component.hpp"
#include "engine/Transform.hpp"

namespace game {

class MultiResolution : public engine::Component {
public:
    static constexpr float BASE_WIDTH = 480;
    static constexpr float BASE_HEIGHT = 800;

    engine::Transform* m_tranform = nullptr;
    float baseRatio = 0;
    float percentScale = 1;
    // When false the object narrows on narrow screens but never widens: for rows whose
    // children sit at fixed offsets (icons with their badges), which a wider frame would
    // pull apart.
    bool widens = true;

    void Start() override;
    // Refits at once when the window changes size.
    void Update() override;
    // Multiplies the current x scale by the screen's percentScale.
    void setScale();

private:
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
    float applied_ = 1;
};

} // namespace game
