// The scroll view as a phone's: a drag follows the finger, a fling glides and slows, a pull
// past an end gives way and springs back; the wheel and the page keys glide it too.

#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/UI.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

// Its drawing is empty because the tests read positions and speeds, never pixels; it only gives
// the viewport a graphic beside the scroll view.
class TouchArea : public engine::Graphic {
public:
    void DrawUi(engine::RenderDevice&, const engine::Rect&, float, float) override {}
};

// A full-screen view (480 x 800 canvas units, one per pixel) over content that scrolls
// between 0 (the top) and 5000.
engine::ScrollView* MakeView() {
    // Each test builds its Harness before calling this, so the objects are created in that
    // harness's world.
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* viewport = GameObject::Create("Viewport", canvas);
    viewport->AddComponent<engine::RectTransform>()->Stretch();
    viewport->AddComponent<TouchArea>();
    auto* sv = viewport->AddComponent<engine::ScrollView>();
    auto* content = GameObject::Create("Content", viewport);
    sv->content = content->AddComponent<engine::RectTransform>();
    // The range is set by hand: the content gets no size and no children, so 0 and 5000 are the
    // only ends the tests rely on.
    sv->minY = 0;
    sv->maxY = 5000;
    return sv;
}

} // namespace

TEST(ScrollView, ADragFollowsTheFingerAndAFlingGlidesToAStop) {
    test::Harness h;
    engine::ScrollView* sv = MakeView();
    // Starting at 1000 keeps the 300 px drag well clear of both ends, so no resistance takes part
    // in it.
    sv->SetContentY(1000);
    h.Frame();
    h.Press({240, 600});
    h.Frame();
    // The finger climbs from y 600 to 300, one 30 px move a frame. Screen y falls while ContentY
    // grows, so 1000 becomes about 1300; the 25 allowed below is less than one move, so losing a
    // whole step fails.
    for (int i = 1; i <= 10; ++i) {
        h.Move({240, 600 - 30.0f * float(i)});
        h.Frame();
    }
    EXPECT_NEAR(sv->ContentY(), 1300, 25) << "the content went up with the finger";
    EXPECT_TRUE(sv->dragging());
    // The release is at the last move's position, so it adds no travel of its own.
    h.Release({240, 300});
    h.Frame();
    float atRelease = sv->ContentY();
    float speed = sv->velocity();
    EXPECT_GT(speed, 1000) << "a fling: 30 px a frame is 1800 a second";
    h.Seconds(0.2);
    EXPECT_GT(sv->ContentY(), atRelease + 100) << "it keeps gliding";
    EXPECT_LT(sv->velocity(), speed) << "and slows down";
    h.Seconds(5);
    // Exact zero matters: the glide has to end, not just fade towards nothing, and the position
    // half a second later must be the very same.
    EXPECT_EQ(sv->velocity(), 0.0f);
    EXPECT_FALSE(sv->moving());
    float rest = sv->ContentY();
    h.Seconds(0.5);
    EXPECT_EQ(sv->ContentY(), rest);
}

TEST(ScrollView, APullPastAnEndGivesWayAndSpringsBack) {
    test::Harness h;
    engine::ScrollView* sv = MakeView();
    sv->SetContentY(0);
    h.Frame();
    h.Press({240, 300});
    h.Frame();
    // The finger goes 300 px down from an end at 0. Followed one to one the content would reach
    // -300; the checks want it past -20 but short of overscrollLimit.
    for (int i = 1; i <= 10; ++i) {
        h.Move({240, 300 + 30.0f * float(i)}); // down: towards the top, past it
        h.Frame();
    }
    float pulled = sv->ContentY();
    EXPECT_LT(pulled, -20.0f) << "the content gives way";
    EXPECT_GT(pulled, -sv->overscrollLimit) << "but less than the finger moved";
    h.Release({240, 600});
    h.Frame();
    h.Seconds(1.0);
    EXPECT_EQ(sv->ContentY(), 0.0f) << "and springs back to the end";
    EXPECT_FALSE(sv->moving());
    // A fling into the far end stops there too.
    sv->SetContentY(4900);
    h.Frame();
    h.Press({240, 600});
    h.Frame();
    // Six moves of 60 px carry the finger up 360 px, which from 4900 would be 5260, so the drag
    // alone already pushes beyond the end at 5000.
    for (int i = 1; i <= 6; ++i) {
        h.Move({240, 600 - 60.0f * float(i)});
        h.Frame();
    }
    h.Release({240, 240});
    h.Seconds(2.0);
    EXPECT_EQ(sv->ContentY(), 5000.0f);
}

TEST(ScrollView, WheelAndKeysGlideToTheirPlace) {
    const struct {
        const char* what;
        float wheel;
        engine::KeyCode key;
        float from, to;
    } cases[] = {
        {"wheel down", -2, engine::KeyCode::Escape, 1000, 1240},
        {"wheel up", 3, engine::KeyCode::Escape, 1000, 640},
        {"down", 0, engine::KeyCode::Down, 1000, 1143},
        {"page down", 0, engine::KeyCode::PageDown, 1000, 1720},
        {"page up", 0, engine::KeyCode::PageUp, 1000, 280},
        {"home", 0, engine::KeyCode::Home, 2500, 0},
        {"end", 0, engine::KeyCode::End, 2500, 5000},
        {"up at the top", 0, engine::KeyCode::Up, 0, 0},
    };
    // The wheel rows work out at 120 units a step with the sign turned: -2 takes 1000 to 1240, and
    // 3 takes it to 640.
    for (const auto& c : cases) {
        test::Harness h;
        engine::ScrollView* sv = MakeView();
        sv->SetContentY(c.from);
        // The pointer has to rest over the view before the wheel turns, or the view would ignore
        // it.
        h.Move({240, 400});
        h.Frame();
        // A row feeds either the wheel or its key, never both; the Escape in the wheel rows just
        // fills the column.
        if (c.wheel != 0)
            engine::Input::FeedWheel(c.wheel);
        else
            engine::Input::FeedKey(c.key);
        h.Frame();
        h.Frame();
        // Two frames in, the view must have left its start without having arrived. The row that
        // starts at its goal can't show that, so only its final place is checked.
        if (c.from != c.to) {
            EXPECT_NE(sv->ContentY(), c.from) << c.what;
            EXPECT_NE(sv->ContentY(), c.to) << c.what << ": it glides, it does not jump";
        }
        h.Seconds(1.0);
        EXPECT_NEAR(sv->ContentY(), c.to, 0.01f) << c.what;
    }
    // The wheel turns only the view under the pointer.
    test::Harness h;
    engine::ScrollView* sv = MakeView();
    // The view now ends at y 400, so the pointer at y 600 lies outside it and the wheel must leave
    // it at 1000.
    sv->GetComponent<engine::RectTransform>()->Stretch(0, 400, 0, 0); // the top half
    sv->SetContentY(1000);
    h.Move({240, 600});
    h.Frame();
    engine::Input::FeedWheel(-2);
    h.Seconds(0.5);
    EXPECT_EQ(sv->ContentY(), 1000.0f);
}

TEST(ScrollView, BehindADialogInFrontItTakesNoWheelKeyOrDrag) {
    // A small dialog with no dimmer over the top of the screen: presses beside it still land on
    // the view, but the dialog is in front and the view behind it stands.
    auto makeDialog = [] {
        auto* canvas = GameObject::Create("DialogCanvas");
        // The higher sorting order puts this canvas in front of the view's, which keeps its
        // default.
        canvas->AddComponent<engine::Canvas>()->sortingOrder = 5;
        auto* dialog = GameObject::Create("Dialog", canvas);
        dialog->AddComponent<engine::RectTransform>()->Place({0.5f, 1}, {0, -100}, {300, 150});
        dialog->AddComponent<engine::BackKeyTarget>();
        return dialog;
    };
    const struct {
        const char* what;
        engine::KeyCode key;
        float wheel;
        bool drag;
    } cases[] = {{"Down", engine::KeyCode::Down, 0, false},
                 {"Up", engine::KeyCode::Up, 0, false},
                 {"PageDown", engine::KeyCode::PageDown, 0, false},
                 {"PageUp", engine::KeyCode::PageUp, 0, false},
                 {"Home", engine::KeyCode::Home, 0, false},
                 {"End", engine::KeyCode::End, 0, false},
                 {"wheel", engine::KeyCode::Tab, -3, false},
                 {"drag", engine::KeyCode::Tab, 0, true}};
    for (const auto& c : cases) {
        test::Harness h;
        engine::ScrollView* sv = MakeView();
        GameObject* dialog = makeDialog();
        // From the middle of the range every input has room to move the view, Up and Home as well
        // as Down and End, so standing still can't be mistaken for being at an end.
        sv->SetContentY(1000);
        h.Move({240, 600});
        h.Frame();
        // Plays the row's input and then lets a second pass, so that a glide, if one began, would
        // show in ContentY. It runs twice, with the dialog and without.
        auto feed = [&] {
            if (c.drag) {
                h.Press({240, 600});
                h.Frame();
                for (int i = 1; i <= 10; ++i) {
                    h.Move({240, 600 - 30.0f * float(i)});
                    h.Frame();
                }
                h.Release({240, 300});
            } else if (c.wheel != 0) {
                engine::Input::FeedWheel(c.wheel);
            } else {
                engine::Input::FeedKey(c.key);
            }
            h.Seconds(1.0);
        };
        feed();
        EXPECT_EQ(sv->ContentY(), 1000.0f) << c.what << " behind the dialog";
        // The second run is the control: the same input from the same 1000 must now move the view,
        // which proves that the dialog was what held it.
        dialog->SetActive(false);
        feed();
        EXPECT_NE(sv->ContentY(), 1000.0f) << c.what << " once the dialog is gone";
    }
    // A view that is part of the dialog in front scrolls as ever.
    test::Harness h;
    engine::ScrollView* sv = MakeView();
    // The viewport's parent is the canvas, so the target sits above the view in the hierarchy and
    // the view belongs to the dialog instead of standing behind it.
    sv->gameObject().transform().parent()->gameObject().AddComponent<engine::BackKeyTarget>();
    sv->SetContentY(1000);
    h.Frame();
    engine::Input::FeedKey(engine::KeyCode::Down);
    h.Seconds(1.0);
    EXPECT_NE(sv->ContentY(), 1000.0f);
}
