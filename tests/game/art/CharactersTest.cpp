/*
 * Draws the bosses, the player, the cracked glass and the bubble, and judges them by measurements
 * on their pixels. Body and MeanColour reduce a figure to a mask and an average colour, both
 * counting only pixels with alpha of 200 or more, so shape and colour are measured over the same
 * area. The tests then compare bosses with each other, with their hurt pictures and with the
 * numbers that wrap round to them.
 */
#include "game/art/Characters.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace art {
namespace {

// Pixels the figure itself covers (its soft ground shadow stays below this alpha).
std::vector<bool> Body(const engine::Bitmap& b) {
    std::vector<bool> mask(size_t(b.width) * size_t(b.height));
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = b.pixels[i * 4 + 3] >= 200;
    return mask;
}

// Average r, g, b over the figure.
std::array<double, 3> MeanColour(const engine::Bitmap& b) {
    std::array<double, 3> sum{};
    double n = 0;
    for (size_t i = 0; i < b.pixels.size(); i += 4) {
        if (b.pixels[i + 3] < 200) continue;
        for (size_t k = 0; k < 3; ++k)
            sum[k] += b.pixels[i + k];
        ++n;
    }
    // A picture with no pixel over the threshold divides by 1 and gives 0, 0, 0 instead of NaN.
    for (double& s : sum)
        s /= n > 0 ? n : 1;
    return sum;
}

TEST(CharactersTest, EachBossHasItsOwnSilhouetteAndColour) {
    std::vector<engine::Bitmap> bosses;
    for (int n = 1; n <= BOSS_COUNT; ++n)
        bosses.push_back(Boss(n, 120));
    for (int a = 0; a < BOSS_COUNT; ++a) {
        for (int b = a + 1; b < BOSS_COUNT; ++b) {
            std::vector<bool> ma = Body(bosses[size_t(a)]), mb = Body(bosses[size_t(b)]);
            // Overlap is shared pixels over pixels in either mask. Two figures of 100 pixels
            // sharing 90 give 90 / 110 = 0.82 and pass; sharing 95 gives 95 / 105 = 0.905 and
            // fails. The masks can be walked with one index because the bosses are drawn at the
            // same size.
            int both = 0, either = 0;
            for (size_t i = 0; i < ma.size(); ++i) {
                both += ma[i] && mb[i];
                either += ma[i] || mb[i];
            }
            ASSERT_GT(either, 0);
            EXPECT_LT(double(both) / either, 0.9) << "bosses " << a + 1 << " and " << b + 1;
            std::array<double, 3> ca = MeanColour(bosses[size_t(a)]);
            std::array<double, 3> cb = MeanColour(bosses[size_t(b)]);
            // Straight-line distance between the mean colours, on the 0 to 255 scale of the
            // channels. Differences of 30, 20 and 20 give about 41 and just pass.
            double distance = std::hypot(ca[0] - cb[0], ca[1] - cb[1], ca[2] - cb[2]);
            EXPECT_GT(distance, 40.0) << "bosses " << a + 1 << " and " << b + 1;
        }
    }
}

TEST(CharactersTest, PicturesHaveTheAskedSizeAndRepeat) {
    struct Case {
        std::string name;
        int width, height;
        std::function<engine::Bitmap()> draw;
    };
    std::vector<Case> cases;
    for (int n = 1; n <= BOSS_COUNT; ++n) {
        // The number is captured by value because the drawing runs in the later loop, after n has
        // gone.
        cases.push_back({"boss " + std::to_string(n), 150, 150, [n] { return Boss(n, 150); }});
        cases.push_back(
            {"hurt boss " + std::to_string(n), 150, 150, [n] { return BossHurt(n, 150); }});
    }
    cases.push_back({"small boss", 16, 16, [] { return Boss(3, 16); }});
    cases.push_back({"player", 130, 130, [] { return Player(130); }});
    cases.push_back({"cracked glass", 360, 640, [] { return CrackedGlass(360, 640); }});
    cases.push_back({"bubble", 300, 140, [] { return Bubble(300, 140); }});

    for (const Case& c : cases) {
        engine::Bitmap b = c.draw();
        ASSERT_EQ(b.width, c.width) << c.name;
        ASSERT_EQ(b.height, c.height) << c.name;
        ASSERT_EQ(b.pixels.size(), size_t(c.width) * size_t(c.height) * 4) << c.name;
        EXPECT_EQ(b.pixels, c.draw().pixels) << c.name << " differs between two calls";
        // Every picture stands free: its corner pixel is see-through.
        EXPECT_EQ(b.At(0, 0)[3], 0) << c.name;
        EXPECT_EQ(b.At(c.width - 1, c.height - 1)[3], 0) << c.name;
    }
}

TEST(CharactersTest, BossNumbersComeRound) {
    // Numbers wrap into 1 to 5 in both directions: 12 is two full rounds past 2, 0 steps back from
    // 1 to 5, and -4 is one round before 1. A plain remainder would not do for the negative ones,
    // since in C++ it keeps the sign.
    const std::pair<int, int> same[] = {{6, 1}, {10, 5}, {12, 2}, {0, 5}, {-1, 4}, {-4, 1}};
    for (auto [number, boss] : same)
        EXPECT_EQ(Boss(number, 48).pixels, Boss(boss, 48).pixels) << "boss " << number;
    EXPECT_EQ(BossHurt(7, 48).pixels, BossHurt(2, 48).pixels);
}

TEST(CharactersTest, HurtBossKeepsItsShapeAndFlashesLighter) {
    auto brightness = [](const engine::Bitmap& b) {
        std::array<double, 3> c = MeanColour(b);
        return c[0] + c[1] + c[2];
    };
    for (int n = 1; n <= BOSS_COUNT; ++n) {
        engine::Bitmap calm = Boss(n, 120), hurt = BossHurt(n, 120);
        EXPECT_NE(calm.pixels, hurt.pixels) << "boss " << n;
        std::vector<bool> a = Body(calm), b = Body(hurt);
        int both = 0, either = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            both += a[i] && b[i];
            either += a[i] || b[i];
        }
        // The same overlap measure as between bosses, but with a floor: the flash may disturb a
        // few edge pixels and no more. Two empty masks would give 0 / 0, which is NaN and fails
        // the comparison.
        EXPECT_GT(double(both) / either, 0.95) << "boss " << n;
        // Brightness is the sum of three channel means, from 0 to 765, so 100 asks for about 33
        // more per channel.
        EXPECT_GT(brightness(hurt), brightness(calm) + 100.0) << "boss " << n;
    }
}

// The game mirrors the player to face right, so the picture must face left: the wand held
// out in front reaches further from the middle than anything behind.
TEST(CharactersTest, PlayerFacesLeft) {
    engine::Bitmap b = Player(120);
    // The limits start crossed, so the first body pixel sets both. If there is none, right stays
    // at -1 and the assertion after the loops stops the test.
    int left = b.width, right = -1;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            if (b.At(x, y)[3] < 200) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_GE(right, 0);
    // The middle column is 60. A figure spanning columns 10 to 100 reaches 50 to the left and 40
    // to the right, and passes.
    EXPECT_GT(b.width / 2 - left, right - b.width / 2);
}

TEST(CharactersTest, CrackedGlassIsMostlyClear) {
    engine::Bitmap b = CrackedGlass(480, 800);
    size_t clear = 0, strong = 0;
    double alpha = 0;
    for (size_t i = 3; i < b.pixels.size(); i += 4) {
        // Only alpha of exactly 0 counts as clear, so a faint haze over the whole picture would
        // fail this count even if its average alpha stayed low.
        clear += b.pixels[i] == 0;
        strong += b.pixels[i] >= 100;
        alpha += b.pixels[i] / 255.0;
    }
    const double pixels = 480.0 * 800.0;
    EXPECT_GT(double(clear) / pixels, 0.8);
    EXPECT_LT(alpha / pixels, 0.05);
    // ...but the cracks are there to see.
    EXPECT_GT(strong, 1000u);
}

} // namespace
} // namespace art
