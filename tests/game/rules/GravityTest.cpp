// Gravity and refill: falls through holes but not past locks, refill heights, the quiet period
// before a pass, no refill while the level is not being played, and falls that a later pass
// carries further.

#include "engine/GameObject.hpp"
#include "engine/Physics2D.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "game/rules/SpawnController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace game;
using Rows = std::vector<std::string>;

namespace {

// Arms gravity and runs frames until its pass has run, refill included.
bool RunPass(test::PlayHarness& h) {
    // The pass waits for its quiet period of half a second, well within the 2 s limit. The run
    // stops in the frame of the pass, when the grids already hold the final squares but the jewels
    // have fallen for one frame only. The height checks in these tests depend on that.
    GameController::action->dropjewel();
    return h.RunUntil([] { return !GameController::action->drop->enabled(); }, 2.0);
}

// Gives the height where the jewel is drawn, in squares. During a fall it differs from
// JewelPosition, which already names the target square.
float LocalY(const JewelObj* j) {
    return j->transform().localPosition.y;
}

} // namespace

TEST(Gravity, AJewelFallsThroughAHoleInTheBoard) {
    // Column 0 has cells at rows 0, 1 and 3 only.
    test::PlayHarness h(
        test::LevelWith({{0, 2, 0}, {0, 4, 0}, {0, 5, 0}, {0, 6, 0}, {0, 7, 0}, {0, 8, 0}}));
    h.OpenPlayable();
    h.Paint({".......", ".......", ".......", ".......", ".......", "6......", ".......", "-......",
             "-......"});
    // JewelAt looks up by square, so the jewel is held by Ref to recognise it after the move.
    engine::Ref<JewelObj> j = h.JewelAt(0, 3);
    ASSERT_TRUE(RunPass(h));
    EXPECT_EQ(h.JewelAt(0, 0), j.get()) << "in the grids at once";
    EXPECT_EQ(j->jewel.JewelPosition, (engine::Vec2{0, 0}));
    engine::Ref<JewelObj> low = h.JewelAt(0, 1);
    engine::Ref<JewelObj> high = h.JewelAt(0, 3);
    ASSERT_TRUE(low && high && low != high);
    // Both refills fall at the same speed, so the gap of 1 between their starting heights still
    // holds after the first frame.
    EXPECT_FLOAT_EQ(LocalY(high.get()) - LocalY(low.get()), 1.0f) << "refills start at 10 and 11";
    EXPECT_GT(LocalY(low.get()), 9.8f);
    // Three squares at 8 a second take 0.375 s, so the jewel has landed by now but its collider is
    // not yet due.
    h.Seconds(0.4);
    EXPECT_EQ(j->transform().localPosition, (engine::Vec3{0, 0, 0}));
    EXPECT_FALSE(j->Collider()->enabled()) << "until 0.2 s after landing";
    h.Seconds(0.2);
    EXPECT_TRUE(j->Collider()->enabled());
    // The painted board has no move: it is reshuffled 1.2 s after the pass.
    h.Seconds(0.45);
    // 0.4 + 0.2 + 0.45 = 1.05 s have passed since the pass. The upper refill needs 1 s for the 8
    // squares from height 11 to row 3, so it has landed and the reshuffle has not yet begun.
    ASSERT_TRUE(high);
    EXPECT_EQ(LocalY(high.get()), 3.0f);
}

// Unlike a hole, a lock blocks the column. The jewel at row 6 drops one square to row 5, the two
// above it follow, and a single refill takes row 8. Nothing reaches rows 0 to 3, because refills
// enter from the top only.
TEST(Gravity, JewelsStopAboveALockAndTheCellsBelowItStayEmpty) {
    test::PlayHarness h(test::LevelWith({{2, 4, 14}}));
    h.OpenPlayable();
    h.Paint({".......", ".......", "..6....", "..-....", ".......", "..-....", "..-....", "..-....",
             "..-...."});
    engine::Ref<JewelObj> falling = h.JewelAt(2, 6);
    engine::Ref<JewelObj> locked = h.JewelAt(2, 4);
    ASSERT_TRUE(RunPass(h));
    EXPECT_EQ(h.JewelAt(2, 5), falling.get());
    EXPECT_EQ(h.JewelAt(2, 4), locked.get());
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(h.JewelAt(2, y), nullptr) << "row " << y;
    ASSERT_NE(h.JewelAt(2, 8), nullptr) << "the refill above the lock";
    EXPECT_GT(LocalY(h.JewelAt(2, 8)), 9.8f);
    EXPECT_EQ(locked->transform().localPosition, (engine::Vec3{2, 4, 0}));
}

// The gaps are at rows 2 and 5. A jewel falls by the number of gaps below it: the one at row 4 has
// one and lands on row 3, the one at row 8 has two and lands on row 6. That leaves rows 7 and 8
// for refills.
TEST(Gravity, TwoClearedInAColumnBringTwoRefillsFromHeights10And11) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint({".......", ".......", ".......", "...-...", ".......", ".......", "...-...", ".......",
             "......."});
    engine::Ref<JewelObj> top = h.JewelAt(3, 8);
    engine::Ref<JewelObj> middle = h.JewelAt(3, 4);
    ASSERT_TRUE(RunPass(h));
    EXPECT_EQ(top->jewel.JewelPosition, (engine::Vec2{3, 6})) << "down by two rows";
    EXPECT_EQ(middle->jewel.JewelPosition, (engine::Vec2{3, 3})) << "down by one";
    JewelObj* seventh = h.JewelAt(3, 7);
    JewelObj* eighth = h.JewelAt(3, 8);
    float fallen = 10.0f - LocalY(seventh);
    EXPECT_NEAR(fallen, 8.0f / 60.0f, 1e-4f)
        << "one frame of fall from height 10, at 8 squares a second";
    EXPECT_FLOAT_EQ(LocalY(eighth), 11.0f - fallen);
    // The refill is already drawn while it is still above the top row.
    EXPECT_TRUE(seventh->render->enabled());
}

// Time runs from arming: the hit at 0.2 s, its power step at 0.4 s, and the pass at 0.9 s, half a
// second after that step. Without the postponement the pass would run at 0.5 s, and the check at
// 0.7 s would fail.
TEST(Gravity, AClearDuringTheQuietPeriodPostponesThePass) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint({".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
             "...-..."});
    SpawnController* drop = GameController::action->drop.get();
    double armed = h.Elapsed();
    GameController::action->dropjewel();
    h.Seconds(0.2);
    h.JewelAt(5, 5)->Destroy(); // its power step comes at 0.4 s
    h.Seconds(0.5);
    EXPECT_TRUE(drop->enabled()) << "0.7 s after arming: still quiet";
    EXPECT_EQ(h.JewelAt(3, 0), nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return !drop->enabled(); }, 1.0));
    // The tolerance is slightly more than one frame of 1/60 s.
    EXPECT_NEAR(h.Elapsed() - armed, 0.9, 0.02) << "0.5 s after the last power step";
    EXPECT_NE(h.JewelAt(3, 0), nullptr);
}

TEST(Gravity, NoRefillWhileTheLevelIsNotBeingPlayed) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint({".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
             "...-..."});
    engine::Ref<JewelObj> above = h.JewelAt(3, 1);
    // Only the state is set, without calling Timer, so nothing else about winning can influence
    // the pass.
    GameController::action->GameState = Timer::WIN;
    ASSERT_TRUE(RunPass(h));
    EXPECT_EQ(h.JewelAt(3, 0), above.get()) << "gravity still runs";
    EXPECT_EQ(h.JewelAt(3, 8), nullptr) << "the hole at the top stays";
}

TEST(Gravity, AFallThatALaterPassCarriesFurtherGoesOnSmoothly) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    // A spare move in the right-hand corner keeps the board from being reshuffled.
    h.Paint({"...-..6", "...-..6", "...-.6.", "...-...", "...-...", "...-...", "...-...", "...-...",
             "......."});
    // The spare move is (5, 6) with (6, 6), which lines up three 6s in column 6.
    ASSERT_TRUE(RunPass(h));
    engine::Ref<JewelObj> refill = h.JewelAt(3, 1); // falls from height 10 to row 1
    ASSERT_TRUE(refill);
    h.Seconds(0.1);
    // The jewel under it goes: the next pass gives the falling jewel row 0.
    h.JewelAt(3, 0)->Destroy();
    // The power step of the hit delays this pass to about 0.7 s from now. By then the refill has
    // covered about 6.5 of its 9 squares, so its target changes in mid-air.
    GameController::action->dropjewel();
    float last = LocalY(refill.get());
    float fastest = 0;
    bool rose = false;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            // Stops the run if the jewel is destroyed, before it is dereferenced. The assertion
            // after the loop then fails the test.
            if (!refill) return true;
            float y = LocalY(refill.get());
            // Keeps the largest drop within one frame. Two falls moving the jewel together would
            // double it, from 8/60 to 16/60 of a square.
            fastest = std::max(fastest, last - y);
            rose = rose || y > last;
            last = y;
            // Height alone is not enough to stop on, as the collider comes back only some time
            // after landing.
            return refill->jewel.JewelPosition.y == 0 && y == 0 && !refill->isMove;
        },
        3.0));
    ASSERT_TRUE(refill);
    EXPECT_FALSE(rose) << "no jump back to the first target";
    EXPECT_LE(fastest, 8.0f / 60.0f * 1.01f) << "one fall at a time";
    EXPECT_TRUE(refill->Collider()->enabled());
}
