#pragma once
// Fits a native ad panel to the screen's shape: a 480 x 800 screen keeps the panel as drawn,
// a narrower one narrows it by the screen's percentScale; a wider one keeps it as drawn, since
// widening only the x axis would stretch its tag, button and icon out of shape. On the level
// map both scale factors end 0.05 lower.

#include "engine/Component.hpp"

namespace game {

class NativeAdMultiResolution : public engine::Component {
public:
    static inline constinit float BASE_WIDTH = 480;
    static inline constinit float BASE_HEIGHT = 800;

    engine::Transform* m_tranform = nullptr;
    // The width a 480:800 screen of this height would have, and the screen's width over it.
    float baseRatio = 0;
    float percentScale = 1;

    void Start() override;
    // Refits at once when the window changes size.
    void Update() override;
    void setScale();

private:
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
    bool fittedOnMap_ = false;
    float applied_ = 1; // the x factor in use: percentScale, never above 1
};

} // namespace game
