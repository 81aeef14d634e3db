/*
 * Checks the jewels and the marks laid over them by counting pixels by alpha. Body turns a jewel
 * into a mask, which lets the colours be compared by outline alone, and the other tests measure
 * size, edge smoothness and where a mark leaves its square clear. Drawing must depend on nothing
 * but its arguments, as repeated calls have to agree byte for byte.
 */
#include "game/art/Jewels.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace art {
namespace {

// Pixels the jewel's body covers (its soft shadow stays below this alpha).
std::vector<bool> Body(const engine::Bitmap& b) {
    std::vector<bool> mask(size_t(b.width) * size_t(b.height));
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = b.pixels[i * 4 + 3] >= 200;
    return mask;
}

TEST(JewelsTest, EachColourHasItsOwnSilhouette) {
    std::vector<std::vector<bool>> bodies;
    for (int colour = 0; colour < JEWEL_COLOURS; ++colour)
        bodies.push_back(Body(Jewel(colour, 64)));
    for (int a = 0; a < JEWEL_COLOURS; ++a) {
        for (int b = a + 1; b < JEWEL_COLOURS; ++b) {
            // Shared pixels over pixels in either mask: 1 for identical outlines, 0 for outlines
            // that never meet. Colour plays no part, so two jewels that differ only in hue fail
            // here.
            int both = 0, either = 0;
            for (size_t i = 0; i < bodies[size_t(a)].size(); ++i) {
                both += bodies[size_t(a)][i] && bodies[size_t(b)][i];
                either += bodies[size_t(a)][i] || bodies[size_t(b)][i];
            }
            ASSERT_GT(either, 0);
            EXPECT_LT(double(both) / either, 0.9) << "colours " << a << " and " << b;
        }
    }
}

TEST(JewelsTest, PiecesAreOneSquareSmoothAndRepeatable) {
    struct Case {
        std::string name;
        std::function<engine::Bitmap(int)> draw;
    };
    std::vector<Case> cases;
    for (int c = 0; c < JEWEL_COLOURS; ++c)
        cases.push_back({"jewel " + std::to_string(c), [c](int ppu) { return Jewel(c, ppu); }});
    // These two functions already take just the square size, so they go in directly, while Jewel
    // and PowerMark need a lambda to fix their first argument.
    cases.push_back({"multi-colour", MultiColourJewel});
    cases.push_back({"star", StarJewel});
    for (int p = 1; p <= 4; ++p)
        cases.push_back({"power " + std::to_string(p), [p](int ppu) { return PowerMark(p, ppu); }});

    for (const Case& c : cases) {
        for (int ppu : {40, 96}) {
            engine::Bitmap b = c.draw(ppu);
            ASSERT_EQ(b.width, ppu) << c.name;
            ASSERT_EQ(b.height, ppu) << c.name;
            EXPECT_EQ(b.pixels, c.draw(ppu).pixels) << c.name << " differs between two calls";
            int opaque = 0, partial = 0;
            for (size_t i = 3; i < b.pixels.size(); i += 4) {
                // Full and partial alpha are counted apart: a hard-edged shape would have no
                // partial pixels, and a mere haze no opaque ones.
                opaque += b.pixels[i] == 255;
                partial += b.pixels[i] > 0 && b.pixels[i] < 255;
            }
            EXPECT_GT(opaque, 0) << c.name;
            // Smooth edges leave a band of partly transparent pixels round every shape.
            EXPECT_GT(partial, ppu) << c.name;
        }
    }
}

// A mark sits over a jewel: it must leave the square's corners clear and mark the middle.
TEST(JewelsTest, PowerMarksLeaveTheCornersClear) {
    for (int power = 1; power <= 4; ++power) {
        engine::Bitmap b = PowerMark(power, 96);
        for (auto [x, y] : {std::pair{0, 0}, {95, 0}, {0, 95}, {95, 95}})
            EXPECT_EQ(b.At(x, y)[3], 0) << "power " << power;
        int solid = 0;
        // The middle third of the square, 32 by 32 or 1024 pixels, of which more than 100 must be
        // fully opaque.
        for (int y = 32; y < 64; ++y)
            for (int x = 32; x < 64; ++x)
                solid += b.At(x, y)[3] == 255;
        EXPECT_GT(solid, 100) << "power " << power;
    }
}

} // namespace
} // namespace art
