// Match detection: the count of a jewel's match list by shape, obstacles in lines, the group
// choice of a landing jewel, and what swaps of multi-colour jewels clear.

#include "engine/GameObject.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using Rows = std::vector<std::string>;

// Each test paints a known board, where 6 is a plain type, M a multi-colour jewel and a dot a
// filler, then reads a jewel's match count or sets off a match by a drag or a fall. The checks
// depend on timing: right after a drag the matched squares already read as null, while jewels
// dropping in and layers coming off need seconds of stepped time. References to jewels are taken
// before the move, because afterwards their squares hold something else.
TEST(Match, TheMatchListCountsByShape) {
    struct Case {
        const char* shape;
        std::vector<std::string> rows; // bottom rows, highest first
        int x, y, count;
    };
    // The count includes the jewel itself. An arm counts only from three jewels up, and the shared
    // jewel counts once: 3 crossing 4 gives 3 + 4 - 1 = 6, while the two-high arm of the short-arm
    // case adds nothing and leaves 3.
    const Case cases[] = {
        {"line of 3", {"666...."}, 0, 0, 3},
        {"line of 3, from its middle", {"666...."}, 1, 0, 3},
        {"line of 4", {"6666..."}, 3, 0, 4},
        {"line of 5", {"66666.."}, 2, 0, 5},
        {"line of 3 upright", {"6......", "6......", "6......"}, 0, 1, 3},
        {"L", {"6......", "6......", "666...."}, 0, 0, 5},
        {"T", {".6.....", ".6.....", "666...."}, 1, 0, 5},
        {"cross", {"..6....", ".666...", "..6...."}, 2, 1, 5},
        {"3 crossing 4", {"6......", "6......", "6666..."}, 0, 0, 6},
        {"line of 3 with a short arm", {"6......", "666...."}, 0, 0, 3},
        {"another colour ends the run", {"2333..."}, 1, 0, 3},
        {"no line", {"66.6..."}, 0, 0, 1},
        {"multi-colour jewels line up with each other", {"MMM...."}, 2, 0, 3},
    };
    for (const Case& c : cases) {
        test::PlayHarness h(test::FilledLevel(1));
        h.OpenPlayable();
        h.Paint(test::BottomRows(c.rows));
        EXPECT_EQ(h.JewelAt(c.x, c.y)->getListcount(), c.count) << c.shape;
    }
}

TEST(Match, AnObstacleKeepsItsJewelOutOfEveryLine) {
    // Ice at (1, 0) in the middle of three, and a line whose own jewel sits on ice at (5, 0).
    test::PlayHarness h(test::LevelWith({{1, 0, 15}, {5, 0, 15}}));
    h.OpenPlayable();
    h.Paint(test::BottomRows({"666.666"}));
    Rows before = h.Picture();
    EXPECT_EQ(h.JewelAt(0, 0)->getListcount(), 1) << "each side holds at most one";
    EXPECT_EQ(h.JewelAt(1, 0)->getListcount(), 1) << "the iced jewel itself";
    // The ice at (5, 0) takes that jewel out and so also cuts (6, 0) off, leaving (4, 0) alone
    // with a count of 1.
    EXPECT_EQ(h.JewelAt(4, 0)->getListcount(), 1);
    // Column 3 is skipped because it holds a filler, not a 6.
    for (int x : {0, 1, 2, 4, 5, 6})
        h.JewelAt(x, 0)->RuleChecker();
    EXPECT_EQ(h.Picture(), before) << "no landing check starts a match";
}

TEST(Match, ALandingJewelHandsOverTheLargerShapeAndTheSpecialLandsOnItsSquare) {
    // The jewel falling to (0, 4) ends a row of 3 whose far member tops a column of 3.
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    // Rows run from y = 8 down to y = 0, and '-' leaves (0, 4) empty so that the 6 above falls
    // into it. The lander's own line is 3, but (2, 4) belongs to the row and the column: 3 + 3 - 1
    // = 5.
    h.Paint({".......", ".......", ".......", "6......", "-66....", "..6....", "..6....", ".......",
             "......."});
    engine::Ref<JewelObj> lander = h.JewelAt(0, 5);
    std::vector<engine::Ref<JewelObj>> shape = {h.JewelAt(1, 4), h.JewelAt(2, 4), h.JewelAt(2, 3),
                                                h.JewelAt(2, 2)};
    GameController::action->dropjewel();
    // Stopping at the first frame in which the lander clears shows that the other four go with it,
    // not in a later match.
    ASSERT_TRUE(h.RunUntil([&] { return lander->Clearing(); }, 1.5));
    for (auto& m : shape)
        EXPECT_TRUE(m->Clearing()) << "the member's own five-jewel shape is cleared";
    EXPECT_TRUE(h.log().Contains("multi Color Booster created "));
    h.Seconds(0.41);
    // The special belongs on the lander's square (0, 4), not on the corner (2, 4) whose shape was
    // used.
    JewelObj* special = h.JewelAt(0, 4);
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->jewel.JewelType, 8);
    EXPECT_EQ(special->jewel.JewelPower, GameController::MAGIC);
}

TEST(Match, TwoMultiColourJewelsSwappedClearEveryMultiColourJewelOnce) {
    // Layered cells show how often each jewel's clearing ran.
    test::PlayHarness h(test::FilledLevel(3));
    h.OpenPlayable();
    // The M at (0, 8) is far from the swapped pair, so only a clear of the whole type can reach
    // it.
    h.Paint({"M......", ".......", ".......", ".......", "...MM..", ".......", ".......", ".......",
             "......."});
    int score = PLayerInfo::Info->Score;
    h.Drag(3, 4, 4, 4);
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            if (JewelObj* j = h.JewelAt(x, y)) {
                EXPECT_NE(j->jewel.JewelType, 8) << x << "," << y;
            }
    h.Seconds(0.3);
    GribManager* gm = GribManager::cell;
    // The cells began at 3 and each clear takes one layer, so 2 means exactly one clear.
    for (auto [x, y] : {std::pair{0, 8}, {3, 4}, {4, 4}})
        EXPECT_EQ(gm->GribCellObj[size_t(x)][size_t(y)]->cell.CellType, 2) << x << "," << y;
    EXPECT_EQ(PLayerInfo::Info->Score - score, 30) << "three jewels, each scored once";
}

TEST(Match, ThreeMultiColourJewelsInARowAreAPlainGroupOfThree) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint(test::BottomRows({"..M....", "MM....."}));
    // Read before the drag, which moves the partner up to (2, 1).
    int partnerType = h.JewelAt(2, 0)->jewel.JewelType;
    int sameColour = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            sameColour += h.JewelAt(x, y)->jewel.JewelType == partnerType;
    h.Drag(2, 1, 2, 0);
    EXPECT_EQ(h.JewelAt(0, 0), nullptr);
    EXPECT_EQ(h.JewelAt(1, 0), nullptr);
    EXPECT_EQ(h.JewelAt(2, 0), nullptr);
    int left = 0;
    // Unlike the first count, this one must allow for null, as the three matched squares are now
    // empty.
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            if (JewelObj* j = h.JewelAt(x, y)) left += j->jewel.JewelType == partnerType;
    EXPECT_EQ(left, sameColour) << "no type clear: the partner's colour stays on the board";
    EXPECT_FALSE(Timer::timer->NoSelect->activeSelf());
}

// Two clears overlap here. The jewel at (0, 0) is in the partner's line, whereas (0, 8) touches no
// line and can only go by the type clear.
TEST(Match, AMultiColourSwapWhosePartnerAlsoMakesALineClearsBoth) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    // The 6 moving onto the multi-colour jewel's square completes 6 6 _ ; every other 6 goes
    // by the type clear.
    h.Paint({"6......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
             "66M6..."});
    engine::Ref<JewelObj> multi = h.JewelAt(2, 0);
    engine::Ref<JewelObj> partner = h.JewelAt(3, 0);
    h.Drag(2, 0, 3, 0);
    EXPECT_TRUE(multi->Clearing());
    EXPECT_TRUE(partner->Clearing());
    EXPECT_EQ(h.JewelAt(0, 0), nullptr) << "the partner's line";
    EXPECT_EQ(h.JewelAt(0, 8), nullptr) << "the type clear";
}
