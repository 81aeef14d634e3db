// Pictures drawn again for a grown window: the backend draws a sprite from its sharper copy,
// in the same place and size, and the bank's redraw hands every picture over at once.

#include "backend/headless/OffscreenTarget.hpp"
#include "engine/Renderer.hpp"
#include "engine/SpriteDetail.hpp"
#include "game/scenes/SpriteBank.hpp"
#include "game/screen/PictureDetail.hpp"

#include <gtest/gtest.h>

namespace {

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
    auto draw = [&] {
        target.Device().BeginFrame(engine::Color::Black());
        ctx.SpriteRect(&sprite, place, engine::Color::White(), 1);
        target.Device().EndFrame();
    };
    uint8_t px[4];
    draw();
    ASSERT_TRUE(target.ReadPixel(32, 32, px));
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[2], 0);

    engine::SpriteDetail::Replace(sprite.id,
                                  std::make_shared<engine::Bitmap>(Solid(8, 8, 0, 0, 255)));
    draw();
    ASSERT_TRUE(target.ReadPixel(32, 32, px));
    EXPECT_EQ(px[0], 0) << "the texture was uploaded again from the sharper copy";
    EXPECT_EQ(px[2], 255);
    ASSERT_TRUE(target.ReadPixel(10, 10, px));
    EXPECT_EQ(px[2], 0) << "and drawn in the same place, no larger";
    engine::SpriteDetail::Clear();
}

TEST(SharperPictures, DetailFollowsTheScreenInHalfSteps) {
    struct Case {
        int w, h;
        float detail;
    } cases[] = {{480, 800, 1},  {720, 1280, 1},  {1080, 2160, 1.5f}, {1440, 2160, 2},
                 {1280, 720, 1}, {2160, 3840, 3}, {8000, 8000, 3},    {0, 0, 1}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(game::PictureDetail::For(c.w, c.h), c.detail) << c.w << "x" << c.h;
}

TEST(SharperPictures, BankRedrawsEveryPictureSharperNeverCoarser) {
    const scenes::SpriteBank& bank = scenes::SpriteBank::Get();
    float before = scenes::SpriteBank::Detail();
    scenes::SpriteBank::Rebake(before + 1);
    ASSERT_TRUE(scenes::SpriteBank::FinishRebake(true));
    for (const engine::Sprite* s :
         {&bank.jewels[0], &bank.panel, &bank.sides[1].sprite, &bank.toggleIcons[2]}) {
        const engine::Bitmap* sharper = engine::SpriteDetail::Find(s->id);
        ASSERT_NE(sharper, nullptr);
        // The same picture with more pixels, to a pixel of rounding.
        float k = (before + 1) / before;
        EXPECT_NEAR(float(sharper->width), float(s->Width()) * k, 1.5f);
        EXPECT_NEAR(float(sharper->height), float(s->Height()) * k, 1.5f);
    }
    scenes::SpriteBank::Rebake(before);
    EXPECT_FALSE(scenes::SpriteBank::FinishRebake(true)) << "a smaller size redraws nothing";
    engine::SpriteDetail::Clear();
}

} // namespace
