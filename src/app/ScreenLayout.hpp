#pragma once
// Where the parts of the current screen are, in window pixels (top-left origin): the board's
// frame, the top bar, the booster row, and every visible button and fitted panel by its
// object's name. Lets a layout be checked without looking at it.

#include "engine/Math.hpp"

#include <string>
#include <utility>
#include <vector>

namespace app {

class ScreenLayout {
public:
    using Entry = std::pair<std::string, engine::Rect>;

    // "board" first when a board is built, then "topBar" and "boosterRow" when shown, then the
    // buttons and panels in drawing order. A name seen twice gets "#2", "#3" ... appended.
    static std::vector<Entry> Collect();
    // The world-space bounds of the board's cells and frame pieces, in window pixels; an empty
    // rectangle when no board is built or no camera looks at it.
    static engine::Rect BoardRect();
    // {"name": [x, y, w, h], ...}
    static std::string Json(const std::vector<Entry>& entries);
};

} // namespace app
