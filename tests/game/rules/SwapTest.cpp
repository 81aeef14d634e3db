// Touch input and swapping: selecting by tap or drag, swaps made and refused with their nudges,
// the star and multi-colour swap rules, and the booster presses.

#include "engine/Animation.hpp"
#include "engine/GameObject.hpp"
#include "engine/Physics2D.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using Rows = std::vector<std::string>;

namespace {

// The name of the clip on the jewel's visual at this moment. It is empty when no nudge is playing,
// which is how the tests below recognise a silent refusal.
std::string Clip(const JewelObj* j) {
    return j->VisualAnimation()->CurrentClip();
}

} // namespace

// BottomRows paints upwards from the board's bottom, so "66.6..." puts sixes on (0, 0), (1, 0) and
// (3, 0). Moving the last one to (2, 0) makes 6 6 6 on columns 0 to 2.
TEST(Swap, TapThenTapSwapsOnTheFirstHeldFrameAfterTheSecondPress) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint(test::BottomRows({"66.6..."}));
    // Both jewels are held from before the swap, because afterwards a lookup by square finds
    // another jewel or, once the line has cleared, none.
    engine::Ref<JewelObj> a = h.JewelAt(3, 0);
    engine::Ref<JewelObj> b = h.JewelAt(2, 0);
    GameController* gc = GameController::action;

    h.PressSquare(3, 0);
    h.Frames(3);
    h.ReleaseSquare(3, 0);
    h.Frame();
    EXPECT_EQ(gc->Pointer.get(), &a->gameObject()) << "the selection survives the release";
    ASSERT_TRUE(gc->Selector->activeSelf());
    EXPECT_EQ(gc->Selector->transform().position().xy(), h.SquareWorld(3, 0));

    h.PressSquare(2, 0);
    // The swap needs the pointer held for a second frame. A press released after a single frame
    // would not show it, so the two frames are stepped and checked apart.
    h.Frame();
    EXPECT_EQ(h.JewelAt(3, 0), a.get()) << "no swap on the frame of the press";
    h.Frame();
    EXPECT_EQ(h.JewelAt(3, 0), b.get());
    EXPECT_EQ(a->jewel.JewelPosition, (engine::Vec2{2, 0}));
    EXPECT_TRUE(a->Clearing()) << "the moved jewel completed the line";
    EXPECT_EQ(h.JewelAt(0, 0), nullptr);
    EXPECT_EQ(h.JewelAt(1, 0), nullptr);
    EXPECT_FALSE(gc->Pointer);
    EXPECT_FALSE(gc->Selector->activeSelf());
    // The grids changed at once in the swap, while the visible jewels take this time to catch up.
    // The cleared jewel finishes its glide too.
    h.Seconds(0.2);
    EXPECT_EQ(b->transform().localPosition, (engine::Vec3{3, 0, 0})) << "glided over 0.2 s";
    EXPECT_EQ(a->transform().localPosition, (engine::Vec3{2, 0, 0}));
}

TEST(Swap, DraggingOntoANeighbourSwapsAsSoonAsThePointerIsOverIt) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint(test::BottomRows({"66.6..."}));
    engine::Ref<JewelObj> a = h.JewelAt(3, 0);
    h.PressSquare(3, 0);
    h.Frame();
    // 2.6 is nearer to column 3 than to column 2, so the pointer has moved without leaving the
    // selected jewel's square.
    h.MoveSquare(2.6f, 0.1f);
    h.Frame();
    EXPECT_EQ(h.JewelAt(3, 0), a.get()) << "still over the selected jewel";
    // The pointer has not been released since the press, so this swap comes from the drag alone,
    // without a second tap.
    h.MoveSquare(2, 0);
    h.Frame();
    EXPECT_TRUE(a->Clearing());
    EXPECT_EQ(h.JewelAt(2, 0), nullptr);
}

TEST(Swap, ADiagonalJumpMovesTheSelectionAndALaterNeighbourCompletesTheSwap) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    // The last string is row 0, so the lone 6 stands on (2, 1), above the gap at (2, 0) that would
    // complete the bottom line.
    h.Paint(test::BottomRows({"..6....", "66....."}));
    Rows before = h.Picture();
    engine::Ref<JewelObj> diagonal = h.JewelAt(2, 1);
    GameController* gc = GameController::action;
    h.PressSquare(3, 0);
    h.Frame();
    // From (3, 0) to (2, 1) both coordinates change by one. The squares are not neighbours for a
    // swap, so the jewel under the pointer becomes the selection instead.
    h.MoveSquare(2, 1);
    h.Frame();
    EXPECT_EQ(gc->Pointer.get(), &diagonal->gameObject());
    EXPECT_EQ(h.Picture(), before) << "no swap with a diagonal neighbour";
    EXPECT_EQ(gc->Selector->transform().position().xy(), h.SquareWorld(2, 1));
    // (2, 0) lies directly below the new selection, so the same unbroken drag now swaps and brings
    // the 6 down into the line.
    h.MoveSquare(2, 0);
    h.Frame();
    EXPECT_TRUE(diagonal->Clearing());
    EXPECT_EQ(diagonal->jewel.JewelPosition, (engine::Vec2{2, 0}));
}

TEST(Swap, ARefusedSwapNudgesBothJewelsAndChangesNothing) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint(test::BottomRows({"......."}));
    Rows before = h.Picture();
    JewelObj* a = h.JewelAt(3, 4);
    JewelObj* right = h.JewelAt(4, 4);
    JewelObj* up = h.JewelAt(3, 5);
    GameController* gc = GameController::action;

    // Each jewel is nudged towards the other: the dragged one to the right, its neighbour to the
    // left.
    h.Drag(3, 4, 4, 4);
    EXPECT_EQ(Clip(a), "MoveBack_Right");
    EXPECT_EQ(Clip(right), "MoveBack_Left");
    EXPECT_EQ(h.Picture(), before);
    EXPECT_EQ(a->jewel.JewelPosition, (engine::Vec2{3, 4}));
    EXPECT_FALSE(gc->Pointer) << "the selection is cleared";
    EXPECT_FALSE(gc->Selector->activeSelf());

    // Gives the nudge time to end, so that the clip read next belongs to the next drag.
    h.Seconds(0.4);
    h.Drag(3, 4, 3, 5);
    EXPECT_EQ(Clip(a), "MoveBack_Up");
    EXPECT_EQ(Clip(up), "MoveBack_Down");

    // The painted board has no move at all: once the finder knows, refusals are silent.
    h.Seconds(0.4);
    // False is the answer for this board without a move, the reverse of what the call's name
    // suggests.
    ASSERT_FALSE(Supporter::sp->isNoMoreMove());
    h.Drag(3, 4, 2, 4);
    // The earlier nudge up has run out by now, so an empty name shows that this drag started no
    // new clip.
    EXPECT_EQ(Clip(a), "");
    EXPECT_EQ(Clip(h.JewelAt(2, 4)), "");
    EXPECT_EQ(h.Picture(), before);
}

TEST(Swap, StarAndMultiColourRules) {
    struct Case {
        const char* what;
        Rows rows;
        int x0, y0, x1, y1;
        bool made;
    };
    // Rows are listed from the top, so of nine strings index 3 is y = 5 and index 4 is y = 4. In
    // the third case the 6 rises from (3, 4) to (3, 5) and joins the sixes on (1, 5) and (2, 5).
    const Case cases[] = {
        {"star with a multi-colour jewel",
         {".......", ".......", ".......", "...S...", "...M...", ".......", ".......", ".......",
          "......."},
         3,
         5,
         3,
         4,
         false},
        {"multi-colour with a colour jewel and no line",
         {".......", ".......", ".......", ".......", "...M...", ".......", ".......", ".......",
          "......."},
         3,
         4,
         4,
         4,
         true},
        {"star down with a colour jewel that makes a line on the star's square",
         {".......", ".......", ".......", ".66S...", "...6...", ".......", ".......", ".......",
          "......."},
         3,
         5,
         3,
         4,
         true},
        {"star with a colour jewel and no line",
         {".......", ".......", ".......", "...S...", ".......", ".......", ".......", ".......",
          "......."},
         3,
         5,
         3,
         4,
         false},
    };
    for (const Case& c : cases) {
        test::PlayHarness h(test::FilledLevel(1));
        h.OpenPlayable();
        h.Paint(c.rows);
        engine::Ref<JewelObj> first = h.JewelAt(c.x0, c.y0);
        engine::Ref<JewelObj> second = h.JewelAt(c.x1, c.y1);
        h.Drag(float(c.x0), float(c.y0), float(c.x1), float(c.y1));
        engine::Vec2 to{float(c.x1), float(c.y1)}, from{float(c.x0), float(c.y0)};
        // Positions are read from the held jewels and not from the board, since a swap that makes
        // a line takes jewels off it. When refused, each keeps its starting square.
        EXPECT_EQ(first->jewel.JewelPosition, c.made ? to : from) << c.what;
        EXPECT_EQ(second->jewel.JewelPosition, c.made ? from : to) << c.what;
        if (!c.made) {
            // This tells only up from down, which suits the refused cases here, both dragged from
            // y = 5 to y = 4. A refused sideways case would need the left and right clips as well.
            EXPECT_EQ(Clip(first), c.y0 < c.y1 ? "MoveBack_Up" : "MoveBack_Down") << c.what;
        }
    }
}

TEST(Swap, BoosterPressesOnJewelsThatMayNotTakeThemKeepTheBoosterArmed) {
    using Booster = GameController::BoosterType;
    struct Case {
        Booster booster;
        int type, power;
        bool spent;
    };
    // The row booster is refused by a jewel that already has the row power but accepted by one
    // with the column power. Types 8 and 99 refuse both boosters, while the multi-colour booster
    // may replace a jewel with the BOOM power.
    const Case cases[] = {
        {Booster::Raw, 6, GameController::ROW_LIGHTING, false},
        {Booster::Raw, 8, GameController::MAGIC, false},
        {Booster::Raw, 99, 0, false},
        {Booster::MultiColor, 8, GameController::MAGIC, false},
        {Booster::MultiColor, 99, 0, false},
        {Booster::Raw, 6, GameController::COLLUMN_LIGHTING, true},
        {Booster::Raw, 6, 0, true},
        {Booster::MultiColor, 6, GameController::BOOM, true},
    };
    for (const Case& c : cases) {
        test::PlayHarness h(test::FilledLevel(1));
        h.OpenPlayable();
        h.Paint(test::BottomRows({"......."}));
        GameController* gc = GameController::action;
        engine::Ref<JewelObj> touched = h.PutJewel(3, 4, c.type, c.power);
        gc->currentBooster = c.booster;
        // Drops what opening and painting logged, so the search below sees only lines from this
        // tap.
        h.log().Clear();
        h.Tap(3, 4);
        std::string what = "booster " + std::to_string(int(c.booster)) + " on type " +
                           std::to_string(c.type) + " power " + std::to_string(c.power);
        EXPECT_EQ(gc->currentBooster, c.spent ? Booster::None : c.booster) << what;
        // Every refusal here logs this same line, type 99 and the row power included, so it shows
        // that a press was refused but not which rule refused it.
        EXPECT_EQ(h.log().Contains("Already has multicolor candy - "), !c.spent) << what;
        // Spent, either booster takes the touched jewel off the board: the row clear destroys
        // it, the multi-colour booster gathers it into the new jewel on its square.
        EXPECT_EQ(touched->Clearing(), c.spent) << what;
    }
}

TEST(Swap, AnArmedRowBoosterIsSpentOnTheNextPlainJewel) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint(test::BottomRows({"......."}));
    GameController* gc = GameController::action;
    h.PutJewel(3, 4, 6, GameController::ROW_LIGHTING);
    gc->currentBooster = GameController::BoosterType::Raw;
    h.Tap(3, 4);
    ASSERT_EQ(gc->currentBooster, GameController::BoosterType::Raw);
    // (1, 1) is no neighbour of the selected (3, 4), so this tap cannot turn into a swap. It also
    // lies in another row, so clearing row 1 leaves the row jewel standing.
    engine::Ref<JewelObj> plain = h.JewelAt(1, 1);
    h.Tap(1, 1);
    EXPECT_EQ(gc->currentBooster, GameController::BoosterType::None);
    EXPECT_TRUE(plain->Clearing());
    EXPECT_NE(h.JewelAt(3, 4), nullptr) << "the row jewel was only selected";
}

TEST(Swap, ASelectedJewelThatIsClearedEndsTheSelectionAndItsMarker) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint(test::BottomRows({"......."}));
    GameController* gc = GameController::action;
    JewelObj* a = h.JewelAt(3, 4);
    h.PressSquare(3, 4);
    h.Frames(2);
    ASSERT_TRUE(gc->Selector->activeSelf());
    a->Destroy();
    // The selection is dropped in the frame after the jewel is cleared, with the pointer still
    // down. The move that follows must therefore not continue the old drag.
    h.Frame();
    EXPECT_FALSE(gc->Pointer);
    EXPECT_FALSE(gc->Selector->activeSelf());
    h.MoveSquare(4, 4);
    h.Frame();
    EXPECT_EQ(h.JewelAt(4, 4)->jewel.JewelPosition, (engine::Vec2{4, 4})) << "no swap";
}

TEST(Swap, TheInputBlockerStopsEverySelection) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    // The first test shows that a tap normally leaves its jewel selected, so an empty Pointer
    // after this one is the blocker's doing.
    Timer::timer->NoSelect->SetActive(true);
    h.Tap(3, 4);
    EXPECT_FALSE(GameController::action->Pointer);
}

// A jewel standing on ice or a lock takes part in no line, the one just swapped there too: a
// swap whose only line would run through such a square is refused.
TEST(Swap, ASwapThatWouldFinishALineOnlyOnAnObstacleIsRefused) {
    struct Case {
        const char* what;
        int code; // of the square (2, 0) the 6 would move onto
        bool made;
    };
    // The plain square is the control: the same drag on the same painted row is made there, so the
    // refusals come from the obstacle alone.
    const Case cases[] = {
        {"a plain square", 1, true},
        {"an iced square", 15, false},
        {"a locked square", 14, false},
    };
    for (const Case& c : cases) {
        test::PlayHarness h(test::LevelWith({{2, 0, c.code}}));
        h.OpenPlayable();
        h.Paint(test::BottomRows({"66.6..."}));
        engine::Ref<JewelObj> six = h.JewelAt(3, 0);
        h.Drag(3, 0, 2, 0);
        EXPECT_EQ(six->jewel.JewelPosition, (engine::Vec2{c.made ? 2.0f : 3.0f, 0})) << c.what;
        EXPECT_EQ(six->Clearing(), c.made) << c.what;
        if (!c.made) {
            // The nudge shows that the swap was tried and refused, and not that the touch went
            // unnoticed.
            EXPECT_EQ(Clip(six.get()), "MoveBack_Left") << c.what;
        }
    }
}

// The selected jewel that starts to fall keeps its selection, but a press on a neighbour swaps
// only once it has landed: while it falls, the swap would be undone by its own fall.
TEST(Swap, APressOnANeighbourWhileTheSelectedJewelFallsDoesNotSwap) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    // The 6 falls to (3, 0); swapped with the 2 beside it, it would make 6 6 6 on the right.
    h.Paint(test::BottomRows({"...6...", "...-266"}));
    engine::Ref<JewelObj> six = h.JewelAt(3, 1);
    engine::Ref<JewelObj> two = h.JewelAt(4, 0);
    auto press = [&](float x, float y) {
        h.PressSquare(x, y);
        // Two frames, because a swap happens on the second held frame. With one, the press during
        // the fall would prove nothing.
        h.Frames(2);
        h.ReleaseSquare(x, y);
        h.Frame();
    };
    // Selected while still at rest on (3, 1), so the fall starts with the selection already made.
    press(3, 1);
    ASSERT_EQ(GameController::action->Pointer.get(), &six->gameObject());
    GameController::action->dropjewel();
    ASSERT_TRUE(h.RunUntil([&] { return six->isMove; }, 1.0));
    press(4, 0); // its neighbour once it stands on (3, 0)
    ASSERT_FALSE(six->Clearing()) << "no swap during the fall";
    EXPECT_EQ(two->jewel.JewelPosition, (engine::Vec2{4, 0}));
    EXPECT_EQ(GameController::action->Pointer.get(), &six->gameObject()) << "still selected";

    ASSERT_TRUE(h.RunUntil([&] { return !six->isMove; }, 1.0));
    // The same press as during the fall, without selecting the 6 again. It moves to (4, 0) and
    // lines up with the sixes on (5, 0) and (6, 0).
    press(4, 0);
    EXPECT_EQ(two->jewel.JewelPosition, (engine::Vec2{3, 0})) << "swapped once it has landed";
    EXPECT_TRUE(six->Clearing());
}
