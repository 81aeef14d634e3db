#include "game/screen/PictureDetail.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Base pixels of a board square (and of a map unit) and UI pixels per canvas unit.
constexpr float BASE_SQUARE_PX = 96;
constexpr float BASE_UI_PX = 2;
// The play screen as its camera fits it: the board's region in squares, the bars above and
// below it in canvas units (of an 800-unit-high canvas) and the margin in pixels.
constexpr float REGION_W = 7.8f, REGION_H = 10.6f, BARS = 92 + 134, MARGIN_PX = 4;
// The map's camera: at least this half height, and this width in view.
constexpr float MAP_MIN_HALF = 400 * 0.01046083f, MAP_VIEW_W = 5.4f;

float Step(float need) {
    return std::clamp(std::ceil(need / PictureDetail::STEP - 1e-4f) * PictureDetail::STEP,
                      PictureDetail::MIN, PictureDetail::MAX);
}

} // namespace

PictureDetail PictureDetail::For(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const float w = float(width), h = float(height);
    const float aspect = w / h;
    float band = h - BARS * h / 800 - 2 * MARGIN_PX;
    if (band < h * 0.25f) band = h;
    const float boardHalf = std::max(REGION_H / 2 * h / band, REGION_W / aspect / 2);
    const float mapHalf = std::max(MAP_MIN_HALF, MAP_VIEW_W / aspect / 2);
    PictureDetail d;
    d.board = Step(h / (2 * boardHalf) / BASE_SQUARE_PX);
    d.map = Step(h / (2 * mapHalf) / BASE_SQUARE_PX);
    d.ui = Step(h / 800 / BASE_UI_PX);
    return d;
}

PictureDetail PictureDetail::Max(const PictureDetail& o) const {
    return {std::max(board, o.board), std::max(map, o.map), std::max(ui, o.ui)};
}

bool PictureDetail::Covers(const PictureDetail& o) const {
    return board >= o.board && map >= o.map && ui >= o.ui;
}

} // namespace game
