// Boosters and rewarded extras: the free tutorial boosters, arming and spending, the offer
// popup and what a paid-out video grants.

#include "engine/PlayerPrefs.hpp"
#include "engine/Tween.hpp"
#include "game/ads/AdController.hpp"
#include "game/ads/HouseAdSdk.hpp"
#include "game/flow/BoosterInstruction.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/WatchAdBooster.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/rules/GameController.hpp"
#include "game/scenes/HouseAdScreens.hpp"
#include "game/sound/SoundController.hpp"
#include "support/PlayHarness.hpp"
#include "support/ScriptedAdSdk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using Booster = GameController::BoosterType;

namespace {

// The neutral pattern holds no move, so a change on the board comes from what the test does.
const std::vector<std::string> NEUTRAL(9, ".......");

// The arrow is the button's second child. A missing button or child counts as not shown, so a
// false result does not prove that the arrow exists.
bool ArrowShown(const engine::Ref<engine::GameObject>& button) {
    return button && button->Child(1) && button->Child(1)->activeSelf();
}

// Looks the timer up on each call, so it also works after the scene has been loaded again.
bool PopupOpen() {
    return Timer::timer->watchAdUI->activeSelf();
}

// A play screen that is playing, on a neutral board, with a scripted ad library whose
// rewarded video has loaded.
struct Playing {
    // Levels 1 and 2 open with a popup that has to be hidden before play. The controller is
    // fetched after the scene is open, and the extra frame lets the painted board settle before a
    // test acts.
    explicit Playing(int level = 7) : h(test::FilledLevel(1), level) {
        h.OpenPlayable();
        if (level == 1 || level == 2) GameController::action->HideFirstLevelPopup();
        h.Paint(NEUTRAL);
        h.Frame();
        gc = GameController::action;
        sdk.rewarded.loaded = true;
    }
    // The popup's watch button, and the video paying out.
    void WatchVideo() {
        // Goes through the popup's own handler, so the offer must already be open and a video
        // loaded. The frame after the payout lets the reward take effect before the test reads it.
        Timer::timer->watchAdBooster->StartPlayingAd();
        sdk.PayOut();
        h.Frame();
        // Makes another video ready, so a test can call this twice in a row.
        sdk.rewarded.loaded = true;
    }
    // Declared before the harness, so the ad library exists while the scene is built and is
    // destroyed after it.
    test::ScriptedAdSdk sdk;
    test::PlayHarness h;
    // Belongs to the scene opened by the constructor. After a reload, use GameController::action
    // instead.
    GameController* gc = nullptr;
};

} // namespace

// Level 1 offers both boosters free. Arming one spends its gift at once, without the ad popup, and
// stores its key at that moment, before the booster is used on a jewel.
TEST(Boosters, TheTutorialBoosterArmsAtOnceAndIsGivenOnlyUntilArmedOnce) {
    Playing p(1);
    BoosterInstruction* hints = p.gc->boosterInstruction;
    ASSERT_TRUE(p.gc->isMultiColorAvailable);
    ASSERT_TRUE(p.gc->isRawAvailable);
    EXPECT_TRUE(ArrowShown(hints->MultiColorBooster));
    EXPECT_TRUE(ArrowShown(hints->RawBooster));

    p.gc->EnableMultiColor();
    EXPECT_EQ(p.gc->currentBooster, Booster::MultiColor);
    EXPECT_FALSE(p.gc->isMultiColorAvailable);
    EXPECT_FALSE(PopupOpen());
    EXPECT_TRUE(hints->gameObject().activeSelf()) << "the hand shows";
    // Exactly one tween: none would leave the hand still, and a second would mean the pulse was
    // started twice.
    EXPECT_EQ(engine::Tween::CountFor(&hints->handImage->gameObject()), 1) << "and pulses";
    EXPECT_FALSE(ArrowShown(hints->MultiColorBooster));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::MULTI_BOOSTER, 0), 1);
    // Arming one booster must not use up the gift of the other.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::RAW_BOOSTER, 0), 0);

    // The next visit to level 1 gives only the booster never armed.
    p.h.Load("PlayScene");
    // Time for the reloaded scene to reach its opening popup, which is hidden next.
    p.h.Seconds(1.6);
    GameController::action->HideFirstLevelPopup();
    EXPECT_FALSE(GameController::action->isMultiColorAvailable);
    EXPECT_TRUE(GameController::action->isRawAvailable);
    EXPECT_FALSE(ArrowShown(GameController::action->boosterInstruction->MultiColorBooster));
}

TEST(Boosters, ArmingTheRowBoosterStoresItsKeyAloneAndEndsItsFreeGift) {
    // Runs with the multi-colour gift unused and used, since the row booster must behave the same
    // in both states.
    for (int multiBefore : {0, 1}) {
        test::PlayHarness h(test::FilledLevel(1), 1);
        // Set before the scene opens, because the gifts are decided from the stored keys when the
        // level starts.
        engine::PlayerPrefs::SetInt(keys::MULTI_BOOSTER, multiBefore);
        h.OpenPlayable();
        GameController* gc = GameController::action;
        gc->HideFirstLevelPopup();
        ASSERT_TRUE(gc->isRawAvailable) << multiBefore;
        gc->EnableRawBooster();
        EXPECT_EQ(gc->currentBooster, Booster::Raw) << multiBefore;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::RAW_BOOSTER, 0), 1) << multiBefore;
        // The default of -1 tells a missing key from a stored 0, so an erased key would fail too.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::MULTI_BOOSTER, -1), multiBefore)
            << "the other booster's key is left as it was";

        h.Load("PlayScene");
        h.Seconds(1.6);
        GameController::action->HideFirstLevelPopup();
        EXPECT_FALSE(GameController::action->isRawAvailable) << "no second free row booster";
        EXPECT_FALSE(ArrowShown(GameController::action->boosterInstruction->RawBooster));
        // The multi-colour gift still follows its own key: given when that was 0, withheld when it
        // was 1.
        EXPECT_EQ(GameController::action->isMultiColorAvailable, multiBefore == 0);
    }
}

TEST(Boosters, ClassicStageOneGivesNoTutorialBooster) {
    // Stage 1 again, but the last argument selects classic mode. The same number gives free
    // boosters in level mode, so the mode is what withholds them here.
    test::PlayHarness h(test::FilledLevel(1), 1, 0);
    h.OpenPlayable();
    GameController* gc = GameController::action;
    gc->HideFirstLevelPopup();
    EXPECT_FALSE(gc->isMultiColorAvailable);
    EXPECT_FALSE(gc->isRawAvailable);
    EXPECT_FALSE(ArrowShown(gc->boosterInstruction->MultiColorBooster));
    EXPECT_FALSE(ArrowShown(gc->boosterInstruction->RawBooster));
}

TEST(Boosters, EveryExtraButtonDoesNothingWhileABoosterIsArmedOrTheLevelIsNotPlaying) {
    using Press = void (GameController::*)();
    // The buttons are called through member pointers so that all three meet the same two
    // conditions.
    const struct {
        const char* name;
        Press press;
    } buttons[] = {{"extra time", &GameController::EnableExtraTimeBooster},
                   {"multi-colour", &GameController::EnableMultiColor},
                   {"row", &GameController::EnableRawBooster}};
    for (const auto& b : buttons) {
        // Level 7 gives no free booster, so without the guard a press would open the popup and the
        // test would notice.
        Playing p;
        // Set directly, so that no popup, key or hand from a real arming gets in the way.
        p.gc->currentBooster = Booster::Raw;
        (p.gc->*b.press)();
        EXPECT_FALSE(PopupOpen()) << b.name << " with the row booster armed";
        EXPECT_EQ(p.gc->currentBooster, Booster::Raw) << b.name;

        // Disarmed first, so that the second refusal can come from the level's state and not from
        // the booster.
        p.gc->currentBooster = Booster::None;
        Timer::timer->Win();
        (p.gc->*b.press)();
        EXPECT_FALSE(PopupOpen()) << b.name << " between the win and the result screen";
        EXPECT_FALSE(AdController::controller->isRewardAd) << b.name;
    }
}

TEST(Boosters, TheOfferPopupStopsTheClockAndCloses) {
    Playing p;
    p.gc->EnableExtraTimeBooster();
    ASSERT_TRUE(PopupOpen());
    WatchAdBooster* offer = Timer::timer->watchAdBooster;
    EXPECT_EQ(offer->whichBoosterType, WatchAdBooster::REWARD_EXTRA_TIME);
    EXPECT_EQ(offer->MainText->text, "Current time left");
    EXPECT_TRUE(offer->TimeText->gameObject().activeSelf());
    EXPECT_TRUE(Timer::timer->NoSelect->activeSelf()) << "the board takes no touches";
    // Read after the popup has opened; from here on the value must not move.
    int before = Timer::timer->GameTime;
    p.h.Seconds(3);
    EXPECT_EQ(Timer::timer->GameTime, before) << "the clock stands still";

    Timer::timer->HideWatchVid();
    EXPECT_FALSE(PopupOpen());
    EXPECT_FALSE(Timer::timer->NoSelect->activeSelf());
    EXPECT_EQ(offer->whichBoosterType, WatchAdBooster::REWARD_NONE);
    // Slightly more than two seconds, so two ticks have surely passed and a third has not.
    p.h.Seconds(2.05);
    EXPECT_EQ(Timer::timer->GameTime, before - 2);
}

TEST(Boosters, EachExtraTimeVideoAddsFiveSecondsAndKeepsThePopupOpen) {
    Playing p;
    p.gc->EnableExtraTimeBooster();
    // The popup already holds the clock, so the differences below come from the videos alone.
    int before = Timer::timer->GameTime;
    p.WatchVideo();
    EXPECT_TRUE(p.h.log().Contains("Gametime after watch ad " + std::to_string(before + 5)));
    EXPECT_TRUE(PopupOpen());
    // The popup's own text must follow the new time, as it stays open for another video.
    EXPECT_EQ(Timer::timer->watchAdTimeText->text, Timer::ClockText(before + 5));
    p.WatchVideo();
    EXPECT_EQ(Timer::timer->GameTime, before + 10);
    // Each reward has to come from its own showing: two videos, ten seconds.
    EXPECT_EQ(p.sdk.rewarded.shows, 2);
}

TEST(Boosters, AfterAVideoThePopupHoldsTheClockUntilThePlayerClosesIt) {
    // The controller's flag clears 3 s after the app is back from the video; the popup, still
    // open, keeps the clock stopped all the same.
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "closed early" : "watched");
        Playing p;
        p.gc->EnableExtraTimeBooster();
        Timer::timer->watchAdBooster->StartPlayingAd();
        // The video covers the app, so the pause and the later resume are fed by hand around the
        // payout or the early close.
        p.h.engine().FeedApplicationPause(true);
        if (early) {
            // Closing raises the closed event without a reward, the path of a player who leaves
            // early.
            test::ScriptedRewarded* v = &p.sdk.rewarded;
            test::ScriptedAdSdk::Raise([v] { v->OnAdClosed(); });
        } else {
            p.sdk.PayOut();
        }
        p.h.Frame();
        p.h.engine().FeedApplicationPause(false);
        // Taken after the frame that delivers the result, so the five seconds of a watched video
        // are already in it and both paths expect the same standstill.
        const int t = Timer::timer->GameTime;
        // Well past the three seconds after which the flag clears, so what still stops the clock
        // is the open popup.
        p.h.Seconds(10);
        EXPECT_FALSE(AdController::controller->isRewardAd) << "the flag has cleared";
        EXPECT_TRUE(PopupOpen());
        EXPECT_EQ(Timer::timer->GameTime, t);
        Timer::timer->HideWatchVid();
        p.h.Seconds(2.05);
        EXPECT_EQ(Timer::timer->GameTime, t - 2);
    }
}

TEST(Boosters, AVideoForABoosterMakesItAvailableWithItsArrowAndClosesThePopup) {
    // The code is the popup's booster type, and available points to the flag that the video must
    // set. The row booster's entry differs from the multi-colour one in each field, which catches
    // a reward given to the wrong booster.
    const struct {
        const char* name;
        void (GameController::*press)();
        int code;
        bool GameController::*available;
        const char* log;
    } cases[] = {
        {"multi-colour", &GameController::EnableMultiColor, 1,
         &GameController::isMultiColorAvailable, "multicolor Booster Selected"},
        {"row", &GameController::EnableRawBooster, 2, &GameController::isRawAvailable,
         "raw destroy Booster Selected"},
    };
    for (const auto& c : cases) {
        Playing p;
        (p.gc->*c.press)();
        ASSERT_TRUE(PopupOpen()) << c.name;
        WatchAdBooster* offer = Timer::timer->watchAdBooster;
        EXPECT_EQ(offer->whichBoosterType, c.code) << c.name;
        EXPECT_TRUE(p.h.log().Contains(c.log)) << c.name;
        EXPECT_EQ(offer->MainText->text, "watch ad for Booster?") << c.name;
        // The remaining time belongs to the extra-time offer, so it is hidden for boosters.
        EXPECT_FALSE(offer->TimeText->gameObject().activeSelf()) << c.name;
        p.WatchVideo();
        EXPECT_TRUE(p.gc->*c.available) << c.name;
        // The video gives the booster but does not arm it; the player still has to press its
        // button.
        EXPECT_EQ(p.gc->currentBooster, Booster::None) << c.name << ": available, not armed";
        // Unlike the extra-time offer, this one closes after its video, since a single booster is
        // granted.
        EXPECT_FALSE(PopupOpen()) << c.name;
        engine::Ref<engine::GameObject> button = c.code == 1
                                                     ? p.gc->boosterInstruction->MultiColorBooster
                                                     : p.gc->boosterInstruction->RawBooster;
        EXPECT_TRUE(ArrowShown(button)) << c.name;
    }
}

TEST(Boosters, WithoutALoadedVideoTheWatchButtonOnlyAsksForOne) {
    Playing p;
    // Undoes the loaded video that the constructor set up.
    p.sdk.rewarded.loaded = false;
    p.gc->EnableRawBooster();
    // Counted after the popup has opened, so requests made earlier are left out.
    int loads = p.sdk.rewarded.loads;
    Timer::timer->watchAdBooster->StartPlayingAd();
    p.h.Frame();
    EXPECT_EQ(p.sdk.rewarded.shows, 0);
    EXPECT_EQ(p.sdk.rewarded.loads, loads + 1);
    EXPECT_TRUE(PopupOpen()) << "the player may try again or close it";
    EXPECT_FALSE(p.gc->isRawAvailable);
}

TEST(Boosters, TheMultiColourBoosterTurnsTheTouchedJewelIntoAMultiColourJewel) {
    Playing p;
    // Stands for a gift or a watched video. With the flag set, EnableMultiColor arms the booster
    // and does not open the offer.
    p.gc->isMultiColorAvailable = true;
    p.gc->EnableMultiColor();
    // Drops earlier sounds, so the list below holds just what the tap plays.
    SoundController::Sound->played.clear();
    p.h.Tap(3, 4);
    EXPECT_EQ(p.gc->currentBooster, Booster::None);
    EXPECT_EQ(SoundController::Sound->played, std::vector<std::string>{"JewelCrash"});
    EXPECT_FALSE(p.gc->boosterInstruction->gameObject().activeSelf()) << "the hand hides";
    // The new jewel does not appear at once. After the wait it is looked up again by square,
    // because the touched jewel may have been replaced by another object.
    p.h.Seconds(0.7);
    JewelObj* made = p.h.JewelAt(3, 4);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->jewel.JewelType, 8);
    EXPECT_EQ(made->jewel.JewelPower, GameController::MAGIC);
}

TEST(Boosters, AJewelUnderALockOrIceTakesTheBoosterWhereItStands) {
    // Code 14 is a lock and 15 is ice. Each is tried with both boosters, on a new board every
    // time.
    for (int code : {14, 15}) {
        for (Booster booster : {Booster::MultiColor, Booster::Raw}) {
            int rows[9][7];
            for (auto& row : rows)
                for (int& c : row)
                    c = 1;
            rows[8 - 4][3] = code; // (3, 4)
            rows[8 - 4][5] = code; // (5, 4), elsewhere on the row
            test::PlayHarness h(test::LevelText(rows));
            h.OpenPlayable();
            h.Paint(NEUTRAL);
            GameController* gc = GameController::action;
            // Held by Ref, so the test can ask afterwards whether the jewel still exists.
            engine::Ref<JewelObj> held = h.JewelAt(3, 4);
            engine::Ref<JewelObj> other = h.JewelAt(5, 4);
            gc->currentBooster = booster;
            h.Tap(3, 4);
            std::string what =
                "cell code " + std::to_string(code) + " booster " + std::to_string(int(booster));
            EXPECT_EQ(gc->currentBooster, Booster::None) << what << ": spent";
            if (booster == Booster::Raw) {
                // The touched jewel may already be destroyed or still be in its clearing
                // animation; either counts as taken.
                EXPECT_TRUE(!held || held->Clearing()) << what;
                EXPECT_EQ(test::PlayHarness::CellAt(5, 4)->cell.CellEffect, 0)
                    << what << ": the row clear breaks the row's obstacles";
                // The other jewel must still exist and not be clearing: the row clear uses itself
                // up on that square's obstacle.
                EXPECT_TRUE(other && !other->Clearing()) << what << ": and spares their jewels";
                EXPECT_EQ(test::PlayHarness::CellAt(3, 4)->cell.CellEffect, 0)
                    << what << ": the neighbours' clears free the touched square";
            } else {
                // The row clear is checked right after the tap, but the multi-colour jewel needs
                // time to appear.
                h.Seconds(0.7);
                JewelObj* made = h.JewelAt(3, 4);
                ASSERT_NE(made, nullptr) << what;
                EXPECT_EQ(made->jewel.JewelType, 8) << what;
                EXPECT_EQ(made->jewel.JewelPower, GameController::MAGIC) << what;
            }
        }
    }
}

namespace {

// Presses and releases a screen point (pixels, top-left origin), one frame each.
void Click(test::Harness& h, engine::Vec2 at) {
    h.Press(at);
    h.Frame();
    h.Release(at);
    h.Frame();
}

} // namespace

TEST(Boosters, InTheWindowTheHouseAdsRewardedCardGrantsFiveSecondsThroughTheButtons) {
    HouseAdSettings settings;
    scenes::HouseAdScreens screens;
    // The settings and screens are declared first, so they outlive the ad library that is given
    // them.
    HouseAdSdk house(settings, screens, 3);
    // Installed before the harness is built, so the scene starts with this library in place.
    AdSdk::Install(&house);
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Seconds(1.5);       // the first video has loaded
    Click(h, {326, 720}); // the extra-time button
    ASSERT_TRUE(PopupOpen());
    // The popup has stopped the clock, so the expected gain is exactly five seconds although the
    // card runs for longer than that.
    int before = Timer::timer->GameTime;
    Click(h, {240, 520}); // watch
    h.Seconds(5.1);
    EXPECT_EQ(Timer::timer->GameTime, before + 5) << "paid out after five seconds";
    // The reward has already been paid, so this click ends the card and must not add time or close
    // the offer.
    Click(h, {422, 138}); // the card's close button
    h.Frame();
    EXPECT_TRUE(PopupOpen()) << "the extra-time popup stays for another video";
    EXPECT_TRUE(h.log().Contains("GameResumed in if returns"));
    Timer::timer->HideWatchVid();
    // Waits out the three seconds during which the controller's flag still holds the clock after
    // the video; the two seconds measured next then count in full.
    h.Seconds(3.1);
    int after = Timer::timer->GameTime;
    h.Seconds(2.0);
    EXPECT_EQ(Timer::timer->GameTime, after - 2) << "the clock runs again";
    // The library is a local of this test, so the global pointer is cleared before it goes out of
    // scope.
    AdSdk::Install(nullptr);
}
