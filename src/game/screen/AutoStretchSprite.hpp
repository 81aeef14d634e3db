#pragma once
// Stretches its sprite to cover the main camera's whole view: a backdrop that never shows an
// edge, whatever the screen's shape.

#include "engine/Component.hpp"

namespace game {

class AutoStretchSprite : public engine::Component {
public:
    // Cover the view while keeping the picture's proportions (the larger of the two fits).
    bool KeepAspectRatio = true;
    // Fit again every frame: for views that move or resize (a resizable window).
    bool ExecuteOnUpdate = false;

    void Awake() override { Resize(KeepAspectRatio); }
    void Update() override {
        if (ExecuteOnUpdate) Resize(KeepAspectRatio);
    }
    // Does nothing without a sprite or a main camera.
    void Resize(bool keepAspect);
};

} // namespace game
