#pragma once
// Keeps a region of the scene in view whatever the screen's shape: the camera's height is
// chosen so that the region's width and height both fit.

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace game {

class CameraFit : public engine::Component {
public:
    // The region that must stay visible, in scene units, centred on the camera.
    engine::Vec2 region{7.8f, 13.34f};
    // Where the camera looks, in scene units.
    engine::Vec2 offset{0, 0};
    // Stretched to cover the whole view (the background), when set.
    engine::Ref<engine::GameObject> cover;

    void Awake() override { Fit(); }
    void Update() override { Fit(); }
    void Fit();
};

} // namespace game
