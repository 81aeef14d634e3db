// Nothing runs behind a full-screen ad: while the house ads' interstitial or rewarded card is
// in front, the clock, the board and the back key of the screen behind stand still, the card
// keeps its own clock and takes every press and key, and the game goes on where it stood
// once the card closes.

#include "engine/GameObject.hpp"
#include "engine/UI.hpp"
#include "game/ads/AdController.hpp"
#include "game/ads/HouseAdSdk.hpp"
#include "game/board/JewelObj.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/WatchAdBooster.hpp"
#include "game/flow/WinUI.hpp"
#include "game/navigation/Home.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "game/scenes/HouseAdScreens.hpp"
#include "support/NavHarness.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace game;
using engine::GameObject;

namespace {

// The desktop's house ads, installed; declared before the harness, so the engine goes first.
struct HouseAds {
    HouseAds() {
        HouseAdSettings s;
        s.interstitialMinSeconds = 0;
        sdk = std::make_unique<HouseAdSdk>(s, screens, 3);
        AdSdk::Install(sdk.get());
    }
    ~HouseAds() { AdSdk::Install(nullptr); }
    scenes::HouseAdScreens screens;
    std::unique_ptr<HouseAdSdk> sdk;
};

// Presses and releases a screen point (pixels, top-left origin), one frame each.
void Click(test::Harness& h, engine::Vec2 at) {
    h.Press(at);
    h.Frame();
    h.Release(at);
    h.Frame();
}

GameObject* Card(const char* name) {
    return GameObject::Find(name);
}

// The middle of a full-screen card's button, in screen pixels.
engine::Vec2 CardButton(const char* card, const char* button) {
    GameObject* b = Card(card)->FindChild("Card")->FindChild(button);
    engine::Rect r = b->GetComponent<engine::RectTransform>()->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// A play screen that is playing, with one move on the board: (2,1) down onto (2,0) lines up
// three of colour 0 along the bottom row.
struct Playing {
    Playing() : h(test::FilledLevel(1), 7, 1, 5) {
        h.OpenPlayable();
        h.Paint(test::BottomRows({"..0....", "00....."}));
        h.Seconds(1.6); // the first interstitial and video have loaded
    }
    HouseAds ads;
    test::PlayHarness h;
};

int Score() {
    return PLayerInfo::Info->Score;
}

} // namespace

TEST(FullScreenAd, TheClockAndTheBoardStandStillBehindAnInterstitialAndGoOnOnceItCloses) {
    Playing p;
    AdController* ads = AdController::controller;
    ASSERT_TRUE(ads->interstitialAdMob->IsLoaded());
    ads->ShowAdmobInterstitial(); // as the restart, home and a return from the background do
    p.h.Frame();
    ASSERT_TRUE(Card("HouseInterstitial"));
    const int t = Timer::timer->GameTime;
    p.h.Seconds(4);
    EXPECT_EQ(Timer::timer->GameTime, t) << "the clock stands under the card";
    JewelObj* moving = p.h.JewelAt(2, 1);
    p.h.Drag(2, 1, 2, 0);
    p.h.Seconds(1.5);
    EXPECT_EQ(Score(), 0) << "a swap under the card does nothing";
    EXPECT_EQ(p.h.JewelAt(2, 1), moving);

    Click(p.h, CardButton("HouseInterstitial", "Close"));
    p.h.Frame();
    EXPECT_FALSE(Card("HouseInterstitial"));
    p.h.Seconds(2.05);
    EXPECT_LT(Timer::timer->GameTime, t);
    EXPECT_GE(Timer::timer->GameTime, t - 3) << "the clock goes on from where it stood";
    p.h.Drag(2, 1, 2, 0);
    p.h.Seconds(1.5);
    EXPECT_GT(Score(), 0) << "the board takes the same swap now";
}

TEST(FullScreenAd, TheBackKeyClosesTheCardAndReachesNothingBehindIt) {
    {
        SCOPED_TRACE("on a level");
        Playing p;
        AdController::controller->ShowAdmobInterstitial();
        p.h.Frame();
        ASSERT_TRUE(Card("HouseInterstitial"));
        p.h.BackKey();
        p.h.Frame();
        p.h.Frame();
        EXPECT_FALSE(Card("HouseInterstitial")) << "the back key closed the card";
        EXPECT_FALSE(Timer::timer->PauseUI->activeSelf()) << "and never reached the level";
        EXPECT_EQ(GameController::action->GameState, Timer::PLAYING);
    }
    {
        SCOPED_TRACE("on the home screen");
        HouseAds ads;
        test::NavHarness h;
        h.Load("HomeScene");
        h.Seconds(1.6);
        ASSERT_TRUE(AdController::controller->interstitialAdMob->IsLoaded());
        AdController::controller->ShowAdmobInterstitial();
        h.Frame();
        ASSERT_TRUE(Card("HouseInterstitial"));
        h.BackKey();
        h.Frame();
        h.Frame();
        EXPECT_FALSE(Card("HouseInterstitial"));
        EXPECT_FALSE(GameObject::Find("PopupAlert")) << "no quit dialog behind the card";
        h.BackKey();
        h.Frame();
        EXPECT_TRUE(GameObject::Find("PopupAlert")) << "the next back key is the screen's";
    }
}

TEST(FullScreenAd, AfterABoosterVideoHasPaidTheClockWaitsForTheRewardCardToClose) {
    Playing p;
    GameController::action->EnableRawBooster();
    ASSERT_TRUE(Timer::timer->watchAdUI->activeSelf());
    Click(p.h, {240, 520}); // watch
    ASSERT_TRUE(Card("HouseRewarded"));
    const int t = Timer::timer->GameTime;
    p.h.Seconds(5.2);
    EXPECT_TRUE(GameController::action->isRawAvailable) << "paid out";
    EXPECT_FALSE(Timer::timer->watchAdUI->activeSelf()) << "the popup closed with the payout";
    p.h.Seconds(6);
    EXPECT_EQ(Timer::timer->GameTime, t) << "\"Reward earned!\" is still up";
    Click(p.h, CardButton("HouseRewarded", "Close"));
    p.h.Seconds(3.1); // the controller's flag clears 3 s after the return
    const int back = Timer::timer->GameTime;
    p.h.Seconds(2.0);
    EXPECT_EQ(Timer::timer->GameTime, back - 2) << "the clock runs again";
}

TEST(FullScreenAd, TwoExtraTimeVideosInOnePopupGiveTenSeconds) {
    Playing p;
    GameController::action->EnableExtraTimeBooster();
    const int t = Timer::timer->GameTime;
    for (int video = 0; video < 2; ++video) {
        SCOPED_TRACE(video);
        p.h.Seconds(1.6); // the next video has loaded
        Click(p.h, {240, 520});
        ASSERT_TRUE(Card("HouseRewarded"));
        p.h.Seconds(5.2);
        // The first card's return clears the controller's flag 3 s later: under the second
        // card, and before the player closes the popup.
        Click(p.h, CardButton("HouseRewarded", "Close"));
    }
    p.h.Seconds(4);
    EXPECT_TRUE(Timer::timer->watchAdUI->activeSelf());
    EXPECT_EQ(Timer::timer->GameTime, t + 10);
}

TEST(FullScreenAd, TheWinScreensStarsLandOnlyOnceTheInterstitialHasClosed) {
    Playing p;
    Timer::timer->Win();
    p.h.Seconds(5.05); // the win screen comes with an interstitial
    ASSERT_TRUE(Timer::timer->WinUI->activeSelf());
    ASSERT_TRUE(Card("HouseInterstitial"));
    auto* win = Timer::timer->WinUI->GetComponent<WinUI>();
    EXPECT_EQ(win->star, 3) << "the result is in";
    EXPECT_EQ(PLayerInfo::MapPlayer->Stars, 3) << "and kept, whatever becomes of the ad";
    p.h.Seconds(6);
    for (const auto& s : win->Stargold)
        EXPECT_FALSE(s->activeSelf()) << "no star lands under the card";
    Click(p.h, CardButton("HouseInterstitial", "Close"));
    p.h.Frame();
    EXPECT_TRUE(win->Stargold[0]->activeSelf());
    EXPECT_FALSE(win->Stargold[1]->activeSelf());
    p.h.Seconds(WinUI::STAR_DELAY * 2 + 0.1);
    EXPECT_TRUE(win->Stargold[2]->activeSelf());
}
