/*
 * Checks cell pictures by properties of their pixels, with no stored images to compare against.
 * Cell numbers 1 to 9 are drawn as a base or an overlay at a given square size, and Weight reduces
 * a base to one number so that neighbouring types can be ranked.
 */
#include "game/art/Cells.hpp"

#include <gtest/gtest.h>

namespace art {
namespace {

// Mean alpha-weighted darkness: how heavy a tile reads.
double Weight(const engine::Bitmap& b) {
    double sum = 0;
    for (size_t i = 0; i < b.pixels.size(); i += 4) {
        double a = b.pixels[i + 3] / 255.0;
        double light = (b.pixels[i] + b.pixels[i + 1] + b.pixels[i + 2]) / (3 * 255.0);
        // An opaque black pixel adds 1.5, an opaque white one 0.5 and a clear one 0, so greater
        // cover adds weight even in a light colour.
        sum += a * (1.5 - light);
    }
    return sum / double(b.pixels.size() / 4);
}

TEST(CellsTest, TilesAreOneSquareAndRepeatable) {
    for (int ppu : {40, 96}) {
        for (int n = 1; n <= 9; ++n) {
            for (bool overlay : {false, true}) {
                engine::Bitmap b = overlay ? CellOverlay(n, ppu) : CellBase(n, ppu);
                ASSERT_EQ(b.width, ppu);
                ASSERT_EQ(b.height, ppu);
                engine::Bitmap again = overlay ? CellOverlay(n, ppu) : CellBase(n, ppu);
                EXPECT_EQ(b.pixels, again.pixels) << (overlay ? "overlay " : "base ") << n;
            }
        }
    }
}

TEST(CellsTest, PlainTileIsSeeThroughAndLayersReadDeeper) {
    engine::Bitmap plain = CellBase(1, 64);
    for (size_t i = 3; i < plain.pixels.size(); i += 4)
        ASSERT_LT(plain.pixels[i], 128) << "the plain tile must let the backdrop through";
    double previous = Weight(plain);
    for (int type = 2; type <= 9; ++type) {
        engine::Bitmap b = CellBase(type, 64);
        double w = Weight(b);
        EXPECT_GT(w, previous) << "type " << type << " must read deeper than type " << type - 1;
        previous = w;
    }
}

TEST(CellsTest, OverlaysDifferForLockIceAndTheRest) {
    engine::Bitmap lock = CellOverlay(4, 64), ice = CellOverlay(5, 64), other = CellOverlay(1, 64);
    EXPECT_NE(lock.pixels, ice.pixels);
    EXPECT_NE(lock.pixels, other.pixels);
    EXPECT_NE(ice.pixels, other.pixels);
    // Number 9 has no overlay of its own: it must give the same picture as 1.
    EXPECT_EQ(CellOverlay(9, 64).pixels, other.pixels);
}

} // namespace
} // namespace art
