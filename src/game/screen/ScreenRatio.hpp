#pragma once
// How much wider (above 1) or narrower (below 1) the screen is than the 480 x 800 portrait
// the scenes are laid out for: the width a 3:5 screen of this height would have, and the
// screen's width over it.

namespace game {

struct ScreenRatio {
    float baseRatio = 0;
    float percentScale = 1;

    // From the screen's size in pixels; a screen without height reads as the reference shape.
    static ScreenRatio Of(float baseWidth, float baseHeight, int screenWidth, int screenHeight) {
        ScreenRatio r;
        r.baseRatio = baseWidth / baseHeight * float(screenHeight);
        r.percentScale = r.baseRatio > 0 ? float(screenWidth) / r.baseRatio : 1.0f;
        return r;
    }
};

} // namespace game
