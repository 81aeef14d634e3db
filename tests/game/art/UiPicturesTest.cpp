/*
 * Checks the interface pictures as plain bitmaps: each keeps its requested size and repeats
 * exactly when drawn again, no two icon kinds share a picture, and a panel's alpha stays constant
 * across its middle.
 */
#include "game/art/UiPictures.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace art {
namespace {

TEST(UiTest, SizesFollowTheRequestAndDrawingRepeats) {
    struct Case {
        std::string name;
        std::function<engine::Bitmap()> draw;
        int width, height;
    };
    std::vector<Case> cases = {
        {"panel", [] { return Panel(200, 120, 30); }, 200, 120},
        {"button", [] { return ButtonFace(180, 64, 0x3CC85A); }, 180, 64},
        {"bar frame", [] { return BarFrame(300, 30); }, 300, 30},
        {"bar fill", [] { return BarFill(300, 30, 0xFFC21F); }, 300, 30},
        {"star filled", [] { return StarIcon(48, true); }, 48, 48},
        {"star empty", [] { return StarIcon(48, false); }, 48, 48},
    };
    // The loop ends at BoosterRow, so a kind placed after it in the enum is not drawn here.
    for (int k = 0; k <= int(IconKind::BoosterRow); ++k)
        cases.push_back(
            {"icon " + std::to_string(k), [k] { return Icon(IconKind(k), 56); }, 56, 56});
    for (const Case& c : cases) {
        engine::Bitmap b = c.draw();
        EXPECT_EQ(b.width, c.width) << c.name;
        EXPECT_EQ(b.height, c.height) << c.name;
        EXPECT_EQ(b.pixels, c.draw().pixels) << c.name;
        int visible = 0;
        for (size_t i = 3; i < b.pixels.size(); i += 4)
            visible += b.pixels[i] > 0;
        // More than a tenth of the pixels must show: a 56 by 56 icon has 3136, so at least 314
        // need some alpha.
        EXPECT_GT(visible, b.width * b.height / 10) << c.name;
    }
}

TEST(UiTest, IconsAreDistinctPictures) {
    std::vector<engine::Bitmap> icons;
    for (int k = 0; k <= int(IconKind::BoosterRow); ++k)
        icons.push_back(Icon(IconKind(k), 48));
    for (size_t a = 0; a < icons.size(); ++a)
        for (size_t b = a + 1; b < icons.size(); ++b)
            EXPECT_NE(icons[a].pixels, icons[b].pixels) << "icons " << a << " and " << b;
}

// Nine-slicing stretches the middle of a panel: every row through the middle must be alike.
TEST(UiTest, PanelMiddleStretchesCleanly) {
    engine::Bitmap p = Panel(200, 160, 30);
    // Leaves out 40 columns at each end, where the corners may change the alpha. The rest must
    // match column 100 of the same row; only alpha is compared, so colour may vary.
    for (int x = 40; x < 160; ++x)
        for (int y = 0; y < 160; ++y)
            ASSERT_EQ(p.At(x, y)[3], p.At(100, y)[3]) << x << "," << y;
}

} // namespace
} // namespace art
