#include "game/art/Frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace art {
namespace {

constexpr int PPU = 48;

TEST(FrameTest, PiecesSitOutsideTheSquareAndAtItsCorners) {
    const int tpx = FrameThicknessPixels(PPU);
    EXPECT_NEAR(float(tpx) / float(PPU), FRAME_THICKNESS, 0.5f / float(PPU));
    const float t = float(tpx) / float(PPU);
    const float out = 0.5f + t / 2, in = 0.5f - t / 2;
    auto sides = FrameSides(PPU);
    auto corners = FrameCorners(PPU);
    struct Case {
        const char* name;
        const FramePiece& piece;
        engine::Vec2 offset;
        int width, height;
    };
    const Case cases[] = {
        {"bottom side", sides[0], {0, -out}, PPU, tpx},
        {"top side", sides[1], {0, out}, PPU, tpx},
        {"left side", sides[2], {-out, 0}, tpx, PPU},
        {"right side", sides[3], {out, 0}, tpx, PPU},
        {"outer top-left", corners[0], {-out, out}, tpx, tpx},
        {"outer top-right", corners[1], {out, out}, tpx, tpx},
        {"outer bottom-left", corners[2], {-out, -out}, tpx, tpx},
        {"outer bottom-right", corners[3], {out, -out}, tpx, tpx},
        // Inner corners hang off the top-right corner of their square, inside the empty one.
        {"inner, board left and above", corners[4], {out, in}, tpx, tpx},
        {"inner, board right and above", corners[5], {in, in}, tpx, tpx},
        {"inner, board left and below", corners[6], {out, out}, tpx, tpx},
        {"inner, board right and below", corners[7], {in, out}, tpx, tpx},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.piece.offset.x, c.offset.x, 1e-5f) << c.name;
        EXPECT_NEAR(c.piece.offset.y, c.offset.y, 1e-5f) << c.name;
        EXPECT_EQ(c.piece.bitmap.width, c.width) << c.name;
        EXPECT_EQ(c.piece.bitmap.height, c.height) << c.name;
    }
}

// Lays the frame round a board shape with the board's placement rules and checks the result
// is one unbroken band: solid all round just outside the cells, nothing on the cells and
// nothing beyond the band.
TEST(FrameTest, PiecesJoinIntoOneBandRoundAnyShape) {
    // Rows from the top (y = 8) down; a hole, notches, a peninsula and two cells touching
    // only at a corner (x = 5..6 at the bottom).
    const char* rows[9] = {"0111110", "1111111", "1101011", "1111111", "0111110",
                           "0011100", "1110111", "1111100", "1100010"};
    int map[7][9] = {};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 7; ++x)
            map[x][y] = rows[8 - y][x] - '0';
    auto code = [&](int x, int y) { return (x < 0 || y < 0 || x > 6 || y > 8) ? 0 : map[x][y]; };
    auto onBoard = [](int x, int y) { return x >= 0 && y >= 0 && x <= 6 && y <= 8; };

    // Board squares are PPU pixels; a margin of one square all round; y grows upwards.
    const int w = 9 * PPU, h = 11 * PPU;
    std::vector<uint8_t> alpha(size_t(w) * size_t(h), 0);
    auto put = [&](const FramePiece& piece, int sx, int sy) {
        const engine::Bitmap& b = piece.bitmap;
        float cx = (float(sx) + 1.5f + piece.offset.x) * PPU;
        float cy = float(h) - (float(sy) + 1.5f + piece.offset.y) * PPU;
        int x0 = int(std::lround(cx - float(b.width) / 2));
        int y0 = int(std::lround(cy - float(b.height) / 2));
        for (int y = 0; y < b.height; ++y) {
            for (int x = 0; x < b.width; ++x) {
                uint8_t& a = alpha[size_t(y0 + y) * size_t(w) + size_t(x0 + x)];
                a = std::max(a, b.At(x, y)[3]);
            }
        }
    };
    auto sides = FrameSides(PPU);
    auto corners = FrameCorners(PPU);
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (map[x][y] < 1) {
                auto cell = [&](int a, int b) { return onBoard(a, b) && map[a][b] >= 1; };
                if (cell(x - 1, y) && cell(x, y - 1)) put(corners[6], x - 1, y - 1);
                if (cell(x - 1, y) && cell(x, y + 1)) put(corners[4], x - 1, y);
                if (cell(x + 1, y) && cell(x, y - 1)) put(corners[7], x, y - 1);
                if (cell(x + 1, y) && cell(x, y + 1)) put(corners[5], x, y);
                continue;
            }
            bool left = code(x - 1, y) == 0, right = code(x + 1, y) == 0;
            bool top = code(x, y + 1) == 0, bot = code(x, y - 1) == 0;
            if (left) put(sides[2], x, y);
            if (right) put(sides[3], x, y);
            if (top) put(sides[1], x, y);
            if (bot) put(sides[0], x, y);
            if (top && left && code(x - 1, y + 1) == 0) put(corners[0], x, y);
            if (top && right && code(x + 1, y + 1) == 0) put(corners[1], x, y);
            if (bot && left && code(x - 1, y - 1) == 0) put(corners[2], x, y);
            if (bot && right && code(x + 1, y - 1) == 0) put(corners[3], x, y);
        }
    }

    // Distance in pixels from a pixel centre to the nearest cell square.
    auto distanceToBoard = [&](int px, int py) {
        float bx = (float(px) + 0.5f) / PPU - 1.0f;
        float by = (float(h) - float(py) - 0.5f) / PPU - 1.0f;
        float best = 1e9f;
        for (int x = 0; x < 7; ++x) {
            for (int y = 0; y < 9; ++y) {
                if (map[x][y] < 1) continue;
                float dx = std::max({float(x) - bx, 0.0f, bx - float(x + 1)});
                float dy = std::max({float(y) - by, 0.0f, by - float(y + 1)});
                best = std::min(best, std::sqrt(dx * dx + dy * dy) * PPU);
            }
        }
        return best;
    };
    const float band = float(FrameThicknessPixels(PPU));
    int checked = 0;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            float d = distanceToBoard(px, py);
            uint8_t a = alpha[size_t(py) * size_t(w) + size_t(px)];
            if (d == 0.0f) {
                ASSERT_EQ(a, 0) << "frame drawn over a cell at " << px << "," << py;
            } else if (d < band - 1.0f) {
                ASSERT_EQ(a, 255) << "gap in the frame at " << px << "," << py;
                ++checked;
            } else if (d > band + 1.0f) {
                ASSERT_EQ(a, 0) << "frame beyond its band at " << px << "," << py;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

} // namespace
} // namespace art
