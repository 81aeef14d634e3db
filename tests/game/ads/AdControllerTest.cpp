// The advertising controller: the returns from the background, rewarded payouts, banners and
// interstitials, the master switch, and the thread safety of its event and of the
// main-thread queue its library events arrive through.

#include "game/ads/AdController.hpp"
#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/MainThread.hpp"
#include "engine/Time.hpp"
#include "engine/World.hpp"
#include "support/Harness.hpp"
#include "support/PlayHarness.hpp"
#include "support/ScriptedAdSdk.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

using namespace game;

namespace {

// An ad controller on its own, started, with a scripted library.
struct Ads {
    // The frame after AddComponent lets the controller start, so a test finds its banner,
    // interstitial and video requests already set up.
    Ads() {
        ads = engine::GameObject::Create("Ads")->AddComponent<AdController>();
        h.Frame();
    }
    // The event is static and outlives the controller, so a handler left by one test would
    // otherwise be called in the next one.
    ~Ads() { AdController::onVideoCompleted.Clear(); }
    // Pause and resume come back to back with no frame between them, so the reset delays measured
    // by the tests count from this call.
    void Return() {
        h.engine().FeedApplicationPause(true);
        h.engine().FeedApplicationPause(false);
    }
    // Members are built in this order and destroyed in reverse: the library is there before the
    // engine starts and outlives the controller that uses it.
    test::ScriptedAdSdk sdk;
    test::Harness h;
    AdController* ads = nullptr;
};

} // namespace

TEST(AdController, AReturnFromTheBackgroundShowsAnInterstitialUnlessTheAppWasAwayForAnAdOrAShare) {
    const struct {
        const char* name;
        bool AdController::*flag;
    } cases[] = {{"home key", nullptr},
                 {"interstitial", &AdController::isIntrShowing},
                 {"rewarded video", &AdController::isRewardAd},
                 {"share sheet", &AdController::onShareTouch}};
    // A fresh fixture for each case, so neither a flag nor a show count carries over.
    for (const auto& c : cases) {
        Ads a;
        a.sdk.interstitial()->loaded = true;
        // The flag is set by hand through the member pointer, standing in for the ad or share
        // sheet that would have set it.
        if (c.flag) a.ads->*c.flag = true;
        a.Return();
        if (!c.flag) {
            EXPECT_EQ(a.sdk.interstitialShows, 1) << c.name;
            EXPECT_TRUE(a.ads->isIntrShowing) << c.name;
            continue;
        }
        EXPECT_EQ(a.sdk.interstitialShows, 0) << c.name;
        EXPECT_TRUE(a.h.log().Contains("GameResumed in if returns")) << c.name;
        // A second return within the 3.0 s finds the flag still set.
        a.h.Seconds(2.9);
        // At 2.9 s the first return's reset is still 0.1 s away.
        EXPECT_TRUE(a.ads->*c.flag) << c.name;
        a.Return();
        EXPECT_EQ(a.sdk.interstitialShows, 0) << c.name << ": second return within 3.0 s";
        // 2.9 + 0.15 = 3.05 s after the first return: its reset has run and clears the flags,
        // although the second return is only 0.15 s old.
        a.h.Seconds(0.15);
        EXPECT_FALSE(a.ads->isIntrShowing || a.ads->isRewardAd || a.ads->onShareTouch) << c.name;
        // The second return's own reset follows; after it a plain return shows an ad again.
        a.h.Seconds(3.0);
        // The second return came at 2.9 s, so its reset was due at 5.9 s; the clock now stands at
        // 6.05 s.
        a.Return();
        EXPECT_EQ(a.sdk.interstitialShows, 1) << c.name << ": a later plain return";
    }
}

TEST(AdController, APayoutRaisesTheRememberedBoosterNumberWhateverTheLibrarySays) {
    Ads a;
    a.sdk.rewarded.loaded = true;
    a.ads->showRewardVideo(2);
    EXPECT_TRUE(a.ads->isRewardAd);
    // Nobody listening: logged, nothing raised.
    a.sdk.PayOut("coins", 7.5);
    // Library events are queued for the main thread, so the payout reaches the controller during
    // this frame and not inside PayOut.
    a.h.Frame();
    EXPECT_TRUE(a.h.log().Contains("HandleRewardBasedVideoRewarded event received for 7.5 coins"));
    EXPECT_TRUE(a.h.log().Contains("Admob - Give Reward "));
    EXPECT_FALSE(a.h.log().Contains("call Event for extra time "));

    std::vector<int> got;
    auto token = AdController::onVideoCompleted.Subscribe([&](int32_t n) { got.push_back(n); });
    a.sdk.rewarded.loaded = true;
    a.ads->showRewardVideo(2);
    a.sdk.PayOut("gems", 1000);
    a.h.Frame();
    // The library reported 1000 gems, yet the handler receives 2, the number given to
    // showRewardVideo.
    EXPECT_EQ(got, std::vector<int>{2});
    EXPECT_TRUE(a.ads->isRewardAd) << "set again when the video closes";
    // The handler holds a reference to the local list, so it is taken off while that list still
    // exists.
    AdController::onVideoCompleted.Unsubscribe(token);
}

TEST(AdController, AVideoThatIsNotLoadedIsAskedForAndNothingIsShown) {
    Ads a;
    // Starting the controller may already have asked for a video, so the test compares with this
    // count and not with zero.
    int loads = a.sdk.rewarded.loads;
    a.ads->showRewardVideo(1);
    EXPECT_TRUE(a.h.log().Contains("Admob - not loaded video"));
    EXPECT_EQ(a.sdk.rewarded.loads, loads + 1);
    EXPECT_EQ(a.sdk.rewarded.shows, 0);
    EXPECT_FALSE(a.ads->isRewardAd);
    // The number is remembered even when no video could be shown, while isRewardAd stays false, so
    // the next return is not mistaken for one from an ad.
    EXPECT_EQ(a.ads->currentBooster, 1);
}

TEST(AdController, BannersNeverPileUpAndHidingWithoutOneDoesNothing) {
    Ads a;
    a.ads->HideAdmobBanner();
    EXPECT_FALSE(a.h.log().Contains("Hide Banner"));

    a.ads->ShowAdmobBanner();
    test::ScriptedBanner* first = a.sdk.banner();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->loads, 1);
    // A classic restart asks again without hiding: the older view goes first.
    a.ads->ShowAdmobBanner();
    // bannersCreated counts each creation, while banners holds the views still alive: two made,
    // one left.
    EXPECT_EQ(a.sdk.bannersCreated, 2);
    EXPECT_EQ(a.sdk.banners.size(), 1u) << "the older view is destroyed";

    // Opened by a tap, the banner counts as showing until it closes or leaves the app.
    test::ScriptedBanner* b = a.sdk.banner();
    // b was fetched anew because first points to the view that the second request destroyed.
    test::ScriptedAdSdk::Raise([b] { b->events.OnAdOpening(); });
    a.h.Frame();
    EXPECT_TRUE(a.ads->isBottomBannerShowing);
    a.ads->ShowAdmobBanner();
    EXPECT_TRUE(a.h.log().Contains("Bottom is Already Showing Return"));
    // Still 2: the request returned early because the open banner counts as showing.
    EXPECT_EQ(a.sdk.bannersCreated, 2);
    test::ScriptedAdSdk::Raise([b] { b->events.OnAdLeavingApplication(); });
    a.h.Frame();
    EXPECT_FALSE(a.ads->isBottomBannerShowing);

    a.ads->HideAdmobBanner();
    EXPECT_TRUE(a.h.log().Contains("Hide Banner"));
    EXPECT_TRUE(a.sdk.banners.empty());
}

TEST(AdController, AClosedInterstitialIsReplacedOneSecondLater) {
    Ads a;
    test::ScriptedInterstitial* first = a.sdk.interstitial();
    first->loaded = true;
    a.ads->ShowAdmobInterstitial();
    EXPECT_EQ(a.sdk.interstitialShows, 1);
    test::ScriptedAdSdk::Raise([first] { first->events.OnAdClosed(); });
    a.h.Frame();
    EXPECT_TRUE(a.h.log().Contains("Admob - HandleInterstitialClosed event received"));
    // 0.95 s after the close the old interstitial is still in place; the further 0.1 s below makes
    // 1.05 s and passes the one-second delay.
    a.h.Seconds(0.95);
    EXPECT_EQ(a.sdk.interstitial(), first);
    a.h.Seconds(0.1);
    ASSERT_NE(a.sdk.interstitial(), first);
    EXPECT_EQ(a.sdk.interstitial()->loads, 1);
    // Not loaded yet: a show request only loads again.
    a.ads->ShowAdmobInterstitial();
    EXPECT_TRUE(
        a.h.log().Contains("Interstitial Ad is not loaded/failed to load so directly call event "));
    EXPECT_EQ(a.sdk.interstitialShows, 1);
}

TEST(AdController, SwitchedOffItAsksTheLibraryForNothing) {
    for (const char* off : {"0", "false"}) {
        SCOPED_TRACE(off);
        test::TempDir dir;
        { std::ofstream(dir.File("settings.cfg")) << "ads_enabled = " << off << "\n"; }
        // The Ads fixture is not used here, since the settings have to be loaded before the
        // controller starts and reads the switch.
        test::ScriptedAdSdk sdk;
        test::Harness h;
        ASSERT_TRUE(engine::Application::LoadSettings(dir.File("settings.cfg")));
        auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdController>();
        h.Frame();
        EXPECT_FALSE(ads->admobOn);
        ads->ShowAdmobBanner();
        ads->ShowAdmobInterstitial();
        ads->showRewardVideo(0);
        EXPECT_EQ(sdk.bannersCreated, 0);
        EXPECT_TRUE(sdk.interstitials.empty());
        EXPECT_EQ(sdk.rewarded.loads, 0);
        // Settings are process-wide, so the switch is put back before the next round and the next
        // test.
        engine::Application::ResetSettings();
    }
}

TEST(AdController, TheVideoEventStaysWholeUnderSubscribersOnOtherThreads) {
    VideoCompleteEvent event;
    std::atomic<int> calls{0};
    auto steady = event.Subscribe([&](int32_t) { calls.fetch_add(1); });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&event] {
            // Four threads make 500 subscribe and unsubscribe pairs each, 2000 in total, while the
            // main thread raises the event 2000 times. Each raise has to reach the steady handler
            // exactly once.
            for (int i = 0; i < 500; ++i) {
                auto token = event.Subscribe([](int32_t) {});
                event.Unsubscribe(token);
            }
        });
    for (int i = 0; i < 2000; ++i)
        event.Raise(0);
    // Joined before the checks, so each temporary handler is gone and removing the steady one must
    // leave the event empty.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(calls.load(), 2000) << "the steady handler is never lost by a concurrent change";
    event.Unsubscribe(steady);
    EXPECT_FALSE(event.HasHandlers());
}

TEST(AdController, LibraryEventsFromAnyThreadRunAtTheStartOfAFrameInOrderEvenWhenFrozen) {
    test::Harness h;
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            engine::MainThread::Post([&order, i] { order.push_back(i); });
    });
    // Joining first fixes the posting order as 0, 1, 2 and leaves the list to the main thread
    // alone.
    worker.join();
    engine::MainThread::PostAfter(0.5f, [&order] { order.push_back(9); });
    EXPECT_TRUE(order.empty()) << "nothing runs outside a frame";
    engine::Time::timeScale = 0;
    h.Frame();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    // 0.45 s is short of the 0.5 s delay, and the next 0.1 s carries it past. With timeScale at 0
    // a delay on game time would not end at all.
    h.Seconds(0.45);
    EXPECT_EQ(order.size(), 3u);
    h.Seconds(0.1);
    EXPECT_EQ(order.back(), 9) << "delays run on real time, not the frozen game clock";
    // timeScale is global; left at 0 it would freeze the tests that follow.
    engine::Time::timeScale = 1;
}

TEST(AdController, OneControllerSurvivesSceneLoadsAndKeepsItsBanner) {
    test::ScriptedAdSdk sdk;
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    engine::Ref<AdController> first = AdController::controller;
    ASSERT_TRUE(first);
    EXPECT_EQ(sdk.bannersCreated, 1) << "the level start asks for the banner";
    // Loading the scene again builds a second controller; the two frames give it time to remove
    // itself.
    h.Load("PlayScene");
    h.Frames(2);
    EXPECT_EQ(AdController::controller, first.get());
    std::vector<AdController*> all;
    for (const auto& obj : h.engine().GetWorld().Objects())
        if (auto* c = obj->GetComponent<AdController>(); c && !obj->destroyQueued())
            all.push_back(c);
    EXPECT_EQ(all.size(), 1u) << "the new scene's copy removed itself";
    EXPECT_EQ(sdk.banners.size(), 1u);
}
