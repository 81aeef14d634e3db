// Pictures drawn again for a grown window: the backend draws a sprite from its sharper copy,
// in the same place and size, and the bank's redraw hands every picture over at once.

#include "backend/headless/OffscreenTarget.hpp"
#include "backend/sdl/SdlRenderDevice.hpp"
#include "engine/Renderer.hpp"
#include "engine/SpriteDetail.hpp"
#include "game/art/SpriteBank.hpp"

#include <gtest/gtest.h>

namespace {

// Draws flat red sprites, swaps in blue copies of twice the size through SpriteDetail, and reads
// pixels back to see which bitmap was drawn and where. A last test asks the sprite bank for larger
// pictures and compares the sizes of the copies it hands over. SpriteDetail is shared by the whole
// process and looked up by sprite id, so each test clears it at its end.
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
    // Covers pixels 16 to 47 both ways, so 32,32 lies well inside it and 10,10 outside.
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

    // Twice the pixels and another colour: blue at the same spot proves that the copy was drawn,
    // and the unchanged rectangle fixes its size on screen.
    engine::SpriteDetail::Replace(sprite.id,
                                  std::make_shared<engine::Bitmap>(Solid(8, 8, 0, 0, 255)));
    draw();
    ASSERT_TRUE(target.ReadPixel(32, 32, px));
    EXPECT_EQ(px[0], 0) << "the texture was uploaded again from the sharper copy";
    EXPECT_EQ(px[2], 255);
    // Drawn at twice the size about the same centre, the copy would span 0 to 64 and turn this
    // pixel blue.
    ASSERT_TRUE(target.ReadPixel(10, 10, px));
    EXPECT_EQ(px[2], 0) << "and drawn in the same place, no larger";
    engine::SpriteDetail::Clear();
}

// A presenting software device frees a picture's pixels once its texture holds them, the sharper
// copy's too: a later batch of sharper copies (the bank redraws its groups one at a time) must
// not throw away the textures of the earlier ones, whose pixels are gone.
TEST(SharperPictures, LaterSharperCopiesLeaveTheEarlierOnesDrawn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(frame, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    ASSERT_NE(renderer, nullptr);
    {
        // The enclosing block ends the device before the renderer and the surface it works on are
        // freed further down.
        backend::SdlRenderDevice device(renderer, "", true, SDL_PIXELFORMAT_ABGR8888);
        engine::Sprite first = engine::Sprite::Make(Solid(4, 4, 255, 0, 0), 4);
        engine::Sprite second = engine::Sprite::Make(Solid(4, 4, 255, 0, 0), 4);
        engine::DrawContext ctx;
        ctx.device = &device;
        auto draw = [&] {
            device.BeginFrame(engine::Color::Black());
            ctx.SpriteRect(&first, {0, 0, 32, 32}, engine::Color::White(), 1);
            ctx.SpriteRect(&second, {32, 0, 32, 32}, engine::Color::White(), 1);
            device.EndFrame();
        };
        // Reads the top row, which both sprites touch. In this format a little-endian machine
        // stores the bytes as red, green, blue, alpha, so blue is at offset 2. Columns 16 and 48
        // are the middles of the two sprites.
        auto blueAt = [&](int x) {
            const auto* row = static_cast<const uint8_t*>(frame->pixels);
            return row[x * 4 + 2];
        };
        draw();
        engine::SpriteDetail::Replace(first.id,
                                      std::make_shared<engine::Bitmap>(Solid(8, 8, 0, 0, 255)));
        // Drawing between the two replacements is needed: it gets the first sharper copy into a
        // texture before the second one arrives.
        draw();
        engine::SpriteDetail::Replace(second.id,
                                      std::make_shared<engine::Bitmap>(Solid(8, 8, 0, 0, 255)));
        // If the second replacement had dropped all textures, the first could not be filled again
        // in this frame and column 16 would not be blue.
        draw();
        EXPECT_EQ(blueAt(16), 255) << "the first sharper copy is still drawn";
        EXPECT_EQ(blueAt(48), 255) << "and the second one too";
        EXPECT_TRUE(device.HoldsTexture(first.id));
    }
    engine::SpriteDetail::Clear();
    // The software renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
}

TEST(SharperPictures, BankRedrawsTheShownPicturesSharperNeverCoarser) {
    const art::SpriteBank& bank =
        art::SpriteBank::Show(art::SpriteBank::PLAY | art::SpriteBank::MENU);
    const game::PictureDetail before = art::SpriteBank::Detail();
    game::PictureDetail grown = before;
    // Board and interface pictures have separate scales; both grow, so that pictures of either
    // kind are due for a redraw.
    grown.board += 0.5f;
    grown.ui += 0.5f;
    art::SpriteBank::Rebake(grown);
    ASSERT_TRUE(art::SpriteBank::FinishRebake(true));
    // Pairs each picture with the scale it follows: jewels and sides go by the board's, while the
    // panel, icons and logo jewels go by the interface's.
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
        // The sprite keeps reporting its old size, so the ratio of the scales predicts the copy's.
        // Going from 2 to 2.5, for example, makes k 1.25, and a picture 100 wide needs a copy of
        // 125, give or take 1.5.
        EXPECT_NEAR(float(sharper->width), float(c.sprite->Width()) * k, 1.5f);
        EXPECT_NEAR(float(sharper->height), float(c.sprite->Height()) * k, 1.5f);
    }
    // The copies in place are already finer than this size asks for, so the bank has to report
    // that nothing was redrawn.
    art::SpriteBank::Rebake(before);
    EXPECT_FALSE(art::SpriteBank::FinishRebake(true)) << "a smaller size redraws nothing";
    engine::SpriteDetail::Clear();
}

} // namespace
