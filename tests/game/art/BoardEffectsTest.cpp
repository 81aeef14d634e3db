/*
 * Draws each board effect twice and checks that it has the requested size, comes out byte for byte
 * the same and is not blank; a vertical bolt must also carry the horizontal one's alpha with the
 * axes swapped.
 */
#include "game/art/BoardEffects.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace art {
namespace {

TEST(EffectsTest, SizesFollowTheRequestAndDrawingRepeats) {
    struct Case {
        const char* name;
        std::function<engine::Bitmap()> draw;
        int width, height;
    };
    const Case cases[] = {
        {"selector", [] { return Selector(96); }, 96, 96},
        {"spark", [] { return Spark(40); }, 40, 40},
        {"ring", [] { return Ring(64); }, 64, 64},
        {"shard", [] { return Shard(24); }, 24, 24},
        {"glow", [] { return Glow(50); }, 50, 50},
        {"bolt across", [] { return LightningBolt(300, 40, false); }, 300, 40},
        {"bolt down", [] { return LightningBolt(300, 40, true); }, 40, 300},
        {"bomb burst", [] { return BombBurst(120); }, 120, 120},
    };
    for (const Case& c : cases) {
        engine::Bitmap b = c.draw();
        EXPECT_EQ(b.width, c.width) << c.name;
        EXPECT_EQ(b.height, c.height) << c.name;
        EXPECT_EQ(b.pixels, c.draw().pixels) << c.name;
        int visible = 0;
        // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 counts those
        // not fully transparent.
        for (size_t i = 3; i < b.pixels.size(); i += 4)
            visible += b.pixels[i] > 0;
        EXPECT_GT(visible, 0) << c.name;
    }
}

TEST(EffectsTest, VerticalBoltIsTheHorizontalOneTurned) {
    engine::Bitmap across = LightningBolt(200, 30, false);
    engine::Bitmap down = LightningBolt(200, 30, true);
    // Turning swaps x and y: alpha at (199, 0) across must equal alpha at (0, 199) down.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(across.At(x, y)[3], down.At(y, x)[3]);
}

} // namespace
} // namespace art
