#pragma once
// How sharp the pictures must be drawn for a screen: the factor over their base pixels that
// keeps a board square and the UI at least one picture pixel per screen pixel.

namespace game {

class PictureDetail {
public:
    // 1, 1.5, 2, 2.5 or 3 for a screen of width x height pixels (the play screen's layout:
    // canvases follow the height, the board fills the band between the bars).
    static float For(int width, int height);
};

} // namespace game
