// Nine-slice pictures on the software renderer: a picture whose borders meet in its middle
// (a bar frame, round at both ends) drawn taller than itself shows its middle row in the gap,
// never a band of the tint.

#include "backend/headless/OffscreenTarget.hpp"
#include "backend/sdl/SdlRenderDevice.hpp"
#include "engine/Renderer.hpp"

#include <gtest/gtest.h>

namespace {

// A frame picture: a white ring two texels wide round a dark blue inside.
engine::Bitmap Frame(int w, int h) {
    engine::Bitmap bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool ring = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            uint8_t* p = bmp.At(x, y);
            p[0] = ring ? 255 : 0, p[1] = ring ? 255 : 0, p[2] = ring ? 255 : 80, p[3] = 255;
        }
    return bmp;
}

} // namespace

TEST(NineSlice, BordersThatMeetLeaveTheMiddleRowInTheGap) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    backend::OffscreenTarget target(128, 64, "");
    struct Case {
        const char* what;
        int w, h, border;
        engine::Rect place;
    };
    const Case cases[] = {
        {"even picture, taller rectangle", 40, 20, 10, {8, 8, 96, 28}},
        {"odd picture, taller rectangle", 45, 21, 10, {8, 8, 96, 28}},
        {"even picture, wider too", 20, 20, 10, {8, 8, 112, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Sprite sprite =
            engine::Sprite::Make(Frame(c.w, c.h), 1).Sliced(c.border, c.border, c.border, c.border);
        engine::DrawContext ctx;
        ctx.device = &target.Device();
        target.Device().BeginFrame(engine::Color::Black());
        ctx.SpriteRect(&sprite, c.place, engine::Color::White(), 1);
        target.Device().EndFrame();
        uint8_t px[4];
        const int cx = int(c.place.x + c.place.w / 2), cy = int(c.place.y + c.place.h / 2);
        ASSERT_TRUE(target.ReadPixel(cx, cy, px));
        EXPECT_LT(px[0], 40) << "the middle shows the inside, not a light band";
        EXPECT_GT(px[2], 40);
    }
}
