#include "game/art/Frame.hpp"

#include "engine/GameObject.hpp"
#include "support/BoardFrame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

// Lets the board lay the frame's pieces round a few drawn shapes and checks each result is one
// unbroken band: solid all round just outside the cells, nothing on the cells and nothing
// beyond the band.
TEST(FrameTest, PiecesJoinIntoOneBandRoundAnyShape) {
    auto sides = FrameSides(PPU);
    auto corners = FrameCorners(PPU);
    // The board's templates: each piece's picture, offset by the piece's own offset.
    std::map<std::string, const FramePiece*> pictures;
    std::array<engine::Template, 4> sideTemplates;
    std::array<engine::Template, 8> cornerTemplates;
    auto templateOf = [&](const std::string& name, const FramePiece& piece) {
        pictures[name] = &piece;
        return engine::Template([name, offset = piece.offset] {
            auto* obj = engine::GameObject::Create(name);
            obj->transform().localPosition = {offset.x, offset.y, 0};
            return obj;
        });
    };
    for (size_t i = 0; i < 4; ++i)
        sideTemplates[i] = templateOf("side" + std::to_string(i), sides[i]);
    for (size_t i = 0; i < 8; ++i)
        cornerTemplates[i] = templateOf("corner" + std::to_string(i), corners[i]);

    // Rows from the top (y = 8) down.
    const std::vector<std::vector<std::string>> shapes = {
        // A hole, notches, a peninsula and two cells touching only at a corner (x = 5..6 at
        // the bottom).
        {"0111110", "1111111", "1101011", "1111111", "0111110", "0011100", "1110111", "1111100",
         "1100010"},
        // One cell.
        {"0000000", "0000000", "0000000", "0000000", "0001000", "0000000", "0000000", "0000000",
         "0000000"},
        // An L and, beside it, two cells meeting at a corner.
        {"0000000", "0000000", "0000000", "0000000", "0000000", "0000010", "0100100", "0110000",
         "0000000"},
    };
    for (const auto& rows : shapes) {
        SCOPED_TRACE(rows[4] + " / " + rows[6]);
        int map[7][9] = {};
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 7; ++x)
                map[x][y] = rows[size_t(8 - y)][size_t(x)] - '0';
        std::vector<test::PlacedPiece> placed =
            test::PlaceFrame(rows, sideTemplates, cornerTemplates);

        // Board squares are PPU pixels; a margin of one square all round; y grows upwards.
        const int w = 9 * PPU, h = 11 * PPU;
        std::vector<uint8_t> alpha(size_t(w) * size_t(h), 0);
        for (const test::PlacedPiece& p : placed) {
            const engine::Bitmap& b = pictures.at(p.name)->bitmap;
            float cx = (p.at.x + 1.5f) * PPU;
            float cy = float(h) - (p.at.y + 1.5f) * PPU;
            int x0 = int(std::lround(cx - float(b.width) / 2));
            int y0 = int(std::lround(cy - float(b.height) / 2));
            for (int y = 0; y < b.height; ++y) {
                for (int x = 0; x < b.width; ++x) {
                    uint8_t& a = alpha[size_t(y0 + y) * size_t(w) + size_t(x0 + x)];
                    a = std::max(a, b.At(x, y)[3]);
                }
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
        EXPECT_GT(checked, 100);
    }
}

} // namespace
} // namespace art
