#pragma once
// The frame round the board's shape, assembled from pieces placed cell by cell: straight sides
// just outside a cell's open sides, outer corners where a cell sticks out and inner corners in
// the notches. Every piece shades the band by its distance from the board, so pieces of
// neighbouring cells join into one unbroken frame line.

// Bitmap.hpp uses size_t without including its header.
#include <cstddef>

#include "engine/Bitmap.hpp"
#include "engine/Math.hpp"

#include <array>

namespace art {

// Width of the frame band, in squares (rounded to whole pixels at a given ppu).
inline constexpr float FRAME_THICKNESS = 0.12f;

// A frame picture and where its centre goes, in squares (y up, as on the board), from the
// centre of the square it is attached to.
struct FramePiece {
    engine::Bitmap bitmap;
    engine::Vec2 offset;
};

// Band width in whole pixels at ppu: what the pieces are actually drawn with.
int FrameThicknessPixels(int ppu);
// [0] bottom, [1] top, [2] left, [3] right side of a cell; each one square long.
std::array<FramePiece, 4> FrameSides(int ppu);
// [0]..[3] outer corners of a cell: top-left, top-right, bottom-left, bottom-right.
// [4]..[7] inner corners, offset from the square whose top-right corner is the notch point:
// [4] board to the left and above the notch's empty square, [5] to the right and above,
// [6] to the left and below, [7] to the right and below.
std::array<FramePiece, 8> FrameCorners(int ppu);

} // namespace art
