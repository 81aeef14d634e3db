// The level state: clock text, time-out, pause, win and loss sequences with their timings, and
// the result buttons.

#include "engine/Animation.hpp"
#include "engine/GameObject.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/SceneManager.hpp"
#include "engine/Time.hpp"
#include "game/ads/AdController.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/navigation/ButtonActionController.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

using namespace game;

// The cases sit on the edges of the format: 60 rolls over to 1:00, 59 stays under a minute as
// 0:59, and 9 shows that the seconds are padded to two digits while the minutes are not.
TEST(Clock, TextShowsMinutesAndTwoDigitSeconds) {
    const std::pair<int, const char*> cases[] = {{270, "4:30"}, {269, "4:29"}, {60, "1:00"},
                                                 {59, "0:59"},  {9, "0:09"},   {0, "0:00"}};
    for (auto [seconds, text] : cases)
        EXPECT_EQ(Timer::ClockText(seconds), text);
}

TEST(Clock, ReachesZeroThenLosesOneSecondLater) {
    test::PlayHarness h(test::FilledLevel(1), 7);
    h.Open();
    h.Frame();
    // Setting the clock by hand spares the test the whole level: only the last two seconds are
    // played.
    Timer::timer->GameTime = 2;
    // By the time the routine is seen running it has already taken off its first second, so the 2
    // set above reads 0:01. The start time below is therefore the moment of 0:01: 0:00 is due at
    // +1 s and the loss at +2 s.
    ASSERT_TRUE(h.RunUntil([] { return Timer::timer->TimerRoutine.Running(); }, 2.0));
    EXPECT_EQ(Timer::timer->timerText->text, "Time : 0:01");
    double start = h.Elapsed();
    ASSERT_TRUE(h.RunUntil([] { return Timer::timer->timerText->text == "Time : 0:00"; }, 2.0));
    EXPECT_NEAR(h.Elapsed() - start, 1.0, 1e-6);
    EXPECT_FLOAT_EQ(Timer::timer->Timebar->fillAmount(), 0.0f);
    // Zero on the clock does not end the level by itself; play goes on for one more second.
    EXPECT_EQ(GameController::action->GameState, Timer::PLAYING);
    ASSERT_TRUE(h.RunUntil([] { return GameController::action->GameState == Timer::LOST; }, 2.0));
    EXPECT_NEAR(h.Elapsed() - start, 2.0, 1e-6) << "the loss comes one second after 0:00";
    EXPECT_TRUE(h.log().Contains("LOSE"));
}

TEST(Clock, StandsStillUnderARewardedVideo) {
    test::PlayHarness h(test::FilledLevel(1), 7);
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdController>();
    h.Open();
    h.Seconds(1.6);
    // The clock has to be ticking before the video starts, or standing still would prove nothing.
    int t = Timer::timer->GameTime;
    ads->isRewardAd = true;
    h.Seconds(3.0);
    EXPECT_EQ(Timer::timer->GameTime, t);
    ads->isRewardAd = false;
    // The three seconds under the video are not made up afterwards: one second of play costs one
    // tick, so t becomes t - 1 and not t - 4.
    h.Seconds(1.0);
    EXPECT_EQ(Timer::timer->GameTime, t - 1);
}

TEST(LevelEnd, WinShowsTheBannerAt3AndTheScreenAt5SecondsAndSparesTheStar) {
    test::PlayHarness h(test::FilledLevel(1), 7);
    h.Open();
    h.Seconds(1.6);
    JewelSpawner::spawn->SpawnStar({3, 8});
    JewelObj* star = h.JewelAt(3, 8);
    Timer* timer = Timer::timer;
    timer->Win();
    EXPECT_EQ(GameController::action->GameState, Timer::WIN);
    EXPECT_TRUE(GameController::action->isWin);
    EXPECT_TRUE(timer->NoSelect->activeSelf());
    // Win() starts these animations itself, as no frame runs between the call and the checks. The
    // ordinary jewel plays Disable and the star does not.
    EXPECT_TRUE(h.JewelAt(0, 0)->VisualAnimation()->IsPlaying("Disable"));
    EXPECT_FALSE(star->VisualAnimation()->IsPlaying("Disable"));
    h.Seconds(2.95);
    EXPECT_FALSE(timer->StarsUIWin->activeSelf());
    h.Seconds(0.1);
    EXPECT_TRUE(timer->StarsUIWin->activeSelf());
    EXPECT_FALSE(timer->TopUIParent->activeSelf());
    h.Seconds(1.9);
    EXPECT_FALSE(timer->WinUI->activeSelf());
    h.Seconds(0.1);
    EXPECT_TRUE(timer->WinUI->activeSelf());
}

TEST(LevelEnd, LossShowsTheBannerAtOnceAndTheScreenAt2SecondsAndDisablesEveryJewel) {
    test::PlayHarness h(test::FilledLevel(1), 7);
    h.Open();
    h.Seconds(1.6);
    JewelSpawner::spawn->SpawnStar({3, 8});
    JewelObj* star = h.JewelAt(3, 8);
    // The star's visual is switched on by hand because here, unlike after a win, the star is
    // expected to play Disable with the other jewels.
    star->Visual()->SetActive(true);
    Timer* timer = Timer::timer;
    timer->Lost();
    EXPECT_TRUE(timer->StarsUILose->activeSelf());
    EXPECT_TRUE(star->VisualAnimation()->IsPlaying("Disable"));
    // 1.95 s and then 2.05 s after Lost(), on either side of the 2 s deadline.
    h.Seconds(1.95);
    EXPECT_FALSE(timer->LoseUI->activeSelf());
    h.Seconds(0.1);
    EXPECT_TRUE(timer->LoseUI->activeSelf());
    EXPECT_TRUE(h.log().Contains("ILOSE"));
}

TEST(LevelEnd, PauseButtonAndResumeFollowTheState) {
    test::PlayHarness h(test::FilledLevel(1), 7);
    h.Open();
    h.Seconds(1.6);
    Timer* timer = Timer::timer;
    timer->Pause();
    h.Frame();
    EXPECT_TRUE(timer->PauseUI->activeSelf());
    EXPECT_TRUE(timer->FadePanel->activeSelf());
    EXPECT_FALSE(timer->TopUIParent->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    timer->Resume();
    EXPECT_FALSE(timer->PauseUI->activeSelf());
    EXPECT_TRUE(timer->TopUIParent->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // Only the state is changed, without running Lost(), so nothing but Pause()'s own look at the
    // state can keep the panel closed.
    GameController::action->GameState = Timer::LOST;
    timer->Pause();
    EXPECT_FALSE(timer->PauseUI->activeSelf()) << "only the click in a finished level";
}

TEST(LevelEnd, NextHandsTheMapItsMarker) {
    // Level 12 gives its own number as the marker. Level 720 is the last one, with no next level
    // to move to, and gives -1.
    for (auto [level, marker] : {std::pair{12, 12}, {720, -1}}) {
        test::PlayHarness h(test::FilledLevel(1), level);
        h.Open();
        h.Frame();
        // Next() takes no argument, so the level it leaves has to be the current one before the
        // call.
        PLayerInfo::PlayLevel(level);
        Timer::timer->Next();
        EXPECT_EQ(CameraMovement::StarPointMoveIndex, marker);
    }
}

TEST(LevelEnd, ClassicStageUpLoadsTheNextStageAfterOneSecond) {
    test::PlayHarness h(test::FilledLevel(1), 3, 0);
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdController>();
    engine::Ref<AdController> adsRef = ads;
    h.Open();
    h.Seconds(1.6);
    // This reference keeps pointing at the first screen's timer, while Timer::timer moves on to
    // the new one. It turns false once that first timer is destroyed, which is how the reload is
    // seen.
    engine::Ref<Timer> first = Timer::timer;
    Timer::timer->ClassicLvUp();
    EXPECT_EQ(GameController::action->GameState, Timer::WIN);
    // 0.95 s and then 1.05 s, on either side of the one-second delay.
    h.Seconds(0.95);
    EXPECT_TRUE(first);
    h.Seconds(0.1);
    EXPECT_FALSE(first) << "a fresh play screen";
    EXPECT_EQ(PLayerInfo::MapPlayer->Level, 4);
    EXPECT_EQ(PLayerInfo::MODE, 0);
    EXPECT_EQ(h.log().Count("Interstitial Ad is not loaded/failed to load so directly call event "),
              1u)
        << "one interstitial asked for (none is loaded without an ad library)";
    // Restarting classic mode goes back to stage 1.
    h.Frame();
    Timer::timer->Restart();
    h.Frame();
    EXPECT_EQ(PLayerInfo::MapPlayer->Level, 1);
}
