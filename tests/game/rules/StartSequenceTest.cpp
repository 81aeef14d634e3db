// The play screen's start: board build timings, countdown start, the first-level popup and
// input blocker, the back key.

#include "engine/Animation.hpp"
#include "engine/GameObject.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Ulti.hpp"
#include "game/flow/BoosterInstruction.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

using namespace game;

// Level 7 shows no first-level popup, so nothing holds the clock and its routine begins by itself
// 1.5 s after the screen opens.
TEST(StartSequence, CountdownStartsAt1_5SecondsWithTheClockText) {
    test::PlayHarness h(test::FilledLevel(1), 7);
    h.Open();
    // The two waits straddle the threshold: 1.49 s falls just short of it, and 0.02 s more makes
    // 1.51 s.
    h.Seconds(1.49);
    EXPECT_EQ(Timer::timer->GameTime, 270);
    EXPECT_FALSE(Timer::timer->TimerRoutine.Running());
    h.Seconds(0.02);
    EXPECT_TRUE(Timer::timer->TimerRoutine.Running());
    // The routine takes its first second as it starts, not one second later, so 270 is already 269
    // here and the text reads 4 * 60 + 29. The next tick comes near 2.5 s, inside the wait below,
    // and gives 268.
    EXPECT_EQ(Timer::timer->GameTime, 269);
    EXPECT_EQ(Timer::timer->timerText->text, "Time : 4:29");
    EXPECT_EQ(GameController::action->GameState, Timer::PLAYING);
    EXPECT_FALSE(Timer::timer->NoSelect->activeSelf()) << "level 7 is playable at once";
    EXPECT_FALSE(GameController::action->FirstLevelPopup->activeSelf());
    h.Seconds(1.0);
    EXPECT_EQ(Timer::timer->GameTime, 268);
}

// The popup opens during the start without a call from the test, and the countdown has to wait
// until HideFirstLevelPopup runs.
TEST(StartSequence, FirstTwoLevelsShowThePopupAndHoldTheClock) {
    for (int level : {1, 2}) {
        test::PlayHarness h(test::FilledLevel(1), level);
        h.Open();
        h.Seconds(1.6);
        GameController* gc = GameController::action;
        EXPECT_TRUE(gc->FirstLevelPopup->activeSelf()) << level;
        EXPECT_TRUE(Timer::timer->NoSelect->activeSelf()) << level;
        EXPECT_TRUE(EffectSpawner::effect->isInfoShowing);
        // Climbs from the clock's text through its parents and returns the nearest Canvas, the one
        // whose sortingOrder decides what the clock is drawn over. It gives null when no ancestor
        // has one, and the checks below dereference the result directly.
        auto clockCanvas = [] {
            for (engine::Transform* t = &Timer::timer->timerText->transform(); t; t = t->parent())
                if (auto* c = t->gameObject().GetComponent<engine::Canvas>()) return c;
            return static_cast<engine::Canvas*>(nullptr);
        };
        EXPECT_EQ(clockCanvas()->sortingOrder, 5) << "the clock is drawn above the popup";
        // With the 1.6 s above this makes 4.6 s, far beyond the usual 1.5 s start, so a clock that
        // was not held would have lost several seconds by now.
        h.Seconds(3.0);
        EXPECT_EQ(Timer::timer->GameTime, 270) << "the clock stands still under the popup";
        // Hiding the popup has to undo three things together: the input blocker, the raised
        // sorting order and the hold on the clock, which then loses its first second within the
        // next one.
        gc->HideFirstLevelPopup();
        EXPECT_FALSE(Timer::timer->NoSelect->activeSelf());
        EXPECT_EQ(clockCanvas()->sortingOrder, 1);
        EXPECT_TRUE(clockCanvas()->isActiveAndEnabled());
        h.Seconds(1.0);
        EXPECT_EQ(Timer::timer->GameTime, 269);
        // Compares the two flags, taken together, with the level: on level 1 both must be set,
        // while on level 2 it is enough that one of them is not.
        EXPECT_EQ(gc->isMultiColorAvailable && gc->isRawAvailable, level == 1)
            << "free tutorial boosters on level 1 only";
    }
}

TEST(StartSequence, BackKeyPausesAndResumesOnlyWhilePlayingOrPaused) {
    test::PlayHarness h(test::FilledLevel(1), 7);
    h.Open();
    h.Seconds(1.6);
    GameController* gc = GameController::action;
    // The key is only fed in here; the game acts on it during the following Frame, so each press
    // needs a frame before its result is checked.
    h.BackKey();
    h.Frame();
    EXPECT_EQ(gc->GameState, Timer::PAUSE);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // The clock has already ticked by 1.6 s, so the frozen value is read from the timer instead of
    // being assumed to be 270.
    int t = Timer::timer->GameTime;
    h.Seconds(3.0);
    EXPECT_EQ(Timer::timer->GameTime, t) << "the pause freezes the clock";
    h.BackKey();
    h.Frame();
    EXPECT_EQ(gc->GameState, Timer::PLAYING);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // The state is set by hand, without playing to a win, to show that the key changes nothing
    // outside PLAYING and PAUSE.
    gc->GameState = Timer::WIN;
    h.BackKey();
    h.Frame();
    EXPECT_EQ(gc->GameState, Timer::WIN);
}

TEST(StartSequence, APauseOverAPopupLeavesTheBoardCovered) {
    // The pause panel opened over a popup (the window lost the focus) and closed again by the
    // back key: the popup still blocks the board and holds the clock until its own button.
    struct Case {
        const char* name;
        int level;
        bool offer; // the booster offer instead of the first-level popup
    };
    // The first-level popup comes up by itself on level 1. Level 7 has none, so there the offer is
    // opened by hand once the clock is already running.
    for (const Case& c : {Case{"first-level popup", 1, false}, Case{"booster offer", 7, true}}) {
        test::PlayHarness h(test::FilledLevel(1), c.level);
        h.Open();
        h.Seconds(1.6);
        GameController* gc = GameController::action;
        Timer* timer = Timer::timer;
        if (c.offer) timer->ShowWatchVideoPopup(0);
        ASSERT_TRUE(timer->NoSelect->activeSelf()) << c.name;
        int t = timer->GameTime;
        // Losing the focus pauses the level even though a popup is up, which the back key could
        // not do here, since it would close the popup instead.
        h.engine().FeedApplicationFocus(false);
        h.Frame();
        ASSERT_EQ(gc->GameState, Timer::PAUSE) << c.name;
        h.BackKey();
        h.Frame();
        // PLAYING does not by itself mean that the board can be touched: with a popup still open,
        // NoSelect stays active. Resuming must therefore not clear the blocker unconditionally.
        ASSERT_EQ(gc->GameState, Timer::PLAYING) << c.name;
        EXPECT_TRUE(timer->NoSelect->activeSelf()) << c.name << ": the board stays covered";
        h.Seconds(3.0);
        EXPECT_EQ(timer->GameTime, t) << c.name << ": the clock still stands";
        // Each popup is closed through its own method, and that call, not the resume, is what
        // uncovers the board.
        if (c.offer)
            timer->HideWatchVid();
        else
            gc->HideFirstLevelPopup();
        EXPECT_FALSE(timer->NoSelect->activeSelf()) << c.name;
    }
}

TEST(StartSequence, TheBackKeyOnAPopupClosesItAndNeverPausesTheLevelBehind) {
    // Tells the loop which object to watch and whether it must be opened by hand; the first-level
    // popup and the boss information appear during the start.
    enum Popup { FIRST_LEVEL, OFFER, BOSS };
    const struct {
        const char* name;
        int level;
        const char* tail; // the level file's boss fields
        Popup popup;
    } cases[] = {{"first-level popup", 1, "", FIRST_LEVEL},
                 {"booster offer", 7, "", OFFER},
                 {"boss information", 3, "50\t270\t2\n", BOSS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::PlayHarness h(test::FilledLevel(1, c.tail), c.level);
        h.Open();
        h.Seconds(1.6);
        GameController* gc = GameController::action;
        Timer* timer = Timer::timer;
        if (c.popup == OFFER) timer->ShowWatchVideoPopup(0);
        engine::GameObject* popup = c.popup == OFFER ? timer->watchAdUI.get()
                                    : c.popup == FIRST_LEVEL
                                        ? gc->FirstLevelPopup.get()
                                        : EffectSpawner::effect->bossInfo.get();
        ASSERT_TRUE(popup->activeSelf());
        // The popup takes this press. If it also reached the level, the state would turn to PAUSE
        // and PauseUI would open in the same frame.
        h.BackKey();
        h.Frame();
        EXPECT_FALSE(popup->activeSelf()) << "closed as by its button";
        EXPECT_EQ(gc->GameState, Timer::PLAYING) << "the level behind never saw the key";
        EXPECT_FALSE(timer->PauseUI->activeSelf());
        EXPECT_FALSE(timer->NoSelect->activeSelf());
        // With the popup gone, an identical press now pauses, which shows that the first one was
        // used up and that the key still works.
        h.BackKey();
        h.Frame();
        EXPECT_EQ(gc->GameState, Timer::PAUSE) << "the next back key is the level's";
    }
}

TEST(StartSequence, AQuickTapOnThePopupsButtonClosesItAndTouchesNoJewel) {
    // A press and its release in one frame (a fast click, a touchpad's tap): the button takes
    // both, and the jewel under the button is not selected.
    test::PlayHarness h(test::FilledLevel(1), 1);
    h.Open();
    h.Seconds(1.6);
    GameController* gc = GameController::action;
    // The last string is the bottom row, so the 0s stand at (0, 0), (1, 0) and (2, 1). Moving the
    // last one down a square completes 0 0 0 on row 0.
    h.Paint(test::BottomRows({"..0....", "00....."}));
    engine::GameObject* close = gc->FirstLevelPopup->FindChild("Box")->FindChild("Close");
    engine::Rect r = close->GetComponent<engine::RectTransform>()->ScreenRect();
    engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    // ScreenRect counts y from the top and ScreenToWorldPoint from the bottom, hence the flip: on
    // a screen 800 high, y = 300 becomes 500. Without a jewel under this point, the check that
    // none gets selected would prove nothing.
    ASSERT_TRUE(engine::Physics2D::OverlapPoint(
        engine::Camera::main->ScreenToWorldPoint({at.x, float(engine::Screen::height) - at.y})
            .xy()))
        << "a jewel lies under the button";
    // Press and release are both fed before the one Frame, so the game sees them together.
    h.Press(at);
    h.Release(at);
    h.Frame();
    EXPECT_FALSE(gc->FirstLevelPopup->activeSelf());
    EXPECT_FALSE(gc->Pointer) << "no jewel selected by the button's tap";
    h.Seconds(0.5);
    h.Drag(2, 1, 2, 0);
    h.Seconds(1.5);
    // Points come only if the swap made its line, so a score above 0 shows that input was free
    // again after the tap.
    EXPECT_GT(PLayerInfo::Info->Score, 0) << "the first swap is made, not refused";
}

TEST(StartSequence, SetLevelParamsRecordsTheBoss) {
    test::PlayHarness h(test::FilledLevel(1), 7);
    h.Open();
    h.Frame();
    GameController* gc = GameController::action;
    // Values that differ from every default (health 100, boss 1, 270 s).
    ASSERT_EQ(gc->bossHealth, 100);
    ASSERT_EQ(EffectSpawner::effect->bossNumber, 1);
    ASSERT_EQ(Timer::timer->GameTime, 270);
    // The arguments are boss number, health and seconds. The health must reach four places: the
    // counter, the number behind the text, the slider's range and the text itself.
    gc->SetLevelParams(4, 25, 123);
    EXPECT_EQ(gc->bossHealth, 25);
    EXPECT_EQ(gc->healthOnText, 25);
    EXPECT_FLOAT_EQ(gc->healthSlider->maxValue, 25);
    EXPECT_EQ(gc->healthBarText->text, "25");
    EXPECT_EQ(EffectSpawner::effect->bossNumber, 4);
    EXPECT_EQ(Timer::timer->GameTime, 123);
    // The bar's range is what the boss needs: 25 hits fill it and no more.
    gc->ReduceHealth(24);
    // 25 - 24 leaves 1, so the level goes on. The last hit brings it to 0 and wins inside the
    // ReduceHealth call, with no frame in between.
    EXPECT_EQ(gc->GameState, Timer::PLAYING);
    EXPECT_EQ(gc->healthBarText->text, "1");
    gc->ReduceHealth(1);
    EXPECT_EQ(gc->GameState, Timer::WIN);
}

// IEDrop is a routine that the jewel runs over several frames, whereas MoveTo is a plain call that
// works through the object's Animation.
TEST(Motion, DropFallsAtItsSpeedThenSnapsAndMoveToLandsExactly) {
    test::PlayHarness h(test::FilledLevel(1), 7);
    h.Open();
    h.Seconds(1.2);
    JewelObj* j = h.JewelAt(3, 3);
    engine::GameObject* obj = &j->gameObject();
    obj->transform().localPosition = {3, 8, 0};
    double start = h.Elapsed();
    // The routine runs up to its first wait inside StartRoutine, so the moving flag is set and the
    // collider is off before any frame passes.
    j->StartRoutine(Ulti::IEDrop(obj, {3, 3}, 8.0f));
    EXPECT_TRUE(j->isMove);
    EXPECT_FALSE(j->Collider()->enabled());
    ASSERT_TRUE(h.RunUntil([&] { return obj->transform().localPosition.y == 3.0f; }, 2.0));
    // Falling from y = 8 to 3 at speed 8 takes 5 / 8 = 0.625 s. The snap can end it slightly
    // sooner, and the accepted range is 0.57 to 0.65 s.
    EXPECT_NEAR(h.Elapsed() - start, 0.61, 0.04);
    // The collider and the flag are checked a little after the landing, not in the frame where y
    // reaches 3.
    h.Seconds(0.25);
    EXPECT_TRUE(j->Collider()->enabled());
    EXPECT_FALSE(j->isMove);

    // A target just below lands at once.
    obj->transform().localPosition = {3, 3.05f, 0};
    // Only 0.05 above its target, the jewel is placed inside the StartRoutine call itself; no
    // frame runs before the check.
    j->StartRoutine(Ulti::IEDrop(obj, {3, 3}, 8.0f));
    EXPECT_EQ(obj->transform().localPosition.y, 3.0f);

    Ulti::MoveTo(obj, {4, 3}, 0.3f);
    h.Seconds(0.3);
    // The comparison is exact, so the move has to finish on the target itself and not merely near
    // it, and its Animation must be switched off afterwards.
    EXPECT_EQ(obj->transform().localPosition, (engine::Vec3{4, 3, 0}));
    EXPECT_FALSE(obj->GetComponent<engine::Animation>()->enabled());
}

// The first half comes out reversed, then the middle jewel, then the second half in order: {a, b},
// {c} and m give b, a, m, c. A null middle adds no entry, so two empty halves stay empty.
TEST(Motion, ListPlusJoinsTwoHalfLines) {
    test::Harness h;
    auto make = [] { return engine::GameObject::Create("Jewel")->AddComponent<JewelObj>(); };
    JewelObj *a = make(), *b = make(), *c = make(), *m = make();
    JewelList l = Ulti::ListPlus({a, b}, {c}, m);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].get(), b);
    EXPECT_EQ(l[1].get(), a);
    EXPECT_EQ(l[2].get(), m);
    EXPECT_EQ(l[3].get(), c);
    EXPECT_TRUE(Ulti::ListPlus({}, {}, nullptr).empty());
}
