// The screens around the board on the shapes players have: the splash, the home screen with
// its quit dialog, and the map with its level popup keep every button and panel inside the
// window, and the backdrop covers the whole view.

#include "app/ScreenLayout.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Renderer.hpp"
#include "engine/UI.hpp"
#include "engine/World.hpp"
#include "support/NavHarness.hpp"

#include <gtest/gtest.h>

namespace {

struct Size {
    int w, h;
};

constexpr Size SCREENS[] = {{480, 800},   {720, 1280},  {1080, 2155}, {1080, 2160},
                            {1080, 2340}, {1080, 2400}, {1440, 3200}, {480, 1040},
                            {1440, 2160}, {1536, 2048}, {1280, 720}};

std::string Name(Size s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

// Every listed part lies inside the window; returns how many were listed.
size_t ExpectInside(Size s) {
    auto layout = app::ScreenLayout::Collect();
    for (const auto& [key, r] : layout)
        EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= -0.5f && r.y >= -0.5f &&
                    r.x + r.w <= float(s.w) + 0.5f && r.y + r.h <= float(s.h) + 0.5f)
            << key << " at [" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "]";
    return layout.size();
}

// Every label shown lies inside the window (its text is fitted to its box).
void ExpectLabelsInside(Size s) {
    for (engine::Component* c : engine::World::Current()->Components()) {
        auto* label = dynamic_cast<engine::Text*>(c);
        if (!label || !label->isActiveAndEnabled() || label->text.empty()) continue;
        auto* rt = label->gameObject().GetComponent<engine::RectTransform>();
        engine::Rect r = rt ? rt->ScreenRect() : engine::Rect{};
        if (r.w <= 0) continue; // not under a shown canvas
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= float(s.w) + 0.5f &&
                    r.y + r.h <= float(s.h) + 0.5f)
            << label->gameObject().name << " \"" << label->text << "\" at [" << r.x << ", " << r.y
            << ", " << r.w << ", " << r.h << "]";
    }
}

// The backdrop's picture reaches every edge of the camera's view.
void ExpectBackdropCovers() {
    engine::GameObject* bg = engine::GameObject::Find("Background");
    engine::Camera* cam = engine::Camera::main;
    ASSERT_TRUE(bg && cam);
    auto* r = bg->GetComponent<engine::SpriteRenderer>();
    engine::Vec2 size = r->sprite.Size();
    engine::Vec2 scale = bg->transform().lossyScale();
    engine::Vec2 half = cam->ViewHalfSize();
    float viewH = 2 * half.y, viewW = 2 * half.x;
    EXPECT_GE(size.x * scale.x, viewW - 1e-3f);
    EXPECT_GE(size.y * scale.y, viewH - 1e-3f);
}

TEST(MenuScreensFit, SplashHomeAndQuitDialogFitEveryShape) {
    for (Size s : SCREENS) {
        SCOPED_TRACE(Name(s));
        test::NavHarness h;
        h.engine().SetScreen(s.w, s.h);
        h.Load("Splash");
        h.Frames(2);
        ExpectInside(s);
        ExpectLabelsInside(s);
        ExpectBackdropCovers();

        h.Load("HomeScene");
        h.Seconds(3.0); // the menu has slid in
        EXPECT_GE(ExpectInside(s), 5u) << "the menu's buttons are listed";
        ExpectLabelsInside(s);
        ExpectBackdropCovers();
        engine::Input::FeedBackKey();
        h.Seconds(0.5);
        EXPECT_NE(engine::GameObject::Find("PopupAlert"), nullptr) << "the quit dialog is up";
        ExpectInside(s);
        ExpectLabelsInside(s);
    }
}

TEST(MenuScreensFit, MapAndItsLevelPopupFitEveryShape) {
    for (Size s : SCREENS) {
        SCOPED_TRACE(Name(s));
        test::NavHarness h;
        h.engine().SetScreen(s.w, s.h);
        h.OpenMapReady();
        EXPECT_NE(engine::GameObject::Find("PopUp"), nullptr) << "level 1's popup opened";
        ExpectInside(s);
        ExpectLabelsInside(s);
        // The level buttons in view lie across the window's width, none cut at the sides, and
        // stay round: the map is drawn at one scale on both axes.
        engine::Camera* cam = engine::Camera::main;
        for (int level : {1, 5, 6, 10}) {
            engine::GameObject* b = test::NavHarness::LevelButton(level);
            ASSERT_NE(b, nullptr);
            engine::Vec3 at = b->transform().position();
            engine::Vec2 p = cam->WorldToScreenPoint(at);
            EXPECT_GT(p.x, 0) << level;
            EXPECT_LT(p.x, float(s.w)) << level;
            engine::Vec2 right = cam->WorldToScreenPoint(at + engine::Vec3{1, 0, 0});
            engine::Vec2 up = cam->WorldToScreenPoint(at + engine::Vec3{0, 1, 0});
            EXPECT_NEAR(right.x - p.x, up.y - p.y, 0.01f) << level << " is drawn out of round";
        }
        // Once closed, the popup is gone from the layout too: the holder that fits it to the
        // screen stays, but shows nothing.
        engine::Input::FeedBackKey();
        h.Seconds(0.5);
        ASSERT_EQ(engine::GameObject::Find("PopUp"), nullptr) << "the back key closed the popup";
        for (const auto& [key, r] : app::ScreenLayout::Collect())
            EXPECT_TRUE(key == "HomeButton") << key << " is listed with nothing shown";
    }
}

} // namespace
