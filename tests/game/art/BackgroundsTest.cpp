/*
 * Draws each background at a small size and checks that it is opaque, comes out identical when
 * drawn again and differs from those before it.
 */
#include "game/art/Backgrounds.hpp"

#include <gtest/gtest.h>

namespace art {
namespace {

TEST(BackgroundsTest, OpaqueAtTheAskedSizeDistinctAndRepeatable) {
    std::vector<engine::Bitmap> all;
    for (int i = 0; i < BACKGROUNDS; ++i) {
        engine::Bitmap b = Background(i, 90, 160);
        ASSERT_EQ(b.width, 90);
        ASSERT_EQ(b.height, 160);
        // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
        for (size_t p = 3; p < b.pixels.size(); p += 4)
            ASSERT_EQ(b.pixels[p], 255) << "background " << i << " must be fully opaque";
        EXPECT_EQ(b.pixels, Background(i, 90, 160).pixels) << "background " << i;
        // Comparing with the earlier ones alone still covers every pair.
        for (const engine::Bitmap& other : all)
            EXPECT_NE(b.pixels, other.pixels) << "background " << i;
        all.push_back(std::move(b));
    }
    // Sizes that do not divide evenly into the coarse drawing grid still fill every pixel.
    engine::Bitmap odd = Background(2, 1081, 1917);
    EXPECT_EQ(odd.width, 1081);
    EXPECT_EQ(odd.height, 1917);
    EXPECT_EQ(odd.At(1080, 1916)[3], 255);
}

} // namespace
} // namespace art
