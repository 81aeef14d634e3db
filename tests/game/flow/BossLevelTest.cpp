// Boss levels: the information popup before the fight, the boss number across a restart.

#include "engine/GameObject.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/flow/BossIdentity.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <climits>

using namespace game;

namespace {
// Two tests open a whole play screen through PlayHarness and read the result from EffectSpawner
// and Timer; the last calls BossIdentity::LookIndex alone. Types() copies the 7 by 9 board, column
// by column, into a flat list with -1 for an empty cell. A snapshot taken before a drag can then
// be compared with one taken after it.
std::vector<int> Types() {
    std::vector<int> types;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) {
            JewelObj* j = JewelSpawner::spawn->JewelGribScript[size_t(x)][size_t(y)].get();
            types.push_back(j ? j->jewel.JewelType : -1);
        }
    return types;
}
} // namespace

TEST(BossLevel, PopupKeepsTheBoardCoveredAndTheClockHeldUntilItsButton) {
    // The last field is the boss number and turns the boss level on; 270 is the starting clock
    // that the checks below count from.
    test::PlayHarness h(test::FilledLevel(1, "50\t270\t2\n"), 3);
    h.Open();
    h.Seconds(1.6);
    EffectSpawner* fx = EffectSpawner::effect;
    ASSERT_TRUE(GameController::action->isBossLevel);
    EXPECT_TRUE(fx->bossInfo->activeSelf());
    EXPECT_TRUE(Timer::timer->NoSelect->activeSelf()) << "the start keeps the blocker up";
    // A true result here goes with a usable pair in AvaiableMove, whatever the name suggests, so
    // it is asserted before the two cells are read.
    ASSERT_TRUE(Supporter::sp->isNoMoreMove());
    const engine::Vec2 from = Supporter::sp->AvaiableMove[0];
    const engine::Vec2 to = Supporter::sp->AvaiableMove[1];
    const std::vector<int> before = Types();
    h.Drag(from.x, from.y, to.x, to.y);
    h.Seconds(3.0);
    EXPECT_EQ(Types(), before) << "no swap takes behind the popup";
    EXPECT_EQ(Timer::timer->GameTime, 270);

    fx->HideBossLevelInfo();
    EXPECT_FALSE(Timer::timer->NoSelect->activeSelf());
    h.Seconds(1.0);
    EXPECT_EQ(Timer::timer->GameTime, 269);
    // This repeats the drag that was refused above, so the closed popup is what makes the
    // difference.
    h.Drag(from.x, from.y, to.x, to.y);
    h.Seconds(0.5);
    EXPECT_NE(Types(), before) << "the board plays once the popup is closed";
}

TEST(BossLevel, StoredBossNumberIsUsedOnlyInRange) {
    const struct {
        int stored;
        int expected;
    } cases[] = {{4, 4}, {INT_MIN, 2}, {0, 2}, {100001, 2}, {INT_MAX, 2}};
    for (const auto& c : cases) {
        test::PlayHarness h(test::FilledLevel(1, "50\t270\t2"), 3);
        // The number has to be stored before Open(), since opening the screen reads the key and
        // removes it, even when the value is refused.
        engine::PlayerPrefs::SetInt(keys::BN, c.stored);
        h.Open();
        h.Seconds(0.1);
        EXPECT_EQ(EffectSpawner::effect->bossNumber, c.expected) << c.stored;
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(keys::BN)) << c.stored;
        EXPECT_EQ(h.log().ContainsSubstring("under \"BN\" ignored"), c.expected != c.stored);
    }
}

// The index is (number - 1) modulo 5, kept non-negative: 6 gives 0, 0 gives 4 and -4 gives 0. At
// INT_MIN the subtraction itself would overflow an int, so the expected value is worked out in 64
// bits and comes to 1.
TEST(BossLevel, LookIndexWrapsEveryNumberWithoutOverflow) {
    const struct {
        int number;
        size_t index;
    } cases[] = {{1, 0},
                 {5, 4},
                 {6, 0},
                 {0, 4},
                 {-4, 0},
                 {INT_MAX, (INT_MAX - 1u) % 5},
                 {INT_MIN, size_t(((int64_t(INT_MIN) - 1) % 5 + 5) % 5)}};
    for (const auto& c : cases)
        EXPECT_EQ(BossIdentity::LookIndex(c.number, 5), c.index) << c.number;
}
