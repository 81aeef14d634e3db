// Pictures drawn again for a grown window: the backend draws a sprite from its sharper copy,
// in the same place and size, and the bank's redraw hands every picture over at once.

#include "backend/headless/OffscreenTarget.hpp"
#include "engine/Renderer.hpp"
#include "engine/SpriteDetail.hpp"
#include "game/scenes/SpriteBank.hpp"

#include <gtest/gtest.h>

namespace {

// Fills a w x h bitmap with one opaque colour, writing r, g, b, a bytes with alpha fixed at 255.
engine::Bitmap Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    engine::Bitmap bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = bmp.At(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    return bmp;
}

TEST(SharperPictures, BackendDrawsTheSharperCopyInThePicturesPlace) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    backend::OffscreenTarget target(64, 64, "");
    engine::Sprite sprite = engine::Sprite::Make(Solid(4, 4, 255, 0, 0), 4);
    engine::DrawContext ctx;
    ctx.device = &target.Device();
    const engine::Rect place{16, 16, 32, 32};
    // Both draws use the same sprite and the same rectangle, so any difference between them comes
    // from the replacement made in between.
    auto draw = [&] {
        target.Device().BeginFrame(engine::Color::Black());
        ctx.SpriteRect(&sprite, place, engine::Color::White(), 1);
        target.Device().EndFrame();
    };
    uint8_t px[4];
    draw();
    // The rectangle covers 16 to 48 on both axes, so (32, 32) is its centre.
    ASSERT_TRUE(target.ReadPixel(32, 32, px));
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[2], 0);

    // The copy is filed under the sprite's id and the sprite itself is left alone. It is twice as
    // large and blue instead of red, so the colour tells which bitmap was drawn.
    engine::SpriteDetail::Replace(sprite.id,
                                  std::make_shared<engine::Bitmap>(Solid(8, 8, 0, 0, 255)));
    draw();
    ASSERT_TRUE(target.ReadPixel(32, 32, px));
    EXPECT_EQ(px[0], 0) << "the texture was uploaded again from the sharper copy";
    EXPECT_EQ(px[2], 255);
    // Six pixels outside the rectangle. Had the 8 x 8 copy doubled the drawn size about the
    // centre, it would span 0 to 64 and turn this pixel blue.
    ASSERT_TRUE(target.ReadPixel(10, 10, px));
    EXPECT_EQ(px[2], 0) << "and drawn in the same place, no larger";
    // Copies are held outside the sprite and the device, so they are dropped here to keep them
    // from the next test.
    engine::SpriteDetail::Clear();
}

TEST(SharperPictures, BankRedrawsTheShownPicturesSharperNeverCoarser) {
    const scenes::SpriteBank& bank =
        scenes::SpriteBank::Show(scenes::SpriteBank::PLAY | scenes::SpriteBank::MENU);
    const game::PictureDetail before = scenes::SpriteBank::Detail();
    game::PictureDetail grown = before;
    // Board and interface pictures have separate detail values, and both are raised so that either
    // kind has to be redrawn.
    grown.board += 0.5f;
    grown.ui += 0.5f;
    scenes::SpriteBank::Rebake(grown);
    // The sharper copies can be looked up once this has returned true, so it comes before the Find
    // calls below.
    ASSERT_TRUE(scenes::SpriteBank::FinishRebake(true));
    const struct {
        const engine::Sprite* sprite;
        float from, to;
    } cases[] = {{&bank.jewels[0], before.board, grown.board},
                 {&bank.sides[1].sprite, before.board, grown.board},
                 {&bank.panel, before.ui, grown.ui},
                 {&bank.toggleIcons[2], before.ui, grown.ui},
                 {&bank.logoJewels[1], before.ui, grown.ui}};
    for (const auto& c : cases) {
        const engine::Bitmap* sharper = engine::SpriteDetail::Find(c.sprite->id);
        ASSERT_NE(sharper, nullptr);
        // The same picture with more pixels, to a pixel of rounding.
        float k = c.to / c.from;
        // The size must grow by the ratio of the details: going from 1 to 1.5, a picture 40 wide
        // should come back about 60 wide, give or take 1.5.
        EXPECT_NEAR(float(sharper->width), float(c.sprite->Width()) * k, 1.5f);
        EXPECT_NEAR(float(sharper->height), float(c.sprite->Height()) * k, 1.5f);
    }
    // The old detail is 0.5 below what was just drawn, so there is nothing to hand over and the
    // result is false.
    scenes::SpriteBank::Rebake(before);
    EXPECT_FALSE(scenes::SpriteBank::FinishRebake(true)) << "a smaller size redraws nothing";
    engine::SpriteDetail::Clear();
}

} // namespace
