// What a scored jewel is worth, the combo and its lapse, energy, the bonus-power flag, and the
// classic score feed.

#include "engine/Time.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

using namespace game;

namespace {
// Feeds jewels one at a time into EffectSpawner::ScoreInc on a running play screen and reads back
// score, energy bar and flags. The constructor opens the screen and lets 1.6 s pass, so a test
// starts in play. In level mode points reach the score at once, while in classic mode they wait in
// Timer's ScoreStack and are moved over as frames run, which is why the classic tests step frames
// before reading the score.
struct Scoring : test::PlayHarness {
    explicit Scoring(int mode = 1, int level = 7) : PlayHarness(test::FilledLevel(1), level, mode) {
        Open();
        Seconds(1.6);
    }
    EffectSpawner& fx() { return *EffectSpawner::effect; }
    int score() { return PLayerInfo::Info->Score; }
    void Jewel() { fx().ScoreInc({0, 0, 0}); }
};
} // namespace

// A jewel is worth 10 times one more than the combo count: three at 10 make 30, three at 20 bring
// 90, one at 30 brings 120. After the lapse a jewel is worth 10 again, giving 130.
TEST(Score, WorthRisesWithTheComboAndLapsesAfterTwoSeconds) {
    Scoring s;
    for (int i = 0; i < 3; ++i)
        s.Jewel();
    EXPECT_EQ(s.score(), 30);
    EXPECT_EQ(s.fx().Score->text, "Score : 30");
    s.fx().ContinueCombo();
    s.fx().ComBoInc();
    for (int i = 0; i < 3; ++i)
        s.Jewel();
    EXPECT_EQ(s.score(), 90);
    s.fx().ComBoInc();
    s.Jewel();
    EXPECT_EQ(s.score(), 120);
    s.Seconds(2.1);
    EXPECT_EQ(s.fx().ComboCount, 0) << "the combo lapses 2 s after the last scored jewel";
    s.Jewel();
    EXPECT_EQ(s.score(), 130);
}

TEST(Score, NothingIsAddedOnceTheLevelIsOver) {
    Scoring s;
    GameController::action->GameState = Timer::WIN;
    s.Jewel();
    EXPECT_EQ(s.score(), 0);
}

TEST(Score, EnergyFillsAfter21JewelsAndThePowerFlagComesEvery32) {
    Scoring s;
    for (int i = 0; i < 20; ++i)
        s.Jewel();
    // The bar moves towards its target over time, so it needs frames before it can be read.
    s.Frames(215);
    EXPECT_NEAR(s.fx().Energy->fillAmount(), 20.0f / 21.0f, 0.01f);
    s.Jewel();
    EXPECT_TRUE(s.RunUntil([&] { return s.fx().Energy->fillAmount() == 1.0f; }, 1.0))
        << "the 21st jewel fills the bar";
    s.Jewel();
    s.Frames(3);
    EXPECT_LT(s.fx().Energy->fillAmount(), 0.1f) << "a full bar empties and fills again";
    EXPECT_EQ(s.fx().ThunderCount, 22) << "no strike outside boss levels";
    // The index is the number of jewels scored so far, so this loop ends with 31, one short of the
    // flag.
    for (int i = 22; i < 31; ++i)
        s.Jewel();
    EXPECT_FALSE(GameController::action->isAddPower);
    s.Jewel(); // the 32nd
    EXPECT_TRUE(GameController::action->isAddPower);
    // The flag stays set until cleared, and the check at 63 jewels would otherwise see the old
    // one.
    GameController::action->isAddPower = false;
    for (int i = 32; i < 63; ++i)
        s.Jewel();
    EXPECT_FALSE(GameController::action->isAddPower);
    s.Jewel(); // the 64th
    EXPECT_TRUE(GameController::action->isAddPower);
}

// The stack is drained for 600 frames, yet the score stops at 5000 of the 5200 earned. Reaching
// the target does not end the stage; the next ScoreInc does.
TEST(Score, ClassicScoreStopsAtTheStageTargetAndTheNextJewelStagesUp) {
    Scoring s(0, 1);
    for (int i = 0; i < 520; ++i)
        s.Jewel(); // 5200 points earned
    s.Frames(600);
    EXPECT_EQ(s.score(), 5000);
    EXPECT_EQ(GameController::action->GameState, Timer::PLAYING);
    s.Jewel();
    EXPECT_EQ(GameController::action->GameState, Timer::WIN);
}

TEST(Score, ClassicPointsEarnedWhilePausedWaitInTheStack) {
    Scoring s(0, 1);
    GameController::action->GameState = Timer::PAUSE;
    for (int i = 0; i < 5; ++i)
        s.Jewel();
    s.Frames(20);
    EXPECT_EQ(s.score(), 0);
    EXPECT_EQ(Timer::timer->ScoreStack, 50);
    GameController::action->GameState = Timer::PLAYING;
    // The five waiting jewels and this one come to 50 + 10 = 60, so nothing earned during the
    // pause is lost.
    s.Jewel();
    s.Frames(20);
    EXPECT_EQ(s.score(), 60);
}
