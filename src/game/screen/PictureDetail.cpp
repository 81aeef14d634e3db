#include "game/screen/PictureDetail.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Base pixels of a board square and UI pixels per canvas unit, as the pictures are baked.
constexpr float BASE_SQUARE_PX = 96;
constexpr float BASE_UI_PX = 2;
// The board's region in squares and the share of the height the bars leave it.
constexpr float REGION_W = 7.8f, REGION_H = 10.6f, BAND_SHARE = 1 - 188.0f / 800;

} // namespace

float PictureDetail::For(int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    float square = std::min(float(width) / REGION_W, float(height) * BAND_SHARE / REGION_H);
    float ui = float(height) / 800;
    float need = std::max(square / BASE_SQUARE_PX, ui / BASE_UI_PX);
    // Half steps, so a window dragged a little bigger does not redraw everything.
    return std::clamp(std::ceil(need * 2) / 2, 1.0f, 3.0f);
}

} // namespace game
