// UI widgets: clamped values, button presses taken before the world, canvas groups blocking.

#include "engine/UI.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Renderer.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

using namespace engine;

TEST(Ui, FillAmountAndSliderValueAreClamped) {
    test::Harness h;
    auto* obj = GameObject::Create("Bar");
    auto* img = obj->AddComponent<Image>();
    // Input beyond a limit lands on the nearer end: -0.5 gives 0 and 1.7 gives 1.
    for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.7f, 1.0f}}) {
        img->SetFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), out);
    }
    auto* slider = obj->AddComponent<Slider>();
    slider->fill = img;
    slider->SetMaxValue(25);
    for (auto [in, out] : {std::pair{-3.0f, 0.0f}, {10.0f, 10.0f}, {40.0f, 25.0f}}) {
        slider->SetValue(in);
        EXPECT_FLOAT_EQ(slider->value(), out);
    }
    // The slider drives the image: 40 was cut to 25 of 25, so the bar is full. Raising the maximum
    // keeps the value and has to refresh the fill without another SetValue: 25 / 50 = 0.5.
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
    slider->SetMaxValue(50);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.5f);
}

namespace {
// Counts the presses that get past the UI to the collider on the same object.
struct Clicks : Component {
    int downs = 0;
    void OnMouseDown() override { ++downs; }
};

// A button over a collider large enough to lie under both points the tests tap, so a press lands
// on one or the other and the two counters show which.
struct UiFixture {
    test::Harness h;
    Button* button = nullptr;
    Clicks* world = nullptr;
    CanvasGroup* group = nullptr;
    int clicks = 0;
    UiFixture() {
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->orthographicSize = 5;
        auto* target = GameObject::Create("Jewel");
        target->AddComponent<BoxCollider2D>()->size = {20, 20};
        world = target->AddComponent<Clicks>();
        auto* canvasObj = GameObject::Create("Canvas");
        canvasObj->AddComponent<Canvas>();
        group = canvasObj->AddComponent<CanvasGroup>();
        auto* btn = GameObject::Create("Pause", canvasObj);
        btn->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {100, 100});
        btn->AddComponent<Image>();
        button = btn->AddComponent<Button>();
        // Captures the fixture's address, so the fixture must stay where it was built.
        button->onClick = [this] { ++clicks; };
    }
    // Press and release each get a frame, so the button is seen held before it is let go.
    void Tap(Vec2 screen) {
        h.Press(screen);
        h.Frame();
        h.Release(screen);
        h.Frame();
    }
};
} // namespace

TEST(Ui, ButtonTakesThePressBeforeTheWorld) {
    UiFixture f;
    f.Tap({240, 400}); // the screen's centre: on the button
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.world->downs, 0);
    f.Tap({20, 20}); // off the button: the collider gets it
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.world->downs, 1);
}

TEST(Ui, ReleaseOffTheButtonIsNoClick) {
    UiFixture f;
    f.h.Press({240, 400});
    f.h.Frame();
    EXPECT_TRUE(f.button->pressed());
    f.h.Release({20, 20});
    f.h.Frame();
    EXPECT_EQ(f.clicks, 0);
    EXPECT_FALSE(f.button->pressed());
}

TEST(Ui, CanvasGroupThatDoesNotBlockRaycastsLetsPressesThrough) {
    UiFixture f;
    // The two flags differ: without blocksRaycasts the press falls through to the world, while
    // without interactable it is swallowed. The world's count therefore stays at 1 after the
    // second tap.
    f.group->blocksRaycasts = false;
    f.Tap({240, 400});
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(f.world->downs, 1);
    f.group->blocksRaycasts = true;
    f.group->interactable = false;
    f.Tap({240, 400});
    EXPECT_EQ(f.clicks, 0) << "a non-interactable group still blocks, but clicks nothing";
    EXPECT_EQ(f.world->downs, 1);
}

TEST(Ui, AnchorsPlaceRectanglesInCanvasUnits) {
    test::Harness h;
    h.engine().SetScreen(960, 1600); // twice the reference: scale 2
    auto* canvasObj = GameObject::Create("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    auto* bar = GameObject::Create("TopBar", canvasObj);
    auto* rt = bar->AddComponent<RectTransform>();
    // Anchored to both ends of the top edge, so sizeDelta.x is added to the canvas width: 960 / 2
    // - 20 = 460, which the centred pivot splits into margins of 10.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {-20, 90};
    rt->SetAnchoredPosition({0, -10});
    Rect r = rt->CanvasRect();
    EXPECT_FLOAT_EQ(r.x, 10);
    EXPECT_FLOAT_EQ(r.w, 460);
    EXPECT_FLOAT_EQ(r.y, 800 - 10 - 90);
    EXPECT_FLOAT_EQ(r.h, 90);
    // Screen y runs down from the top: the bar's top edge is 10 units below it, times 2 is 20.
    Rect s = rt->ScreenRect();
    EXPECT_FLOAT_EQ(s.x, 20);
    EXPECT_FLOAT_EQ(s.y, 20);
    EXPECT_FLOAT_EQ(s.w, 920);
    bar->transform().localScale = {0.5f, 0.5f, 1}; // about the pivot (top centre)
    r = rt->CanvasRect();
    EXPECT_FLOAT_EQ(r.w, 230);
    EXPECT_FLOAT_EQ(r.y + r.h, 790);
}
