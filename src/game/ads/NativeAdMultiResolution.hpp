#pragma once
// Fits a native ad panel to the screen's shape: a 480 x 800 screen keeps the panel as drawn,
// a narrower one narrows it by the screen's percentScale; a wider one keeps it as drawn, since
// widening only the x axis would stretch its tag, button and icon out of shape. On the level
// map both scale factors end 0.05 lower.

#include "game/screen/ScreenFitter.hpp"

namespace game {

class NativeAdMultiResolution : public ScreenFitter {
public:
    static inline constinit float BASE_WIDTH = 480;
    static inline constinit float BASE_HEIGHT = 800;

    void setScale() override;

protected:
    void Unfit() override;

private:
    bool fittedOnMap_ = false;
    float applied_ = 1; // the x factor in use: percentScale, never above 1
};

} // namespace game
