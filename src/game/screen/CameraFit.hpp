#pragma once
// Keeps a region of the scene in view whatever the screen's shape: the camera's height is
// chosen so that the region's width and height both fit, inside the band of the screen that a
// canvas's bars leave free (the top bar above, the booster row below). Fits again whenever the
// screen changes size, re-applying the tall-screen rule.

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/UI.hpp"

namespace game {

class CameraFit : public engine::Component {
public:
    // The region that must stay visible, in scene units.
    engine::Vec2 region{7.8f, 13.34f};
    // The region's centre, in scene units.
    engine::Vec2 offset{0, 0};
    // Stretched to cover the whole view (the background), when set.
    engine::Ref<engine::GameObject> cover;
    // The canvas whose bars bound the band, and how far they reach in from the screen's top
    // and bottom edges in its units. The bars' heights are fixed in canvas units, so the band
    // holds still while a bar is hidden (the pause panel hides the top bar).
    engine::Ref<engine::Canvas> bars;
    float topInset = 0;
    float bottomInset = 0;
    // Screen pixels kept clear between the region and the band's edges.
    float marginPx = 4;

    void Awake() override { Fit(); }
    void Update() override { Fit(); }
    void Fit();

private:
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
};

} // namespace game
