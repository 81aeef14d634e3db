// The bonus strike after matches of four and five, its aim once the star is out, the boss
// level's energy strike, and a boss beaten by hits that land one at a time.

#include "engine/GameObject.hpp"
#include "engine/UI.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using Rows = std::vector<std::string>;

namespace {
GameController& Gc() {
    return *GameController::action;
}

// Ice on the whole top row, far from the matches on the bottom rows.
std::string IcedTopRow(const std::string& tail = "") {
    return test::LevelWith(
        {{0, 8, 15}, {1, 8, 15}, {2, 8, 15}, {3, 8, 15}, {4, 8, 15}, {5, 8, 15}, {6, 8, 15}}, tail);
}
} // namespace

TEST(BonusStrike, OneForAMatchOfFourAndTwoForAMatchOfFive) {
    struct Case {
        const char* what;
        Rows rows; // bottom rows, highest first
        int x0, y0, x1, y1;
        size_t strikes;
    };
    const Case cases[] = {
        {"three", {"66.6..."}, 3, 0, 2, 0, 0},
        {"four", {"666.6.."}, 4, 0, 3, 0, 1},
        {"five", {"..6....", "66.66.."}, 2, 1, 2, 0, 2},
    };
    for (const Case& c : cases) {
        test::PlayHarness h(IcedTopRow());
        h.OpenPlayable();
        h.Paint(test::BottomRows(c.rows));
        ASSERT_EQ(Gc().getListCellEffect().size(), 7u);
        h.Drag(float(c.x0), float(c.y0), float(c.x1), float(c.y1));
        ASSERT_EQ(h.JewelAt(0, 0), nullptr) << c.what << ": the match was made";
        EXPECT_EQ(Gc().getListCellEffect().size(), 7u - c.strikes) << c.what;
    }
}

TEST(BonusStrike, OnceTheStarIsOutItClearsAJewelBelowTheStar) {
    test::PlayHarness h(IcedTopRow());
    h.OpenPlayable();
    h.Paint(test::BottomRows({"666.6.."}));
    h.PutJewel(5, 6, 99);
    Gc().isStar = true;
    auto before = h.Jewels();
    h.Drag(4, 0, 3, 0);
    int below = 0;
    for (int y = 0; y < 6; ++y)
        below += test::PlayHarness::Hit(before)[size_t(8 - y)][5] == 'x';
    EXPECT_EQ(below, 1) << "one jewel under the star, in its column";
    EXPECT_EQ(Gc().getListCellEffect().size(), 7u) << "no obstacle breaks";
    EXPECT_FALSE(Gc().JewelStar->Clearing());
}

TEST(BonusStrike, OnABossLevelThe21stScoredJewelStrikes) {
    test::PlayHarness h(IcedTopRow("100\t270\t2"), 3);
    h.Open();
    h.Frames(2);
    ASSERT_TRUE(Gc().isBossLevel);
    EffectSpawner::effect->HideBossLevelInfo();
    h.Seconds(1.6);
    h.Paint(test::BottomRows({})); // a freed jewel makes no line
    EffectSpawner& fx = *EffectSpawner::effect;
    for (int i = 0; i < 20; ++i)
        fx.ScoreInc({0, 0, 0});
    EXPECT_EQ(Gc().getListCellEffect().size(), 7u) << "no strike after 20 jewels";
    EXPECT_EQ(fx.ThunderCount, 20);
    fx.ScoreInc({0, 0, 0});
    EXPECT_EQ(Gc().getListCellEffect().size(), 6u) << "the 21st strikes";
    EXPECT_EQ(fx.ThunderCount, 0);
    EXPECT_EQ(fx.EnergyStack, 0.0f);
    EXPECT_EQ(fx.Energy->fillAmount(), 0.0f);
}

// Hits land 1 s after their jewel is scored; here one every 0.3 s, so each landing is seen.
TEST(Boss, IsBeatenByTheLastHitThatLandsAndLateHitsChangeNothing) {
    test::PlayHarness h(test::FilledLevel(1, "3\t270\t2"), 3);
    h.Open();
    h.Frames(2);
    ASSERT_TRUE(Gc().isBossLevel);
    EXPECT_EQ(EffectSpawner::effect->bossNumber, 2);
    EXPECT_TRUE(h.log().Contains("Bossnumber Fron NOT Resume"));
    EffectSpawner::effect->HideBossLevelInfo();
    h.Seconds(1.6);
    EffectSpawner& fx = *EffectSpawner::effect;
    for (int i = 0; i < 3; ++i) {
        fx.ScoreInc({0, 0, 0});
        h.Seconds(0.3);
    }
    // 0.9 s after the first hit: none has landed.
    EXPECT_FLOAT_EQ(Gc().healthSlider->value(), 0.0f);
    h.Seconds(0.15);
    EXPECT_FLOAT_EQ(Gc().healthSlider->value(), 1.0f);
    EXPECT_EQ(Gc().healthOnText, 2);
    EXPECT_EQ(Gc().healthBarText->text, "2");
    h.Seconds(0.3);
    EXPECT_FLOAT_EQ(Gc().healthSlider->value(), 2.0f);
    EXPECT_EQ(Gc().GameState, Timer::PLAYING) << "two of three hits have landed";
    h.Seconds(0.3);
    EXPECT_EQ(Gc().GameState, Timer::WIN) << "the third hit wins";
    EXPECT_EQ(Gc().healthOnText, 0);

    // A hit thrown after the win lands on a full bar.
    size_t wins = h.log().Count("WIN");
    fx.ScoreInc({0, 0, 0});
    h.Seconds(1.1);
    EXPECT_EQ(Gc().healthOnText, 0) << "health left never goes below 0";
    EXPECT_EQ(Gc().healthBarText->text, "0");
    EXPECT_EQ(h.log().Count("WIN"), wins) << "no second win";
}
