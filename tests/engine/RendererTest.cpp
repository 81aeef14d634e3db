// The camera's view on screens of every shape: one scale on both axes, and a fixed aspect
// that keeps its box in view whole, the screen's longer side showing more around it.

#include "engine/Renderer.hpp"
#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Camera, AFixedAspectKeepsItsBoxInViewAtOneScale) {
    const struct {
        int w, h;
        float aspect;       // the override; 0 follows the screen
        float halfW, halfH; // the view at orthographic size 5
    } cases[] = {
        {480, 800, 0, 3, 5},
        // 9:20 is narrower than 18:37: the box's width fills the screen, more height shows.
        {1080, 2400, 0.4864865f, 2.4324325f, 5.4054055f},
        // 1:2 is wider than 18:37: the box's height fills it, a little more width shows.
        {1080, 2160, 0.4864865f, 2.5f, 5},
        {1280, 720, 0.4864865f, 5 * 1280.0f / 720.0f, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        test::Harness h;
        h.engine().SetScreen(c.w, c.h);
        auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        cam->orthographicSize = 5;
        cam->SetAspect(c.aspect);
        engine::Vec2 half = cam->ViewHalfSize();
        EXPECT_NEAR(half.x, c.halfW, 1e-4f);
        EXPECT_NEAR(half.y, c.halfH, 1e-4f);
        engine::DrawContext ctx = cam->Context(nullptr);
        EXPECT_FLOAT_EQ(ctx.pixelsPerUnit.x, ctx.pixelsPerUnit.y);
        EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), ctx.pixelsPerUnit.y);
        // Asking for a scale gives the size that draws at it, from whatever size it had.
        cam->orthographicSize = 0;
        EXPECT_NEAR(cam->OrthographicSizeFor(ctx.pixelsPerUnit.y), 5, 1e-4f);
        cam->orthographicSize = 5;
        cam->orthographicSize = cam->OrthographicSizeFor(2 * ctx.pixelsPerUnit.y);
        EXPECT_NEAR(cam->orthographicSize, 2.5f, 1e-4f);
        // A world point and its screen point map back to each other.
        engine::Vec2 p = cam->WorldToScreenPoint({1.25f, -0.5f, 0});
        engine::Vec3 back = cam->ScreenToWorldPoint(p);
        EXPECT_NEAR(back.x, 1.25f, 1e-4f);
        EXPECT_NEAR(back.y, -0.5f, 1e-4f);
    }
}

} // namespace
