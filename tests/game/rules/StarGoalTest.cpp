// The star: where it starts, which clear calls it, the gravity pass that puts it on the board,
// and the win when it reaches its column's lowest cell by a swap or by a fall.

#include "engine/GameObject.hpp"
#include "game/board/CellObj.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "game/rules/SpawnController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {
GameController& Gc() {
    return *GameController::action;
}
} // namespace

TEST(Star, StartsOnTheHighestRowThatHasCells) {
    struct Case {
        const char* what;
        std::string level;
        int x, y; // x < 0: any column
    };
    const Case cases[] = {
        {"a full board", test::FilledLevel(1), -1, 8},
        {"a top row of one cell",
         test::LevelWith({{0, 8, 0}, {1, 8, 0}, {2, 8, 0}, {3, 8, 0}, {4, 8, 0}, {6, 8, 0}}), 5, 8},
        {"no cell on the top row",
         test::LevelWith(
             {{0, 8, 0}, {1, 8, 0}, {2, 8, 0}, {3, 8, 0}, {4, 8, 0}, {5, 8, 0}, {6, 8, 0}}),
         -1, 7},
    };
    for (const Case& c : cases) {
        for (uint64_t seed : {1u, 2u, 3u}) {
            test::PlayHarness h(c.level, 7, 1, seed);
            h.OpenPlayable();
            Gc().ShowStar();
            JewelObj* star = Gc().JewelStar.get();
            ASSERT_NE(star, nullptr) << c.what;
            EXPECT_EQ(star->jewel.JewelPosition.y, float(c.y)) << c.what;
            if (c.x >= 0) {
                EXPECT_EQ(star->jewel.JewelPosition.x, float(c.x)) << c.what;
            }
            EXPECT_EQ(h.JewelAt(Idx(star->jewel.JewelPosition.x), c.y), star) << c.what;
        }
    }
}

TEST(Star, IsCalledWhenTheLastOfSeveralLayeredCellsBecomesPlain) {
    // Three layered cells, one of them with two layers.
    test::PlayHarness h(test::LevelWith({{0, 0, 2}, {3, 0, 3}, {6, 0, 2}}));
    h.OpenPlayable();
    ASSERT_EQ(Gc().CellNotEmpty, 3);
    struct Step {
        int x;
        int left;
    };
    for (Step s : {Step{0, 2}, Step{3, 2}, Step{3, 1}, Step{0, 1}}) {
        test::PlayHarness::CellAt(s.x, 0)->CelltypeProcess();
        EXPECT_EQ(Gc().CellNotEmpty, s.left) << "after a clear on column " << s.x;
        EXPECT_FALSE(Gc().isShowStar) << "after a clear on column " << s.x;
    }
    // The last one goes with a clear on it: the next gravity pass shows the star.
    h.JewelAt(6, 0)->Destroy();
    EXPECT_EQ(Gc().CellNotEmpty, 0);
    EXPECT_TRUE(Gc().isShowStar);
}

TEST(Star, TheGravityPassAfterTheLastLayeredCellPutsItOnTheBoard) {
    test::PlayHarness h(test::LevelWith({{3, 0, 2}}));
    h.OpenPlayable();
    h.JewelAt(3, 0)->Destroy();
    GameController::action->dropjewel();
    ASSERT_TRUE(Gc().isShowStar);
    EXPECT_FALSE(Gc().isStar);
    h.Seconds(0.6);
    EXPECT_FALSE(Gc().JewelStar) << "not before the pass";
    ASSERT_TRUE(h.RunUntil([] { return !Gc().drop->enabled(); }, 1.0));
    h.Frame(); // the refill and the requests run at the end of the pass's frame
    ASSERT_TRUE(Gc().JewelStar);
    EXPECT_EQ(Gc().JewelStar->jewel.JewelType, 99);
    EXPECT_EQ(Gc().JewelStar->jewel.JewelPosition.y, 8.0f);
    EXPECT_TRUE(Gc().isStar);
    EXPECT_FALSE(Gc().isShowStar) << "served once";
}

TEST(Star, SwappedOntoItsGoalTheLevelIsWonAtOnce) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    // The 6 under the star completes 6 6 6 on the star's square.
    h.Paint(test::BottomRows({"..6S6..", "...6..."}));
    engine::Ref<JewelObj> star = h.JewelAt(3, 1);
    h.PressSquare(3, 1);
    h.Frame();
    h.MoveSquare(3, 0);
    h.Frame();
    EXPECT_EQ(Gc().GameState, Timer::WIN) << "during the swap's glide";
    EXPECT_TRUE(h.log().Contains("WIN"));
}

TEST(Star, LandingOnItsGoalWinsWhenTheFallEnds) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    // A spare move on the right keeps the board from being reshuffled.
    h.Paint(test::BottomRows({"...S..6", "...-..6", "...-.6."}));
    engine::Ref<JewelObj> star = Gc().JewelStar.get();
    ASSERT_TRUE(star);
    GameController::action->dropjewel();
    ASSERT_TRUE(h.RunUntil([&] { return star->jewel.JewelPosition.y == 0; }, 1.0));
    EXPECT_EQ(Gc().GameState, Timer::PLAYING) << "the star is still falling";
    ASSERT_TRUE(h.RunUntil([] { return Gc().GameState == Timer::WIN; }, 1.0));
    EXPECT_LT(star ? star->transform().localPosition.y : 0.0f, 0.1f) << "won once it has landed";
}
