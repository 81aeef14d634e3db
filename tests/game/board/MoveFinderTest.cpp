// The move finder: which move it reports, obstacles, the idle hint and its timing, and what a
// dead board does after a refill: reshuffled in level mode, the end in classic mode.

#include "engine/Animation.hpp"
#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "game/rules/SpawnController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using Rows = std::vector<std::string>;

namespace {

// The one move of this board: the 6 at (3, 0) onto (2, 0) completes 6 6 6. The jewel at (2, 0)
// comes first in the search's order but makes no line on (3, 0).
const Rows ONE_MOVE = {".......", ".......", ".......", ".......", ".......",
                       ".......", ".......", ".......", "66.6..."};

bool Hinting(const JewelObj* j) {
    return j->VisualAnimation()->IsPlaying("Suggesttion");
}

} // namespace

TEST(MoveFinder, ReportsTheMovingJewelFirstEvenWhenItsPartnerComesFirstInTheScan) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint(Rows(9, "......."));
    EXPECT_FALSE(Supporter::sp->isNoMoreMove()) << "the neutral pattern has no move";
    EXPECT_TRUE(Supporter::sp->isNomove);
    EXPECT_FALSE(Supporter::sp->AvaiableObj[0]);

    h.Paint(ONE_MOVE);
    ASSERT_TRUE(Supporter::sp->isNoMoreMove());
    EXPECT_FALSE(Supporter::sp->isNomove);
    EXPECT_EQ(Supporter::sp->AvaiableMove[0], (engine::Vec2{3, 0}));
    EXPECT_EQ(Supporter::sp->AvaiableMove[1], (engine::Vec2{2, 0}));
    EXPECT_EQ(Supporter::sp->AvaiableObj[0].get(), h.JewelAt(3, 0));
    EXPECT_EQ(Supporter::sp->AvaiableObj[1].get(), h.JewelAt(2, 0));
}

TEST(MoveFinder, TheFirstMoveInColumnOrderWinsAndItsSquaresAreTriedUpDownRightLeft) {
    // The 6 at (3, 3) completes a line both by going up and by going right; a later column
    // holds another move.
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint({".......", ".......", ".......", ".......", ".66....", "...6.66", ".....6.", "......6",
             "......6"});
    ASSERT_TRUE(Supporter::sp->isNoMoreMove());
    EXPECT_EQ(Supporter::sp->AvaiableMove[0], (engine::Vec2{3, 3}));
    EXPECT_EQ(Supporter::sp->AvaiableMove[1], (engine::Vec2{3, 4}));
}

TEST(MoveFinder, AMultiColourJewelIsAlwaysAMoveExceptForTheStar) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint({".......", ".......", ".......", ".......", "...M...", ".......", ".......", ".......",
             "......."});
    ASSERT_TRUE(Supporter::sp->isNoMoreMove());
    EXPECT_EQ(Supporter::sp->AvaiableObj[1].get(), h.JewelAt(3, 4));
    // Walled in by the star and by jewels under ice, the multi-colour jewel has no partner.
    h.Paint({".......", ".......", ".......", "...S...", "...M...", ".......", ".......", ".......",
             "......."});
    for (auto [x, y] : {std::pair{2, 4}, {4, 4}, {3, 3}})
        h.PutJewel(x, y, -1);
    EXPECT_FALSE(Supporter::sp->isNoMoreMove()) << "a star and multi-colour swap is refused";
}

TEST(MoveFinder, NoMoveOnOrOntoACellWithAnObstacle) {
    struct Case {
        const char* what;
        int x, y, code;
        bool move;
    };
    const Case cases[] = {
        {"no obstacle", 2, 0, 1, true},
        {"ice on the square the 6 would move onto", 2, 0, 15, false},
        {"ice under the moving 6", 3, 0, 15, false},
        {"a lock under the moving 6", 3, 0, 14, false},
        {"ice under a member of the line", 1, 0, 15, false},
    };
    for (const Case& c : cases) {
        test::PlayHarness h(test::LevelWith({{c.x, c.y, c.code}}));
        h.OpenPlayable();
        h.Paint(ONE_MOVE);
        if (c.code == 14)
            for (int y = 0; y < c.y; ++y)
                h.PutJewel(c.x, y, -1);
        EXPECT_EQ(Supporter::sp->isNoMoreMove(), c.move) << c.what;
    }
}

TEST(MoveFinder, TheHintShowsAt3SecondsAndEvery2_5SecondsOfIdling) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint(ONE_MOVE);
    engine::Ref<JewelObj> mover = h.JewelAt(3, 0);
    engine::Ref<JewelObj> partner = h.JewelAt(2, 0);
    h.RunUntil([] { return engine::Time::time >= 2.98f; }, 2.0);
    EXPECT_FALSE(Hinting(mover.get()));
    h.Seconds(0.07);
    EXPECT_TRUE(Hinting(mover.get()));
    EXPECT_TRUE(Hinting(partner.get()));

    // A touch stops the hint; the next comes 2.5 s after the one before.
    h.Tap(5, 5);
    EXPECT_FALSE(Hinting(mover.get()));
    EXPECT_FALSE(Hinting(partner.get()));
    h.RunUntil([] { return engine::Time::time >= 5.45f; }, 3.0);
    EXPECT_FALSE(Hinting(mover.get()));
    h.Seconds(0.2);
    EXPECT_TRUE(Hinting(mover.get()));
}

TEST(MoveFinder, NoHintWhilePausedAndTheDelayStandsStill) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint(ONE_MOVE);
    h.BackKey();
    h.Frame();
    ASSERT_EQ(GameController::action->GameState, Timer::PAUSE);
    float delay = Supporter::sp->SP_DELAY;
    h.Seconds(10);
    EXPECT_FLOAT_EQ(Supporter::sp->SP_DELAY, delay);
    EXPECT_FALSE(Hinting(h.JewelAt(3, 0)));
    h.BackKey();
    h.Seconds(delay + 0.1);
    EXPECT_TRUE(Hinting(h.JewelAt(3, 0))) << "the count goes on from where it stood";
}

TEST(MoveFinder, ADeadBoardIsReshuffledAroundTheStarAndTheSquaresUnderALock) {
    test::PlayHarness h(test::LevelWith({{2, 4, 14}}));
    h.OpenPlayable();
    Rows dead(9, ".......");
    dead[0][5] = 'S';
    for (int y = 0; y < 4; ++y)
        dead[size_t(8 - y)][2] = '-';
    h.Paint(dead);
    engine::Ref<JewelObj> star = h.JewelAt(5, 8);
    engine::Ref<JewelObj> plain = h.JewelAt(0, 0);
    Timer* timer = Timer::timer;

    GameController::action->dropjewel();
    ASSERT_TRUE(h.RunUntil([] { return !GameController::action->drop->enabled(); }, 1.0));
    h.Seconds(0.45);
    EXPECT_FALSE(timer->NoSelect->activeSelf()) << "the check waits 0.5 s after the refill";
    h.Seconds(0.1);
    EXPECT_TRUE(timer->NoSelect->activeSelf());
    EXPECT_TRUE(timer->Nomove->activeSelf());
    EXPECT_TRUE(plain->VisualAnimation()->IsPlaying("Disable"));
    EXPECT_FALSE(star->VisualAnimation()->IsPlaying("Disable"));
    h.Seconds(0.6);
    EXPECT_TRUE(plain) << "the reshuffle comes 0.7 s later";
    h.Seconds(0.15);
    EXPECT_FALSE(plain);
    EXPECT_EQ(h.JewelAt(5, 8), star.get());
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(h.JewelAt(2, y), nullptr) << "row " << y;
    EXPECT_TRUE(Supporter::sp->isNoMoreMove());
    EXPECT_FALSE(h.HasReadyLine());
    EXPECT_TRUE(h.JewelAt(0, 0)->VisualAnimation()->IsPlaying("Enable"));
    EXPECT_TRUE(timer->NoSelect->activeSelf());
    h.Seconds(0.8);
    EXPECT_FALSE(timer->NoSelect->activeSelf()) << "0.75 s after the new jewels appear";
    EXPECT_FALSE(timer->Nomove->activeSelf());
}

TEST(MoveFinder, ADeadBoardEndsAClassicGame) {
    test::PlayHarness h(test::FilledLevel(1), 3, 0);
    h.OpenPlayable();
    h.Paint(Rows(9, "......."));
    Rows before = h.Picture();
    GameController::action->dropjewel();
    h.Seconds(1.1);
    EXPECT_EQ(GameController::action->GameState, Timer::LOST);
    EXPECT_TRUE(Timer::timer->NoSelect->activeSelf());
    EXPECT_FALSE(Timer::timer->Nomove->activeSelf()) << "no reshuffle";
    h.Seconds(1.0);
    EXPECT_EQ(h.Picture(), before);
}

TEST(MoveFinder, AReshuffleOfABoardThatCanHoldNoMoveGivesUpAtItsBound) {
    // Two cells in a column never hold a line of three.
    int rows[9][7] = {};
    rows[7][0] = rows[8][0] = 1;
    test::PlayHarness h(test::LevelText(rows));
    h.OpenPlayable();
    GameController::action->dropjewel();
    h.Seconds(2.0);
    EXPECT_EQ(h.log().Count("Reshuffle: no move is possible on this board; filled once"), 1u);
    EXPECT_NE(h.JewelAt(0, 0), nullptr);
    EXPECT_NE(h.JewelAt(0, 1), nullptr);
    h.Seconds(0.8);
    EXPECT_FALSE(Timer::timer->NoSelect->activeSelf()) << "play goes on with the last board";
}

// A level that has ended keeps its board: a dead board found after a win or a loss is not
// reshuffled, in level mode too.
TEST(MoveFinder, ADeadBoardIsNotReshuffledOnceTheLevelHasEnded) {
    for (Timer::GameState state : {Timer::WIN, Timer::LOST}) {
        test::PlayHarness h(test::FilledLevel(1));
        h.OpenPlayable();
        h.Paint(Rows(9, "......."));
        auto before = h.Jewels();
        GameController::action->GameState = state;
        GameController::action->dropjewel();
        h.Seconds(2.0); // the pass, the check 0.5 s later and a reshuffle 0.7 s after that
        EXPECT_FALSE(Timer::timer->Nomove->activeSelf()) << "state " << state;
        EXPECT_EQ(test::PlayHarness::Hit(before), Rows(9, "ooooooo")) << "state " << state;
    }
}

// Jewels land with a bounce, except on a board that the finder knows to be dead.
TEST(MoveFinder, NoBounceWhileTheBoardHasNoMove) {
    for (bool dead : {false, true}) {
        test::PlayHarness h(test::FilledLevel(1));
        h.OpenPlayable();
        // The spare move is in the top-right corner, away from the falling column.
        h.Paint(dead ? Rows(9, ".......")
                     : Rows{"......6", "......6", ".....6.", ".......", ".......", ".......",
                            ".......", ".......", "......."});
        h.PutJewel(3, 0, -1);
        ASSERT_EQ(Supporter::sp->isNoMoreMove(), !dead);
        engine::Ref<JewelObj> falling = h.JewelAt(3, 1);
        GameController::action->dropjewel();
        ASSERT_TRUE(h.RunUntil([&] { return falling->transform().localPosition.y == 0.0f; }, 2.0));
        EXPECT_EQ(falling->VisualAnimation()->CurrentClip(), dead ? "" : "bounce")
            << (dead ? "dead board" : "board with a move");
    }
}
