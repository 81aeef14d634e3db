// Screen fitting: the fitting components on the screen shapes players have, and the play
// screen laid out on phones, tablets and a landscape window with nothing cut off or covered.

#include "app/ScreenLayout.hpp"
#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "engine/World.hpp"
#include "game/ads/NativeAdMultiResolution.hpp"
#include "game/flow/BoosterInstruction.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "game/screen/AutoStretchSprite.hpp"
#include "game/screen/DpCanvasScaler.hpp"
#include "game/screen/MultiResolution.hpp"
#include "game/screen/Resolution.hpp"
#include "game/screen/SetBackground.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::GameObject;
using engine::Vec2;

// A window size in pixels.
struct Size {
    int w, h;
};

std::string Name(Size s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

// Phones from 3:5 to 9:20 (1080 x 2155 rounds to a ratio of 2: tall), tablets at 2:3 and 3:4,
// and landscape desktop windows. The reference shape comes first.
constexpr Size SCREENS[] = {{480, 800},   {360, 640},   {720, 1280},  {1080, 2155}, {1080, 2160},
                            {1080, 2340}, {1080, 2400}, {1440, 3200}, {480, 1040},  {1440, 2160},
                            {1536, 2048}, {1280, 720},  {1920, 1080}, {1100, 600}};

// The expected factor is width / (0.6 * height). For 1080x1920 that is 1080 / 1152 = 0.9375, and
// for 1440x2160 it is 1440 / 1296, or 1 / 0.9.
TEST(ScreenFit, BarsFollowTheWidthAndPanelsShrinkOnNarrowScreens) {
    struct Case {
        Size screen;
        float percentScale; // screen width over the width of a 3:5 screen of its height
    } cases[] = {{{480, 800}, 1.0f},
                 {{1080, 1920}, 0.9375f},
                 {{1440, 2160}, 1.0f / 0.9f},
                 {{1280, 720}, 1280.0f / 432.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.screen));
        test::Harness h;
        h.engine().SetScreen(c.screen.w, c.screen.h);
        auto* bar = GameObject::Create("Bar");
        // Width and height start at different scales, so a component that changes the wrong axis,
        // or sets a scale instead of multiplying it, shows up.
        bar->transform().localScale = {2, 0.5f, 1};
        auto* multi = bar->AddComponent<game::MultiResolution>();
        auto* panel = GameObject::Create("Panel");
        panel->transform().localScale = {2, 0.5f, 1};
        auto* res = panel->AddComponent<game::Resolution>();
        // A native ad panel off the map narrows like a bar but never widens: on a wide screen it
        // keeps its shape.
        auto* ad = GameObject::Create("NativeAdPanel");
        ad->transform().localScale = {2, 0.5f, 1};
        ad->AddComponent<game::NativeAdMultiResolution>();
        h.Frame();
        EXPECT_NEAR(multi->percentScale, c.percentScale, 1e-4);
        EXPECT_NEAR(multi->baseRatio, 0.6f * float(c.screen.h), 1e-3);
        EXPECT_NEAR(bar->transform().localScale.x, 2 * c.percentScale, 1e-4);
        EXPECT_FLOAT_EQ(bar->transform().localScale.y, 0.5f) << "the height is untouched";
        // Bars take the factor as it is, while panels stop at 1. At 1080x1920 both end at x 1.875,
        // but only the panel's height drops, from 0.5 to 0.46875; at 1440x2160 the bar widens and
        // the panel stays as it was.
        float shrink = std::min(c.percentScale, 1.0f);
        EXPECT_NEAR(res->percentScale, c.percentScale, 1e-4);
        EXPECT_NEAR(panel->transform().localScale.x, 2 * shrink, 1e-4);
        EXPECT_NEAR(panel->transform().localScale.y, 0.5f * shrink, 1e-4);

        // A window resized back and forth ends as if it had started at the last size.
        h.engine().SetScreen(1080, 2160);
        // The frame lets the components fit to the passing size, whose factor is 1080 / 1296 =
        // 0.833. If they multiplied the current scale and not the one they started with, that
        // factor would still be in the result after the way back.
        h.Frame();
        h.engine().SetScreen(c.screen.w, c.screen.h);
        h.Frame();
        EXPECT_NEAR(bar->transform().localScale.x, 2 * c.percentScale, 1e-4);
        EXPECT_NEAR(panel->transform().localScale.x, 2 * shrink, 1e-4);
        EXPECT_NEAR(panel->transform().localScale.y, 0.5f * shrink, 1e-4);
        EXPECT_NEAR(ad->transform().localScale.x, 2 * shrink, 1e-4);
        EXPECT_FLOAT_EQ(ad->transform().localScale.y, 0.5f);
    }
}

// Works out the stretch by hand from the view and the sprite, both in world units, and compares it
// with the scale the component sets.
TEST(ScreenFit, BackdropCoversTheWholeView) {
    struct Case {
        Size screen;
        int spriteW, spriteH; // pixels at 10 per unit
        bool keepAspect;
    } cases[] = {{{480, 800}, 100, 100, true},
                 {{1280, 720}, 100, 100, true},
                 {{1080, 2160}, 60, 100, true},
                 {{1536, 2048}, 120, 80, true},
                 {{1280, 720}, 60, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.screen) + " sprite " + std::to_string(c.spriteW) + "x" +
                     std::to_string(c.spriteH));
        test::Harness h;
        h.engine().SetScreen(c.screen.w, c.screen.h);
        auto* camObj = GameObject::Create("Main Camera");
        // An orthographic size is half the view's height, so 5 makes the view 10 units high, which
        // is the viewH used below.
        camObj->AddComponent<engine::Camera>()->orthographicSize = 5;
        auto* bg = GameObject::Create("Background");
        bg->AddComponent<engine::SpriteRenderer>()->sprite =
            engine::Sprite::Make(engine::Bitmap(c.spriteW, c.spriteH), 10);
        auto* stretch = bg->AddComponent<game::AutoStretchSprite>();
        stretch->KeepAspectRatio = c.keepAspect;
        // Called directly, as no frame is run here that could do the fitting.
        stretch->Resize(c.keepAspect);
        float viewH = 10, viewW = viewH * float(c.screen.w) / float(c.screen.h);
        float w = float(c.spriteW) / 10, h2 = float(c.spriteH) / 10;
        // The factors that make the sprite exactly fill the view's width and height. A 60x100
        // sprite is 6 by 10 units; at 1280x720 the view is 17.78 by 10, so fx is 2.96 and fy is 1.
        float fx = viewW / w, fy = viewH / h2;
        engine::Vec3 s = bg->transform().localScale;
        if (c.keepAspect) {
            EXPECT_FLOAT_EQ(s.x, s.y) << "the picture keeps its proportions";
            // The larger factor covers both directions, with the picture running past the view in
            // one of them. At 1536x2048 the 12 by 8 sprite gets fx 0.625 and fy 1.25, so it is
            // drawn 15 by 10 over a view of 7.5 by 10.
            EXPECT_FLOAT_EQ(s.x, std::max(fx, fy));
        } else {
            EXPECT_FLOAT_EQ(s.x, fx);
            EXPECT_FLOAT_EQ(s.y, fy);
        }
        // The small allowance is for float rounding when the picture meets the view's edge
        // exactly.
        EXPECT_GE(w * s.x, viewW - 1e-4f);
        EXPECT_GE(h2 * s.y, viewH - 1e-4f);
    }
}

// The canvas scale is dpi / 160, so 480 gives 3. A screen that reports 0 is expected at 0.6, the
// value for 96 dpi.
TEST(ScreenFit, DensityScalerSizesTheCanvasInDpAndWritesOnlyOnChange) {
    struct Case {
        float dpi;
        float scaleFactor;
    } cases[] = {{0, 0.6f}, {160, 1}, {480, 3}, {320, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        test::Harness h;
        h.engine().SetScreen(1080, 1920, c.dpi);
        auto* obj = GameObject::Create("Canvas");
        auto* canvas = obj->AddComponent<engine::Canvas>();
        auto* scaler = obj->AddComponent<game::DpCanvasScaler>();
        h.Frame();
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scaleFactor);
        // The same for every density, which is why a later change of dpi costs one write and not
        // two.
        EXPECT_FLOAT_EQ(canvas->referencePixelsPerUnit, 100 * 160 / 96.0f);
        int writes = scaler->writes();
        h.Frames(30);
        EXPECT_EQ(scaler->writes(), writes) << "an unchanged screen writes nothing";
        // Adding 160 changes the scale in every row, also from the fallback: 0 becomes 160, and
        // 0.6 becomes 1.
        h.engine().SetScreen(1080, 1920, c.dpi + 160);
        h.Frame();
        EXPECT_EQ(scaler->writes(), writes + 1) << "only the scale factor changed";
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), (c.dpi + 160) / 160);
        scaler->SetEnabled(false);
        EXPECT_FLOAT_EQ(canvas->scaleFactor, 0) << "disabled: the canvas scales by itself again";
    }
}

// The level's record asks for background 3. Mode 1 must show it, while classic, started without
// the record, must show entry 0.
TEST(ScreenFit, PlayBackgroundIsTheLevelsAndClassicAlwaysTheFirst) {
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        test::PlayHarness h(test::FilledLevel(1), 30, mode);
        game::Player record;
        record.Level = 30;
        record.Background = 3;
        if (mode == 1)
            game::PLayerInfo::Play(1, record);
        else
            game::PLayerInfo::PlayClassic(1);
        h.Open();
        h.Frame();
        auto* bg = GameObject::Find("Background");
        ASSERT_NE(bg, nullptr);
        auto* chooser = bg->GetComponent<game::SetBackground>();
        int expected = mode == 1 ? 3 : 0;
        // The chooser's entries are called to get their sprites, and the ids tell whether the
        // renderer shows the same picture.
        EXPECT_EQ(bg->GetComponent<engine::SpriteRenderer>()->sprite.id,
                  chooser->Background[size_t(expected)]().id);
    }
}

TEST(ScreenFit, TallScreensGetTheFixedCameraAspect) {
    struct Case {
        Size screen;
        bool tall;
    } cases[] = {{{1080, 2160}, true}, {{1080, 2150}, false}, {{1080, 2155}, true},
                 {{1080, 2400}, true}, {{1440, 3200}, true},  {{480, 1040}, true},
                 {{480, 800}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.screen));
        test::PlayHarness h(test::FilledLevel(1));
        h.engine().SetScreen(c.screen.w, c.screen.h);
        h.Open();
        h.Frame();
        ASSERT_NE(engine::Camera::main, nullptr);
        if (c.tall)
            EXPECT_FLOAT_EQ(engine::Camera::main->aspect(), 0.4864865f);
        else
            EXPECT_FLOAT_EQ(engine::Camera::main->aspectOverride, 0);
    }
}

// Half a pixel of slack on each side absorbs rounding in the layout. An empty rectangle fails, so
// a part that was never laid out cannot pass as fitting.
bool Inside(const engine::Rect& r, Size s) {
    return r.w > 0 && r.h > 0 && r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= float(s.w) + 0.5f &&
           r.y + r.h <= float(s.h) + 0.5f;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// y 100 and another starting there are clear of each other.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

const engine::Rect* Find(const std::vector<app::ScreenLayout::Entry>& layout,
                         const std::string& key) {
    for (const auto& e : layout)
        if (e.first == key) return &e.second;
    return nullptr;
}

// Every listed part lies inside the window; the board is clear of both bars.
void ExpectFits(const std::vector<app::ScreenLayout::Entry>& layout, Size s) {
    for (const auto& [key, rect] : layout)
        EXPECT_TRUE(Inside(rect, s)) << key << " at [" << rect.x << ", " << rect.y << ", " << rect.w
                                     << ", " << rect.h << "]";
}

// The square a preserve-aspect picture is drawn in, centred in its box.
engine::Rect Square(const engine::Rect& r) {
    // A 100 by 60 box at 0, 0 gives a square of side 60 at x 20, y 0.
    float side = std::min(r.w, r.h);
    return {r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
}

// A null object, or one without a RectTransform, gives an empty rectangle. Inside then fails on
// it, and the badge loop below takes it as not shown.
engine::Rect ScreenRectOf(GameObject* obj) {
    auto* rt = obj ? obj->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->ScreenRect() : engine::Rect{};
}

// The rows keep their parts together at every width: each extra's badges are round and sit
// on its icon, and the pause button stays in the middle of the top bar.
void ExpectRowsHoldTogether(const std::vector<app::ScreenLayout::Entry>& layout) {
    for (const char* name : {"MultiColorBooster", "RowBooster", "ExtraTimeBooster"}) {
        SCOPED_TRACE(name);
        GameObject* button = GameObject::Find(name);
        ASSERT_NE(button, nullptr);
        engine::Rect icon = Square(ScreenRectOf(button));
        GameObject* holder = button->FindChild("Badge");
        ASSERT_NE(holder, nullptr);
        int shown = 0;
        for (const char* part : {"Video", "Count"}) {
            engine::Rect badge = ScreenRectOf(holder->FindChild(part));
            if (badge.w <= 0) continue; // the other badge is up
            ++shown;
            // Narrow phones squeeze the row a little; never more.
            EXPECT_NEAR(badge.w / badge.h, 1.0f, 0.1f) << part << " is stretched out of round";
            float cx = badge.x + badge.w / 2, cy = badge.y + badge.h / 2;
            EXPECT_TRUE(cx >= icon.x - 0.5f && cx <= icon.x + icon.w + 0.5f &&
                        cy >= icon.y - 0.5f && cy <= icon.y + icon.h + 0.5f)
                << part << " at " << cx << ", " << cy << " is off its icon [" << icon.x << ", "
                << icon.y << ", " << icon.w << ", " << icon.h << "]";
        }
        EXPECT_EQ(shown, 1) << "one badge shows at a time";
    }
    // The banner strip is 40 canvas units high at the bottom of the screen; no badge reaches
    // into it (the row is 84 units high).
    const engine::Rect* row = Find(layout, "boosterRow");
    ASSERT_TRUE(row);
    float bannerTop = float(engine::Screen::height) - 40 * row->h / 84;
    for (const char* name : {"MultiColorBooster", "RowBooster", "ExtraTimeBooster"}) {
        engine::Rect badge = ScreenRectOf(GameObject::Find(name)->FindChild("Badge"));
        EXPECT_LE(badge.y + badge.h, bannerTop) << name << "'s badge is cut by the banner";
    }
    const engine::Rect* top = Find(layout, "topBar");
    const engine::Rect* pause = Find(layout, "PauseButton");
    ASSERT_TRUE(top && pause);
    float off = (pause->x + pause->w / 2) - (top->x + top->w / 2);
    // Measured by the button's height: a stretched box would be wide enough to excuse any drift.
    EXPECT_LE(std::fabs(off), pause->h) << "the pause button is off the bar's middle";
}

// The armed booster's hint lies in the booster row, between its buttons: off the board's
// jewels, clear of the character under the board and of every button.
void ExpectHintInTheRow(test::PlayHarness& h, Size s) {
    game::BoosterInstruction* hints = game::GameController::action->boosterInstruction;
    ASSERT_NE(hints, nullptr);
    hints->gameObject().SetActive(true);
    h.Frame();
    auto layout = app::ScreenLayout::Collect();
    const engine::Rect* board = Find(layout, "board");
    const engine::Rect* row = Find(layout, "boosterRow");
    ASSERT_TRUE(board && row && hints->instructionText);
    engine::Rect text = ScreenRectOf(&hints->instructionText->gameObject());
    EXPECT_TRUE(Inside(text, s));
    EXPECT_FALSE(Overlap(text, *board))
        << "the hint at y " << text.y << "-" << text.y + text.h
        << " covers the board, whose bottom is at " << board->y + board->h;
    EXPECT_GE(text.y, row->y - 0.5f);
    EXPECT_LE(text.y + text.h, row->y + row->h + 0.5f);
    for (const char* name : {"MultiColorBooster", "RowBooster", "ExtraTimeBooster"})
        EXPECT_FALSE(Overlap(text, Square(ScreenRectOf(GameObject::Find(name))))) << name;
    EXPECT_GT(text.w, 0.2f * row->w) << "room for the words";
    hints->gameObject().SetActive(false);
}

// The camera draws the board at one scale on both axes: every square is square, and the
// board's frame keeps the shape it has on the reference screen.
void ExpectSquaresSquare(test::PlayHarness& h, float& referenceRatio) {
    engine::DrawContext ctx = engine::Camera::main->Context(nullptr);
    EXPECT_FLOAT_EQ(ctx.pixelsPerUnit.x, ctx.pixelsPerUnit.y);
    Vec2 a = h.WorldToScreenTopLeft(h.SquareWorld(0, 0));
    Vec2 b = h.WorldToScreenTopLeft(h.SquareWorld(6, 8));
    EXPECT_NEAR((b.x - a.x) / 6, (a.y - b.y) / 8, 0.01f) << "a square's width and height";
    const engine::Rect board = app::ScreenLayout::BoardRect();
    ASSERT_GT(board.h, 0);
    if (referenceRatio == 0) referenceRatio = board.w / board.h;
    EXPECT_NEAR(board.w / board.h, referenceRatio, 0.002f) << "the frame is stretched";
}

// Every label shown lies inside the window (its text is fitted to its box).
void ExpectLabelsInside(Size s) {
    for (engine::Component* c : engine::World::Current()->Components()) {
        auto* label = dynamic_cast<engine::Text*>(c);
        if (!label || !label->isActiveAndEnabled() || label->text.empty()) continue;
        engine::Rect r = ScreenRectOf(&label->gameObject());
        if (r.w <= 0) continue; // not under a shown canvas
        EXPECT_TRUE(Inside(r, s)) << label->gameObject().name << " \"" << label->text << "\" at ["
                                  << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "]";
    }
}

TEST(ScreenFit, PlayScreenFitsEveryShape) {
    float boardRatio = 0;
    for (Size s : SCREENS) {
        SCOPED_TRACE(Name(s));
        test::PlayHarness h(test::FilledLevel(1));
        h.engine().SetScreen(s.w, s.h);
        h.OpenPlayable();
        auto layout = app::ScreenLayout::Collect();
        const engine::Rect* board = Find(layout, "board");
        const engine::Rect* top = Find(layout, "topBar");
        const engine::Rect* row = Find(layout, "boosterRow");
        ASSERT_TRUE(board && top && row);
        ExpectFits(layout, s);
        EXPECT_FALSE(Overlap(*board, *top)) << "the top bar covers the board";
        EXPECT_FALSE(Overlap(*board, *row)) << "the booster row covers the board";
        EXPECT_TRUE(Find(layout, "PauseButton") && Find(layout, "RowBooster"));
        ExpectRowsHoldTogether(layout);
        ExpectHintInTheRow(h, s);
        ExpectSquaresSquare(h, boardRatio);
        ExpectLabelsInside(s);
        // The character stands under the board, clear of the best-score row.
        auto* player = GameObject::Find("NormalPlayers");
        ASSERT_NE(player, nullptr);
        Vec2 feet = h.WorldToScreenTopLeft(player->transform().position().xy() - Vec2{0, 0.6f});
        EXPECT_LT(feet.y, row->y) << "the character runs into the best-score row";
        // The board is as large as the band between the bars allows, never a postage stamp.
        EXPECT_GT(std::max(board->w / float(s.w), board->h / (row->y - top->y - top->h)), 0.8f);

        // Each dialog fits as well, the offer popup and the boss's bubble included.
        game::Timer* timer = game::Timer::timer;
        for (GameObject* dialog :
             {timer->PauseUI.get(), timer->WinUI.get(), timer->LoseUI.get(),
              game::GameController::action->FirstLevelPopup.get(), timer->watchAdUI.get(),
              game::EffectSpawner::effect->bossInfo.get()}) {
            ASSERT_NE(dialog, nullptr);
            SCOPED_TRACE(dialog->name);
            dialog->SetActive(true);
            h.Frame();
            auto shown = app::ScreenLayout::Collect();
            ExpectFits(shown, s);
            ExpectLabelsInside(s);
            dialog->SetActive(false);
        }

        // The boss's health bar, shown on boss fights, stays on screen on narrow phones too.
        ASSERT_NE(game::GameController::action->healthSlider, nullptr);
        GameObject* health = &game::GameController::action->healthSlider->gameObject();
        health->SetActive(true);
        h.Frame();
        engine::Rect bar = ScreenRectOf(health);
        EXPECT_TRUE(Inside(bar, s)) << "the boss's health bar at [" << bar.x << ", " << bar.y
                                    << ", " << bar.w << ", " << bar.h << "]";
        health->SetActive(false);
    }
}

TEST(ScreenFit, ResizedWindowRefitsAtOnce) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    float boardRatio = 0;
    for (Size s : SCREENS) {
        SCOPED_TRACE(Name(s));
        h.engine().SetScreen(s.w, s.h);
        h.Frame();
        auto layout = app::ScreenLayout::Collect();
        ExpectFits(layout, s);
        const engine::Rect* board = Find(layout, "board");
        const engine::Rect* top = Find(layout, "topBar");
        ASSERT_TRUE(board && top);
        EXPECT_FALSE(Overlap(*board, *top));
        ExpectRowsHoldTogether(layout);
        ExpectHintInTheRow(h, s);
        ExpectSquaresSquare(h, boardRatio);
        bool tall = game::PLayerInfo::IsTallScreen(s.w, s.h);
        EXPECT_FLOAT_EQ(engine::Camera::main->aspectOverride, tall ? 0.4864865f : 0.0f);
    }
}

} // namespace
