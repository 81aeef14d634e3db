// Clearing and special jewels: the timings of a clear, gathering into a bomb and its untouchable
// moment, the multi-colour jewel's type clear, the bonus power, and a clear that runs once.

#include "engine/Animation.hpp"
#include "engine/GameObject.hpp"
#include "engine/Physics2D.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "game/rules/SpawnController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using Rows = std::vector<std::string>;

// Frames last 1/60 s, so 0.2 s is 12 frames. The swap brings the 6 at (3, 0) to (2, 0) and
// completes squares 0 to 2. The test then follows one jewel through the stages of its clear: out
// of the grids, power step, destruction.
TEST(Clear, AGroupOfThreeLeavesAtOnceFiresAfter0_2sAndGoesThreeFramesLater) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint(test::BottomRows({"66.6..."}));
    // The grids drop the jewel as soon as it matches, so this Ref is the only way to watch it
    // afterwards. It turns false once the object is destroyed.
    engine::Ref<JewelObj> first = h.JewelAt(0, 0);
    // The crash effect belongs to square (0, 0). Switching it off first means that finding it
    // active later can only come from this clear's power step.
    engine::GameObject* crash = EffectSpawner::effect->JewelCrashArray[0][0].get();
    crash->SetActive(false);
    int score = PLayerInfo::Info->Score;
    // Press and move are fed one frame at a time so that the frame of the match is known exactly.
    // The frame counts below start from it.
    h.PressSquare(3, 0);
    h.Frame();
    h.MoveSquare(2, 0);
    h.Frame(); // the swap and the clear start in this frame's input step

    EXPECT_EQ(h.JewelAt(0, 0), nullptr) << "out of the grids at once";
    EXPECT_FALSE(first->Collider()->enabled());
    EXPECT_TRUE(first->gameObject().activeSelf()) << "still on screen";
    h.Frames(11);
    EXPECT_FALSE(crash->activeSelf()) << "no power step before 0.2 s";
    EXPECT_EQ(PLayerInfo::Info->Score, score);
    h.Frame(); // 0.2 s: power step, crash, and at the end of the frame the score
    EXPECT_TRUE(crash->activeSelf());
    EXPECT_EQ(crash->transform().position(), (engine::Vec3{h.SquareWorld(0, 0), -0.2f}));
    // Three jewels at 10 points each.
    EXPECT_EQ(PLayerInfo::Info->Score, score + 30);
    EXPECT_FLOAT_EQ(GameController::action->drop->DELAY, 0.5f)
        << "the power step pushes gravity back to half a second";
    // The value is set after the power step has run, so the 2.5 found below must come from the
    // last two frames of the clear and not from the power step.
    Supporter::sp->SP_DELAY = 1;
    h.Frame();
    EXPECT_TRUE(first);
    h.Frame();
    EXPECT_FALSE(first) << "destroyed at the third end of frame";
    EXPECT_FLOAT_EQ(Supporter::sp->SP_DELAY, 2.5f) << "a clear puts the next hint back";
}

// The swapped 6 lands on (3, 0), which becomes the anchor, and the other three glide there. The
// jewel at (0, 0) has the longest way, 3 squares in 0.2 s. That is 15 squares a second or 0.25 a
// frame: 0.25 at frame 12, 1.5 at frame 17, 2.75 at frame 22 and 3 at frame 23. The bomb appears
// at frame 24, which is 0.4 s.
TEST(Clear, AGroupOfFourGathersIntoABombThatCannotBeTouchedAtFirst) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint(test::BottomRows({"666.6.."}));
    engine::Ref<JewelObj> far = h.JewelAt(0, 0);
    h.PressSquare(4, 0);
    h.Frame();
    h.MoveSquare(3, 0);
    h.Frame();
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(h.JewelAt(x, 0), nullptr) << x;
    // The jewel has left the grids but its object lives on, which is what lets the glide be
    // measured.
    ASSERT_TRUE(far->Clearing());

    auto x = [&] { return far->transform().localPosition.x; };
    h.Frames(11);
    EXPECT_EQ(x(), 0.0f) << "waits 0.185 s before it glides";
    h.Frame(); // 0.2 s after the match: the first frame past 0.185 s
    EXPECT_GT(x(), 0.0f) << "sets off on the first frame past 0.185 s";
    EXPECT_LE(x(), 0.5f);
    h.Frames(5);
    EXPECT_NEAR(x(), 1.5f, 0.01f) << "three squares in 0.2 s, at an even speed";
    h.Frames(5);
    EXPECT_LT(x(), 3.0f) << "still gliding 0.183 s after it set off";
    h.Frame(); // 23 frames after the match
    EXPECT_EQ(x(), 3.0f) << "on the anchor square 0.2 s after it set off";
    EXPECT_EQ(h.JewelAt(3, 0), nullptr) << "no bomb before 0.4 s";
    h.Frame();
    JewelObj* bomb = h.JewelAt(3, 0);
    ASSERT_NE(bomb, nullptr);
    // The bomb keeps the colour of the group it was gathered from.
    EXPECT_EQ(bomb->jewel.JewelType, 6);
    EXPECT_EQ(bomb->jewel.JewelPower, GameController::BOOM);
    // A tap in the very frame the bomb appears must not select it, so Pointer stays empty. The
    // same press is accepted once the collider is on.
    h.Tap(3, 0);
    EXPECT_FALSE(GameController::action->Pointer) << "untouchable for 0.2 s";
    h.Seconds(0.2);
    EXPECT_TRUE(bomb->Collider()->enabled());
    h.PressSquare(3, 0);
    h.Frame();
    EXPECT_EQ(GameController::action->Pointer.get(), &bomb->gameObject());
}

TEST(Clear, ABombGatheredAsTheLevelEndsFadesWithTheBoard) {
    // The level ends between the match and the bomb's appearance 0.4 s later: the bomb is
    // made all the same, and dims like every other jewel instead of standing out alone.
    for (bool won : {true, false}) {
        // Each outcome needs a fresh board, because ending the level cannot be undone within one
        // harness run.
        test::PlayHarness h(test::FilledLevel(1));
        h.OpenPlayable();
        h.Paint(test::BottomRows({"666.6.."}));
        h.PressSquare(4, 0);
        h.Frame();
        h.MoveSquare(3, 0);
        h.Frame();
        if (won)
            Timer::timer->Win();
        else
            Timer::timer->Lost();
        // 0.45 s takes the clock just past the bomb's appearance at 0.4 s.
        h.Seconds(0.45);
        JewelObj* bomb = h.JewelAt(3, 0);
        ASSERT_NE(bomb, nullptr) << won;
        EXPECT_EQ(bomb->jewel.JewelPower, GameController::BOOM) << won;
        EXPECT_TRUE(bomb->VisualAnimation()->IsPlaying("Disable")) << won;
    }
}

TEST(Clear, TheTypeClearTakesEveryJewelOfThePartnersColourBehindA0_2sBlocker) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    // The 6s lie in three corners and beside the multi-colour jewel, and the bomb fills the fourth
    // corner. None of them form a line, so only the type clear can remove them all.
    h.Paint({"6.....6", ".......", ".......", ".......", "...M6..", ".......", ".......", ".......",
             "6......"});
    h.PutJewel(6, 0, 6, GameController::BOOM);
    engine::Ref<JewelObj> multi = h.JewelAt(3, 4);
    h.Drag(3, 4, 4, 4);
    int left = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            if (JewelObj* j = h.JewelAt(x, y)) left += j->jewel.JewelType == 6;
    EXPECT_EQ(left, 0) << "specials of the colour too";
    // The count above looks for colour 6 only, so the multi-colour jewel needs its own check.
    EXPECT_TRUE(multi->Clearing());
    EXPECT_TRUE(Timer::timer->NoSelect->activeSelf());
    h.Seconds(0.15);
    EXPECT_TRUE(Timer::timer->NoSelect->activeSelf());
    h.Seconds(0.07);
    EXPECT_FALSE(Timer::timer->NoSelect->activeSelf());
}

// Three hits land on one jewel before any frame runs. A single clear takes the cell from 3 to 2
// and scores 10. If each hit counted, the cell would drop further and the score would rise by more
// than 10.
TEST(Clear, ADestroyedJewelIsClearedOnceHoweverOftenItIsHit) {
    test::PlayHarness h(test::FilledLevel(3));
    h.OpenPlayable();
    int score = PLayerInfo::Info->Score;
    JewelObj* j = h.JewelAt(3, 4);
    j->Destroy();
    j->Destroy();
    j->ReGroup({3, 3});
    // Points arrive with the power step at 0.2 s, so the score is read after that.
    h.Seconds(0.3);
    EXPECT_EQ(GribManager::cell->GribCellObj[3][4]->cell.CellType, 2);
    EXPECT_EQ(PLayerInfo::Info->Score - score, 10);
}

TEST(Clear, AClearBreaksTheNeighboursObstaclesAndTheFreedJewelMayMatch) {
    // Ice at (3, 0), right of the cleared jewel; a lock at (1, 1), diagonal to it.
    test::PlayHarness h(test::LevelWith({{3, 0, 15}, {1, 1, 14}}));
    h.OpenPlayable();
    // The three 6s already stand in a row, but the ice on (3, 0) keeps them from matching until it
    // breaks.
    h.Paint(test::BottomRows({"...666."}));
    engine::Ref<JewelObj> iced = h.JewelAt(3, 0);
    // No frame runs between this call and the checks, so breaking the ice, finding the line and
    // starting its clear all happen inside Destroy.
    h.JewelAt(2, 0)->Destroy();
    GribManager* gm = GribManager::cell;
    EXPECT_EQ(gm->GribCellObj[3][0]->cell.CellEffect, 0) << "orthogonal neighbour";
    EXPECT_EQ(gm->GribCellObj[1][1]->cell.CellEffect, 4) << "diagonal neighbour";
    EXPECT_TRUE(iced->Clearing()) << "the freed jewel completes its line";
    EXPECT_EQ(h.JewelAt(5, 0), nullptr);
}

TEST(Clear, TheBonusPowerGoesToOneJewelWithoutPowerOrObstacle) {
    // Counts the jewels holding a power of whatever kind, so that a result of 1 rules out a second
    // jewel being changed.
    auto powered = [](test::PlayHarness& h) {
        int n = 0;
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y)
                if (JewelObj* j = h.JewelAt(x, y)) n += j->jewel.JewelPower != 0;
        return n;
    };
    // Boards where every one of the 62 tries lands on a jewel that may not take the power.
    struct Case {
        const char* what;
        int effect; // put on every cell
        int power;  // given to every jewel
        bool multi;
    };
    const Case cases[] = {
        {"every jewel on ice", 5, 0, false},
        {"every jewel already has a power", 0, GameController::BOOM, false},
        {"every jewel is multi-colour", 0, 0, true},
    };
    for (const Case& c : cases) {
        test::PlayHarness h(test::FilledLevel(1));
        h.OpenPlayable();
        if (c.multi) h.Paint(std::vector<std::string>(9, "MMMMMMM"));
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y) {
                // The power is written straight into the jewel, which leaves its colour and square
                // as they were.
                if (c.power) h.JewelAt(x, y)->jewel.JewelPower = c.power;
                // Ice laid after the fill: a board of ice alone could never be filled with a move.
                if (c.effect) test::PlayHarness::CellAt(x, y)->cell.CellEffect = c.effect;
            }
        GameController::action->AddBonusPower();
        // Only lightning is counted. In the second case all 63 jewels already hold BOOM, so
        // counting powers in general could not show whether one was added.
        int lightning = 0;
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y) {
                int p = h.JewelAt(x, y)->jewel.JewelPower;
                lightning +=
                    p == GameController::ROW_LIGHTING || p == GameController::COLLUMN_LIGHTING;
            }
        EXPECT_EQ(lightning, 0) << c.what;
    }
    // The opposite case: on a plain board the power must be given, and to exactly one jewel.
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint(test::BottomRows({"......."}));
    GameController::action->AddBonusPower();
    ASSERT_EQ(powered(h), 1);
    // The test does not fix which jewel receives the power, so it searches the whole board for it.
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            if (int p = h.JewelAt(x, y)->jewel.JewelPower) {
                EXPECT_TRUE(p == GameController::ROW_LIGHTING ||
                            p == GameController::COLLUMN_LIGHTING);
            }
}
