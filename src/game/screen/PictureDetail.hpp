#pragma once
// How many pixels the pictures need for a screen: factors over their base pixels (96 per board
// square, 2 per canvas unit) that give about one picture pixel per screen pixel, for the three
// ways pictures are shown: the play screen's board, the level map and the canvases.

namespace game {

struct PictureDetail {
    // Pictures are drawn with at least and at most these factors.
    static constexpr float MIN = 0.25f;
    static constexpr float MAX = 3;
    // Factors are rounded up to eighths, so a window dragged a little bigger redraws nothing.
    static constexpr float STEP = 0.125f;

    float board = 1; // world pictures of the play screen
    float map = 1;   // world pictures of the level map
    float ui = 1;    // canvas pictures

    // For a screen of width x height pixels, as the play screen's camera, the map's camera
    // and the canvases (which follow the height) show them there.
    static PictureDetail For(int width, int height);
    // The larger factor of each.
    PictureDetail Max(const PictureDetail& other) const;
    // Every factor at least other's.
    bool Covers(const PictureDetail& other) const;
    bool operator==(const PictureDetail&) const = default;
};

} // namespace game
