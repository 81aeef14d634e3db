// The desktop house-ad SDK: simulated loads with their fill rate, latency and forced
// failures, the full-screen ads' trip to the background, the rewarded card's payout, and
// the one address an ad may open.

#include "game/ads/HouseAdSdk.hpp"
#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/ads/AdController.hpp"
#include "game/ads/NativeAdManager.hpp"
#include "game/ads/NativeAdUICanvas.hpp"
#include "game/scenes/HouseAdScreens.hpp"
#include "game/scenes/NativeAdPanel.hpp"
#include "game/scenes/UiKit.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace game;

namespace {

// Views that only record what the SDK shows and hand the test its callbacks.
struct FakeViews : HouseAdViews {
    // The picture fields stay empty, so a test that needs an image, icon or ad-choices mark has to
    // fill them in itself.
    HouseAdCard card{"Classic mode", "Endless stages", "Play now", {}, {}, {}, {}};
    // A balance of shows against hides: 1 means a banner is up, and a hide without a show would
    // take it below zero.
    int banners = 0;
    // A test plays the user by calling these. They are empty until a card or banner is shown, and
    // calling an empty std::function throws, hence the ASSERT_TRUE checks before some calls. The
    // interstitial and the rewarded card share action and close, so these belong to whichever was
    // shown last.
    std::function<void()> bannerClick, action, close, rewarded;
    int CardCount() const override { return 1; }
    // Which of the card's forms the SDK asked for, in order: "card" (whole) or "banner".
    mutable std::vector<std::string> asked;
    HouseAdCard Card(int) const override {
        asked.push_back("card");
        return card;
    }
    HouseAdCard BannerCard(int) const override {
        asked.push_back("banner");
        return card;
    }
    HouseAdCard PanelCard(int) const override {
        asked.push_back("panel");
        return card;
    }
    void ShowBanner(const HouseAdCard&, std::function<void()> onClick) override {
        ++banners;
        bannerClick = std::move(onClick);
    }
    void HideBanner() override { --banners; }
    void ShowInterstitial(const HouseAdCard&, std::function<void()> onAction,
                          std::function<void()> onClose) override {
        action = std::move(onAction);
        close = std::move(onClose);
    }
    // The countdown length is ignored: the test decides when the countdown ends by calling
    // rewarded, or leaves it out to close early.
    void ShowRewarded(const HouseAdCard&, float, std::function<void()> onRewarded,
                      std::function<void()> onAction, std::function<void()> onClose) override {
        rewarded = std::move(onRewarded);
        action = std::move(onAction);
        close = std::move(onClose);
    }
};

// Writes down what the app tries to open.
std::vector<std::string>* g_opened = nullptr;
// The opener is set as a plain function, so it finds the test's list through g_opened, which must
// point to a list before a tap. Returning true reports the address as opened though no browser is
// started.
bool RecordUrl(std::string_view url) {
    g_opened->emplace_back(url);
    return true;
}

// Watches the app going to the background and back.
class PauseProbe : public engine::Component {
public:
    // One entry per notification, in order: true on leaving for the background, false on coming
    // back.
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

// The interstitials' frequency cap is off unless a test keeps it.
HouseAdSettings Uncapped(HouseAdSettings s) {
    // The default cap of 120 s also counts from the start of the session, so with it an
    // interstitial would not fill in the first seconds, where most of these tests load one. The
    // settings are a copy, so the caller's own stay as they were.
    s.interstitialMinSeconds = 0;
    return s;
}

struct House {
    explicit House(HouseAdSettings s = {}, bool capped = false)
        : sdk(capped ? std::move(s) : Uncapped(std::move(s)), views, 7) {
        // The SDK is installed before a test creates its AdController, which takes its ads from
        // whatever is installed when it starts.
        AdSdk::Install(&sdk);
        probe = engine::GameObject::Create("Probe")->AddComponent<PauseProbe>();
    }
    // The engine goes first: its ad controller lets go of the SDK's objects.
    FakeViews views;
    // Built after views, which it is given, and destroyed before them.
    HouseAdSdk sdk;
    test::Harness h;
    PauseProbe* probe = nullptr;
};

} // namespace

TEST(HouseAds, LoadsTakeTheirLatencyAndFailAsTheSettingsSay) {
    const struct {
        const char* name;
        float fill;
        const char* force;
        bool bannerLoads, interstitialLoads;
    } cases[] = {
        {"always filled", 1, "none", true, true},
        {"never filled", 0, "none", false, false},
        {"interstitials forced to fail", 1, "interstitial", true, false},
        {"everything forced to fail", 1, "all", false, false},
        {"a list", 1, "rewarded, banner", false, true},
    };
    for (const auto& c : cases) {
        HouseAdSettings s;
        s.fillRate = c.fill;
        s.forcedFailure = c.force;
        // The latency is pinned to 0.3 to 1.5 s so that the two waits below can sit on either side
        // of it.
        s.loadMin = 0.3f;
        s.loadMax = 1.5f;
        House house(s);
        auto banner = house.sdk.CreateBannerView("b", AdSize::SmartBanner, AdPosition::Bottom);
        auto inter = house.sdk.CreateInterstitial("i");
        std::vector<std::string> events;
        banner->events.OnAdLoaded = [&] { events.push_back("banner loaded"); };
        banner->events.OnAdFailedToLoad = [&](const std::string& m) {
            events.push_back("banner failed: " + m);
        };
        inter->events.OnAdLoaded = [&] { events.push_back("interstitial loaded"); };
        inter->events.OnAdFailedToLoad = [&](const std::string& m) {
            events.push_back("interstitial failed: " + m);
        };
        banner->LoadAd(AdRequest::Default());
        inter->LoadAd(AdRequest::Default());
        house.h.Seconds(0.25);
        EXPECT_TRUE(events.empty()) << c.name << ": no load is quicker than 0.3 s";
        // 0.25 + 1.3 = 1.55 s, just past the longest latency of 1.5 s, so both loads have ended
        // one way or the other.
        house.h.Seconds(1.3);
        ASSERT_EQ(events.size(), 2u) << c.name << ": every load is over by 1.5 s";
        auto has = [&](const std::string& e) {
            return std::find(events.begin(), events.end(), e) != events.end();
        };
        // In the last case the list "rewarded, banner" fails the banner while the interstitial,
        // not being named, still loads.
        EXPECT_EQ(has("banner loaded"), c.bannerLoads) << c.name;
        // A banner needs no Show call: the SDK puts it up as soon as its load succeeds. An
        // interstitial only reports IsLoaded and waits.
        EXPECT_EQ(house.views.banners, c.bannerLoads ? 1 : 0) << c.name << ": shown once loaded";
        EXPECT_EQ(inter->IsLoaded(), c.interstitialLoads) << c.name;
        if (!c.bannerLoads) {
            // The message tells the two causes apart: a fill rate of 0 gives "no fill", a forced
            // failure names the kind of ad.
            EXPECT_TRUE(has(c.fill == 0 ? "banner failed: house ads: no fill"
                                        : "banner failed: house ads: forced failure (banner)"))
                << c.name;
        }
        banner->Destroy();
        // Zero in the failed cases too: destroying a banner that was not put up must not call
        // HideBanner, or the balance would read -1.
        EXPECT_EQ(house.views.banners, 0) << c.name;
    }
}

TEST(HouseAds, EachAdAsksOnlyForTheFormItShowsAndAFullScreenCardIsDrawnWhenShown) {
    House house;
    auto banner = house.sdk.CreateBannerView("b", AdSize::SmartBanner, AdPosition::Bottom);
    banner->LoadAd(AdRequest::Default());
    // With the default settings 1.6 s is long enough for a load to end; the other tests use the
    // same wait.
    house.h.Seconds(1.6);
    EXPECT_EQ(house.views.banners, 1);
    EXPECT_EQ(house.views.asked, std::vector<std::string>{"banner"}) << "no big picture drawn";
    // Emptied after each step, so the next comparison sees just the requests made since.
    house.views.asked.clear();
    auto inter = house.sdk.CreateInterstitial("i");
    inter->LoadAd(AdRequest::Default());
    EXPECT_TRUE(house.views.asked.empty()) << "nothing drawn before the load ends";
    house.h.Seconds(1.6);
    ASSERT_TRUE(inter->IsLoaded());
    EXPECT_TRUE(house.views.asked.empty()) << "a loaded card waits undrawn until it is shown";
    inter->Show();
    EXPECT_EQ(house.views.asked, std::vector<std::string>{"card"});
    house.views.asked.clear();
    auto& rewarded = house.sdk.RewardBasedVideoInstance();
    rewarded.LoadAd(AdRequest::Default(), "r");
    house.h.Seconds(1.6);
    ASSERT_TRUE(rewarded.IsLoaded());
    EXPECT_TRUE(house.views.asked.empty());
    rewarded.Show();
    EXPECT_EQ(house.views.asked, std::vector<std::string>{"card"});
    house.views.asked.clear();
    auto loader = house.sdk.CreateAdLoader("n");
    loader->LoadAd(AdRequest::Default());
    house.h.Seconds(1.6);
    // A native ad asks for its card when the load ends, since it has no Show call of its own; the
    // game's panel takes the parts from the loaded ad.
    EXPECT_EQ(house.views.asked, std::vector<std::string>{"panel"}) << "the panel's own size";
    banner->Destroy();
}

TEST(HouseAds, TheScreensDrawACardsPictureWhenNeededAndKeepItOnlyWhileItIsHeld) {
    test::Harness h;
    scenes::HouseAdScreens screens;
    EXPECT_EQ(screens.CardCount(), 5);
    // No other test draws card 3.
    const HouseAdCard& strip = screens.BannerCard(3);
    EXPECT_EQ(strip.headline, "Boosters");
    EXPECT_TRUE(strip.strip);
    EXPECT_TRUE(strip.icon);
    EXPECT_TRUE(strip.adChoices);
    EXPECT_FALSE(strip.image) << "the banner leaves the big picture undrawn";
    // strip lives until the end of the test and so keeps its icon alive. That is why the whole
    // card below must come with the same icon id.
    const uint64_t iconId = strip.icon.id;
    uint64_t imageId = 0;
    std::weak_ptr<const engine::Bitmap> pixels;
    {
        // The inner block is what the test turns on: whole and panel are destroyed at its end, and
        // with them the last copies holding the big picture.
        const HouseAdCard whole = screens.Card(3);
        EXPECT_TRUE(whole.image);
        imageId = whole.image.id;
        // A weak pointer watches the pixels without keeping them alive; a shared one would make
        // the expiry check below fail.
        pixels = whole.image.bitmap;
        EXPECT_EQ(whole.icon.id, iconId) << "what was drawn is not drawn again";
        // With five cards, index 3 + 5 = 8 wraps to 8 % 5 = 3. The id matches because whole still
        // holds that picture.
        EXPECT_EQ(screens.Card(3 + 5).image.id, imageId)
            << "indices wrap; a held picture is shared";
        EXPECT_EQ(screens.BannerCard(1).strip.id, whole.strip.id) << "one strip for every card";
        const HouseAdCard panel = screens.PanelCard(3);
        EXPECT_NE(panel.image.id, imageId);
        EXPECT_LT(panel.image.Width(), whole.image.Width()) << "drawn for the panel's smaller box";
        // The panel's bitmap has fewer pixels, but its sprite reports the same width in layout
        // units, so the two can stand in for each other without changing the layout.
        EXPECT_FLOAT_EQ(panel.image.Size().x, whole.image.Size().x) << "the same size on screen";
    }
    EXPECT_TRUE(pixels.expired()) << "no copy holds the picture: its pixels are gone";
    const HouseAdCard again = screens.Card(3);
    EXPECT_TRUE(again.image);
    // A new id shows that the picture was really drawn again and not found in some lasting store.
    EXPECT_NE(again.image.id, imageId) << "drawn anew when needed again";
}

TEST(HouseAds, AFullScreenAdTakesTheAppToTheBackgroundSoItsCloseShowsNoSecondAd) {
    House house;
    // The controller asks for its interstitial and video by itself when it starts, so the wait
    // below is all that is needed to have them loaded.
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdController>();
    house.h.Seconds(1.6);
    ASSERT_TRUE(ads->interstitialAdMob->IsLoaded());
    ads->ShowAdmobInterstitial();
    house.h.Frame();
    // A single true: showing the card sends the app to the background, and the return comes only
    // with the close.
    EXPECT_EQ(house.probe->seen, std::vector<bool>{true});
    ASSERT_TRUE(house.views.close);
    house.views.close();
    house.h.Frame();
    EXPECT_EQ(house.probe->seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(house.h.log().Contains("Admob - HandleInterstitialClosed event received"));
    // The return finds isIntrShowing still set and stops there. Without the trip to the background
    // being recognised as an ad's, closing one interstitial would bring up another.
    EXPECT_TRUE(house.h.log().Contains("GameResumed in if returns"));
    // The controller requests a replacement one second after the close, and a single frame has
    // passed, so the spent ad is still the current one.
    EXPECT_FALSE(ads->interstitialAdMob->IsLoaded()) << "spent, and no second one was shown";
}

TEST(HouseAds, TheRewardedCardPaysOnlyWhenItsCountdownEnds) {
    for (bool early : {false, true}) {
        House house;
        auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdController>();
        std::vector<int> rewards;
        auto token =
            AdController::onVideoCompleted.Subscribe([&](int32_t n) { rewards.push_back(n); });
        house.h.Seconds(1.6);
        ads->showRewardVideo(1);
        house.h.Frame();
        ASSERT_TRUE(house.views.close);
        // As on the real card, the payout comes before the close; in the early round it is left
        // out and the close alone must pay nothing.
        if (!early) house.views.rewarded();
        house.views.close();
        house.h.Frame();
        // The reward is 1 because showRewardVideo was called with 1.
        EXPECT_EQ(rewards, early ? std::vector<int>{} : std::vector<int>{1})
            << (early ? "closed early" : "watched");
        EXPECT_TRUE(ads->isRewardAd);
        house.h.Seconds(3.1);
        EXPECT_FALSE(ads->isRewardAd) << "cleared 3 s after the app came back";
        // Closing the video made the controller ask for another; this wait is there so that its
        // load has surely ended.
        house.h.Seconds(1.6);
        EXPECT_TRUE(ads->rewardBasedVideo->IsLoaded()) << "the next video loaded";
        // Taken off inside the loop, since the handler refers to this round's list of rewards.
        AdController::onVideoCompleted.Unsubscribe(token);
    }
}

TEST(HouseAds, TheCountdownCardPaysAfterItsSecondsEvenWithTheGameFrozen) {
    for (bool early : {false, true}) {
        test::Harness h;
        scenes::HouseAdScreens screens;
        int paid = 0, closed = 0;
        // This test uses the real card with a 5 s countdown, and not FakeViews, so the timing
        // checked is that of the screen itself.
        screens.ShowRewarded(
            screens.Card(0), 5, [&] { ++paid; }, [] {}, [&] { ++closed; });
        // Frozen game time, as behind a paused level: the countdown has to run on real time to end
        // at all.
        engine::Time::timeScale = 0;
        h.Seconds(early ? 2.0 : 4.9);
        EXPECT_EQ(paid, 0);
        if (early) {
            auto* close = engine::GameObject::Find("Close")->GetComponent<engine::Button>();
            close->onClick();
            // 2 + 5 = 7 s, past the moment the countdown would have ended, so a timer left running
            // after the close would show up as a payout.
            h.Seconds(5);
            EXPECT_EQ(paid, 0) << "closed early pays nothing";
            EXPECT_EQ(closed, 1);
        } else {
            // 4.9 + 0.15 = 5.05 s, just past the 5 s countdown.
            h.Seconds(0.15);
            EXPECT_EQ(paid, 1);
        }
        engine::Time::timeScale = 1;
    }
}

TEST(HouseAds, ATapOnAnyAdOpensOnlyTheSettingsAddress) {
    std::vector<std::string> opened;
    g_opened = &opened;
    // The opener is process-wide. It is replaced before the first tap, so the test opens no real
    // browser, and put back at the end.
    engine::Application::SetUrlOpener(&RecordUrl);
    HouseAdSettings s;
    s.clickUrl = "https://glimmerfizz.example/modes";
    House house(s);
    auto banner = house.sdk.CreateBannerView("b", AdSize::SmartBanner, AdPosition::Bottom);
    bool opening = false, left = false;
    banner->events.OnAdOpening = [&] { opening = true; };
    banner->events.OnAdLeavingApplication = [&] { left = true; };
    banner->LoadAd(AdRequest::Default());
    house.h.Seconds(1.6);
    house.views.bannerClick();
    house.h.Frame();
    // One tap raises both events: the ad opens, then the app is left for the browser.
    EXPECT_TRUE(opening && left);

    auto loader = house.sdk.CreateAdLoader("n");
    std::shared_ptr<NativeAd> ad;
    // The loader hands over shared ownership; keeping ad here lets the test destroy the ad itself
    // later while the button still exists.
    loader->OnUnifiedNativeAdLoaded = [&](std::shared_ptr<NativeAd> a) { ad = std::move(a); };
    loader->LoadAd(AdRequest::Default());
    house.h.Seconds(1.6);
    ASSERT_TRUE(ad);
    auto* button = engine::GameObject::Create("CTA");
    auto* b = button->AddComponent<engine::Button>();
    // Registering ties the button's click to the ad, so the onClick call below goes through the ad
    // to the opener. True means the ad accepted the button.
    EXPECT_TRUE(ad->RegisterCallToActionGameObject(button));
    b->onClick();
    // The first entry comes from the banner, the second from the native ad's button; both are the
    // address from the settings.
    EXPECT_EQ(opened, (std::vector<std::string>{s.clickUrl, s.clickUrl}));
    // The button keeps its click handler after this, so the handler has to cope with an ad that is
    // already spent.
    ad->Destroy();
    b->onClick();
    EXPECT_EQ(opened.size(), 2u) << "a spent ad opens nothing";

    engine::Application::SetUrlOpener(nullptr);
    // opened is a local, so the global pointer must not keep pointing at it after the test.
    g_opened = nullptr;
}

TEST(HouseAds, AnAddressWithCharactersAShellWouldReadOpensPercentEncoded) {
    std::vector<std::string> opened;
    g_opened = &opened;
    engine::Application::SetUrlOpener(&RecordUrl);
    HouseAdSettings s;
    s.clickUrl = "https://glimmerfizz.example/?from=\"$(id)\"&x=`uname` y";
    House house(s);
    auto banner = house.sdk.CreateBannerView("b", AdSize::SmartBanner, AdPosition::Bottom);
    banner->LoadAd(AdRequest::Default());
    house.h.Seconds(1.6);
    house.views.bannerClick();
    // The quote becomes %22, $ %24, the parentheses %28 and %29, the backquote %60 and the space
    // %20, while the marks that give the address its structure, such as : / ? = and &, stay as
    // they are.
    EXPECT_EQ(opened,
              (std::vector<std::string>{
                  "https://glimmerfizz.example/?from=%22%24%28id%29%22&x=%60uname%60%20y"}));
    engine::Application::SetUrlOpener(nullptr);
    g_opened = nullptr;
}

TEST(HouseAds, SettingsComeFromTheFileAndABadValueKeepsItsDefaultWithALogLine) {
    test::TempDir dir;
    {
        // The unnamed stream is closed at the end of the statement, so the text is on disk before
        // LoadSettings reads it.
        std::ofstream(dir.File("settings.cfg"))
            << "ad_fill_rate = 1.5\nad_load_min = 2\nad_load_max = 0.5\n"
               "ad_force_failure = native, interstitals\nhouse_ad_url = https://a.example/x\n"
               "interstitial_min_seconds = 0\n";
    }
    test::Harness h;
    EXPECT_EQ(HouseAdSettings::FromApplication().interstitialMinSeconds, 120.0f) << "default";
    engine::Application::LoadSettings(dir.File("settings.cfg"));
    HouseAdSettings s = HouseAdSettings::FromApplication();
    EXPECT_EQ(s.interstitialMinSeconds, 0.0f) << "the cap switched off";
    // 1.5 lies outside the accepted range, so the rate stays at its default of 1 instead of being
    // taken from the file.
    EXPECT_EQ(s.fillRate, 1.0f);
    EXPECT_TRUE(h.log().ContainsSubstring("ad_fill_rate = \"1.5\" is not a number in"));
    // The file gives 2 as the shortest and 0.5 as the longest wait; the two are swapped, not
    // replaced by defaults.
    EXPECT_EQ(s.loadMin, 0.5f) << "a reversed range is put right";
    EXPECT_EQ(s.loadMax, 2.0f);
    EXPECT_TRUE(s.Fails("native"));
    // The misspelt "interstitals" matches no kind, so interstitials go on loading; the valid
    // "native" in the same list still counts.
    EXPECT_FALSE(s.Fails("interstitial"));
    EXPECT_TRUE(h.log().ContainsSubstring("unknown kind \"interstitals\""));
    EXPECT_EQ(s.clickUrl, "https://a.example/x");
    engine::Application::ResetSettings();
}

TEST(HouseAds, AnInterstitialFillsOnlyOnceTheCapHasRunSinceTheSessionStartedAndSinceTheLastOne) {
    HouseAdSettings s;
    // A fixed latency of 0.5 s means that each one-second wait below is sure to cover a whole
    // load.
    s.loadMin = s.loadMax = 0.5f;
    s.interstitialMinSeconds = 120;
    // true keeps the 120 s cap, which House otherwise switches off.
    House house(s, true);
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdController>();
    house.h.Seconds(1);
    EXPECT_TRUE(house.h.log().ContainsSubstring("HandleInterstitialFailedToLoad event received "
                                                "with message: house ads: no fill (frequency cap"))
        << "the load at start finds the session too young";
    // A request under the cap is the controller's not-loaded path: it only asks again.
    ads->ShowAdmobInterstitial();
    EXPECT_TRUE(house.h.log().Contains(
        "Interstitial Ad is not loaded/failed to load so directly call event "));
    house.h.Seconds(1);
    EXPECT_FALSE(ads->interstitialAdMob->IsLoaded());

    // 1 + 1 + 118.5 = 120.5 s. The request below therefore starts, and its load ends, after the
    // cap has run since the session began.
    house.h.Seconds(118.5); // 120.5 s into the session
    // Nothing is loaded, so this shows no ad; it is the way the test makes the controller ask for
    // a new one.
    ads->ShowAdmobInterstitial();
    house.h.Seconds(1);
    ASSERT_TRUE(ads->interstitialAdMob->IsLoaded()) << "the cap has run";
    ads->ShowAdmobInterstitial();
    house.h.Frame();
    ASSERT_TRUE(house.views.close);
    house.views.close(); // the controller asks for the next one 1.0 s after the close
    // The request comes 1.0 s after the close and its load ends 0.5 s later, so by 2 s the refusal
    // is in.
    house.h.Seconds(2);
    EXPECT_FALSE(ads->interstitialAdMob->IsLoaded()) << "no fill so soon after the last one";
    // Counted from the last ad, the request below goes out at about 118 s and its load ends at
    // 118.5 s, both short of 120.
    house.h.Seconds(116);
    ads->ShowAdmobInterstitial();
    house.h.Seconds(1);
    EXPECT_FALSE(ads->interstitialAdMob->IsLoaded()) << "119 s after the last one: still capped";
    // 2 + 116 + 1 + 1.5 = 120.5 s after the last ad: the next request is the first one made after
    // the cap has run.
    house.h.Seconds(1.5);
    ads->ShowAdmobInterstitial();
    house.h.Seconds(1);
    EXPECT_TRUE(ads->interstitialAdMob->IsLoaded()) << "120 s after the last one";
}

TEST(HouseAds, ATapOnTheBannerOrTheRewardedCardLeavesTheAppAndTheBannerClosesOnTheReturn) {
    House house;
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdController>();
    house.h.Frame();
    ads->ShowAdmobBanner();
    house.h.Seconds(1.6);
    ASSERT_TRUE(house.views.bannerClick);
    house.views.bannerClick();
    house.h.Frame();
    // One tap gives the whole sequence: the banner opens, the app is left for the browser, and the
    // return closes the banner again.
    for (const char* line :
         {"Admob - HandleAdOpened event received", "Admob - HandleAdLeftApplication event received",
          "Admob - HandleAdClosed event received"})
        EXPECT_TRUE(house.h.log().Contains(line)) << line;
    // Were this still set, later banner requests would be turned away as already showing.
    EXPECT_FALSE(ads->isBottomBannerShowing);

    ASSERT_TRUE(ads->rewardBasedVideo->IsLoaded());
    ads->showRewardVideo(0);
    house.h.Frame();
    ASSERT_TRUE(house.views.action) << "the rewarded card has a call to action";
    // Following the call to action leaves the app but does not close the card; the close below is
    // a separate step.
    house.views.action();
    house.h.Frame();
    EXPECT_TRUE(house.h.log().Contains("HandleRewardBasedVideoLeftApplication event received"));
    house.views.close();
    house.h.Frame();
}

TEST(HouseAds, NativeAdsComeWithoutThePartsTheSettingsNameAndRefuseTheirRegistrations) {
    HouseAdSettings s;
    // A missing part is not in the ad at all, while a refused one is there but its registration
    // returns false. The test uses a different part for each so that the two outcomes can be told
    // apart.
    s.nativeMissing = "icon, cta";
    s.nativeRefused = "headline";
    House house(s);
    const engine::Sprite picture = engine::Sprite::Make(engine::Bitmap(8, 8), 2.0f);
    // The fake card has no pictures of its own. With these set, a hidden icon can only come from
    // nativeMissing, and the large image and ad-choices mark have something to show.
    house.views.card.image = house.views.card.icon = house.views.card.adChoices = picture;
    NativeAdManager* manager = nullptr;
    // The panel is built inside a scene builder, so manager is set only once the scene has loaded;
    // the frame after the load lets the components start.
    house.h.Register("Dialog", [&manager] {
        engine::GameObject::Create("Ads")->AddComponent<AdController>();
        auto* canvas = scenes::ui::MakeCanvas("Canvas", 5);
        manager = scenes::AddNativeAdManager(canvas, canvas, {0.5f, 1}, {0, -96}, {440, 140});
    });
    house.h.Load("Dialog");
    house.h.Frame();
    manager->CreateNativeAd();
    house.h.Seconds(1.6);
    auto* panel = manager->nativeAdObject->GetComponent<NativeAdUICanvas>();
    ASSERT_TRUE(house.h.log().Contains("admob - unified native ad loaded"));
    // A part without a component counts as not shown, so the check does not depend on whether the
    // panel left it out or switched it off.
    auto shown = [](engine::Component* c) { return c && c->gameObject().activeSelf(); };
    EXPECT_TRUE(shown(panel->largeImage));
    EXPECT_FALSE(shown(panel->iconImage));
    EXPECT_FALSE(shown(panel->callToAction));
    // Refusing the registration does not hide the headline; it is only logged, as checked below.
    EXPECT_TRUE(shown(panel->headlineText));
    EXPECT_TRUE(shown(panel->bodyText));
    EXPECT_TRUE(shown(panel->adChoiceLogo));
    EXPECT_TRUE(house.h.log().Contains("register failed headline game object "));
    EXPECT_FALSE(house.h.log().Contains("register failed body text game object "));
    // The icon is absent from the ad, so no registration is tried and there is no failure to log.
    EXPECT_FALSE(house.h.log().Contains("register failed icon game object "));

    // A misspelt part in the settings is named in the log.
    test::TempDir dir;
    std::ofstream(dir.File("settings.cfg")) << "ad_native_missing = icon, headlines\n";
    engine::Application::LoadSettings(dir.File("settings.cfg"));
    HouseAdSettings read = HouseAdSettings::FromApplication();
    // The unknown name beside it is logged and skipped; the valid part in the same list still
    // takes effect.
    EXPECT_TRUE(read.NativeLacks("icon"));
    EXPECT_TRUE(house.h.log().ContainsSubstring("unknown part \"headlines\""));
    engine::Application::ResetSettings();
}
