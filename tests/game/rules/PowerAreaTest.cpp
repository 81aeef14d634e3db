// What each power clears, square by square; the powers fired by jewels cleared in a match; and
// the time jewels that the refill hands out.

#include "engine/GameObject.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "game/rules/SpawnController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace game;
using Rows = std::vector<std::string>;

namespace {
GameController& Gc() {
    return *GameController::action;
}
} // namespace

// Pictures are top row (y = 8) first; 'x' is a jewel whose clear has started, 'o' one that
// stands. The firing square itself is never part of the area.
TEST(PowerArea, EachPowerClearsExactlyItsArea) {
    struct Case {
        const char* what;
        std::function<void()> fire;
        Rows hit;
    };
    const Case cases[] = {
        {"bomb in the middle",
         [] { Gc().PBoom(3, 4); },
         {"ooooooo", "ooooooo", "ooooooo", "ooxxxoo", "ooxoxoo", "ooxxxoo", "ooooooo", "ooooooo",
          "ooooooo"}},
        {"bomb in the bottom-left corner",
         [] { Gc().PBoom(0, 0); },
         {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "xxooooo",
          "oxooooo"}},
        {"bomb in the top-right corner",
         [] { Gc().PBoom(6, 8); },
         {"oooooxo", "oooooxx", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
          "ooooooo"}},
        {"row fired from its first column",
         [] { Gc().PDestroyRow(0, 4); },
         {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "oxxxxxx", "ooooooo", "ooooooo", "ooooooo",
          "ooooooo"}},
        {"row fired from its last column",
         [] { Gc().PDestroyRow(6, 0); },
         {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
          "xxxxxxo"}},
        {"column fired from its bottom row",
         [] { Gc().PDestroyCollumn(3, 0); },
         {"oooxooo", "oooxooo", "oooxooo", "oooxooo", "oooxooo", "oooxooo", "oooxooo", "oooxooo",
          "ooooooo"}},
        {"column fired from its top row",
         [] { Gc().PDestroyCollumn(6, 8); },
         {"ooooooo", "oooooox", "oooooox", "oooooox", "oooooox", "oooooox", "oooooox", "oooooox",
          "oooooox"}},
        {"column fired from the middle of the first column",
         [] { Gc().PDestroyCollumn(0, 4); },
         {"xoooooo", "xoooooo", "xoooooo", "xoooooo", "ooooooo", "xoooooo", "xoooooo", "xoooooo",
          "xoooooo"}},
    };
    for (const Case& c : cases) {
        test::PlayHarness h(test::FilledLevel(1));
        h.OpenPlayable();
        auto before = h.Jewels();
        c.fire();
        EXPECT_EQ(test::PlayHarness::Hit(before), c.hit) << c.what;
        EXPECT_TRUE(Gc().drop->enabled()) << c.what << ": arms gravity";
    }
}

TEST(PowerArea, ColumnClearBreaksObstaclesAndSparesTheirJewelsAndTheStar) {
    test::PlayHarness h(test::LevelWith({{2, 1, 15}, {2, 7, 14}}));
    h.OpenPlayable();
    // No line anywhere, so the jewels freed from their obstacles stay where they are.
    h.Paint(test::BottomRows({}));
    h.PutJewel(2, 5, 99);
    auto before = h.Jewels();
    Gc().PDestroyCollumn(2, 3);
    EXPECT_EQ(test::PlayHarness::Hit(before),
              (Rows{"ooxoooo", "ooooooo", "ooxoooo", "ooooooo", "ooxoooo", "ooooooo", "ooxoooo",
                    "ooooooo", "ooxoooo"}))
        << "the iced (2, 1), the locked (2, 7), the star on (2, 5) and the firing (2, 3) stay";
    EXPECT_EQ(test::PlayHarness::CellAt(2, 1)->cell.CellEffect, 0) << "the ice breaks";
    EXPECT_EQ(test::PlayHarness::CellAt(2, 7)->cell.CellEffect, 0) << "the lock breaks";
}

TEST(PowerArea, AMultiColourJewelCaughtInABombIsClearedAndDoesNothingMore) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint(test::BottomRows({"M...M..", ".......", ".......", ".......", "......."}));
    auto before = h.Jewels();
    Gc().PBoom(3, 4);
    h.Seconds(0.45); // past the power steps of everything the bomb cleared, before gravity
    EXPECT_EQ(test::PlayHarness::Hit(before),
              (Rows{"ooooooo", "ooooooo", "ooooooo", "ooxxxoo", "ooxoxoo", "ooxxxoo", "ooooooo",
                    "ooooooo", "ooooooo"}))
        << "the multi-colour jewel at (4, 4) goes with the block, the one at (0, 4) stays";
    EXPECT_FALSE(Timer::timer->NoSelect->activeSelf()) << "no type clear";
}

// A power jewel in a line of three fires 0.2 s after the swap, where the jewel stood.
TEST(PowerArea, AJewelClearedInAMatchFiresItsPower) {
    struct Case {
        const char* what;
        int power;
        int x, y; // a square its power must reach
    };
    const Case cases[] = {
        {"bomb", GameController::BOOM, 1, 1},
        {"row", GameController::ROW_LIGHTING, 6, 0},
        {"column", GameController::COLLUMN_LIGHTING, 0, 8},
        {"time", GameController::TIME, -1, -1},
    };
    for (const Case& c : cases) {
        test::PlayHarness h(test::FilledLevel(1));
        h.OpenPlayable();
        h.Paint(test::BottomRows({"66.6..."}));
        h.PutJewel(0, 0, 6, c.power);
        engine::Ref<JewelObj> reached = c.x >= 0 ? h.JewelAt(c.x, c.y) : nullptr;
        Timer::timer->GameTime = 100;
        h.Drag(3, 0, 2, 0);
        ASSERT_EQ(h.JewelAt(0, 0), nullptr) << c.what << ": the line is cleared";
        h.Frames(9); // 10 frames after the swap: before the power step
        if (reached) {
            EXPECT_FALSE(reached->Clearing()) << c.what;
        } else {
            EXPECT_LE(Timer::timer->GameTime, 100) << c.what;
        }
        h.Frames(2);
        if (reached) {
            EXPECT_TRUE(reached->Clearing()) << c.what;
        } else {
            h.Frames(24);
            EXPECT_NEAR(Timer::timer->GameTime, 122, 1) << "22 seconds, less a tick of the clock";
        }
    }
}

// About one refill jewel in a hundred carries the time bonus in level mode; none in classic.
TEST(PowerArea, OneRefillJewelInAHundredIsATimeJewel) {
    for (int mode : {1, 0}) {
        test::PlayHarness h(test::FilledLevel(1), mode == 1 ? 7 : 1, mode, 5);
        h.OpenPlayable();
        int made = 0, timed = 0;
        for (int pass = 0; pass < 40; ++pass) {
            for (int x = 0; x < 7; ++x)
                for (int y = 0; y < 9; ++y)
                    h.PutJewel(x, y, -1);
            Gc().drop->Spawn();
            for (int x = 0; x < 7; ++x)
                for (int y = 0; y < 9; ++y) {
                    JewelObj* j = h.JewelAt(x, y);
                    ASSERT_NE(j, nullptr);
                    ++made;
                    timed += j->jewel.JewelPower == GameController::TIME;
                    EXPECT_TRUE(j->jewel.JewelPower == 0 ||
                                j->jewel.JewelPower == GameController::TIME);
                }
            h.Frame();
        }
        ASSERT_EQ(made, 2520);
        if (mode == 1) {
            EXPECT_GE(timed, 8) << "expected about 25";
            EXPECT_LE(timed, 50) << "expected about 25";
        } else {
            EXPECT_EQ(timed, 0) << "classic mode";
        }
    }
}
