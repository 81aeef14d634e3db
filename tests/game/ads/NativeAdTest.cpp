// Native ad panels: made and destroyed with their dialog, filled on the first frame after the
// ad arrives, missing parts hidden, fitted to the screen, and the world-space kind.

#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/ads/AdController.hpp"
#include "game/ads/NativeAdController.hpp"
#include "game/ads/NativeAdManager.hpp"
#include "game/ads/NativeAdMultiResolution.hpp"
#include "game/ads/NativeAdUICanvas.hpp"
#include "game/flow/Timer.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/scenes/NativeAdPanel.hpp"
#include "game/scenes/UiKit.hpp"
#include "support/Harness.hpp"
#include "support/NavHarness.hpp"
#include "support/PlayHarness.hpp"
#include "support/ScriptedAdSdk.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace game;

namespace {

// The tests only ask whether a sprite is there, as bool(ad->icon) does in the hidden-parts test;
// its pixels are never compared.
engine::Sprite Picture() {
    return engine::Sprite::Make(engine::Bitmap(8, 8), 2.0f);
}

// An ad with every part present, so a test gets its case by taking parts away. The shared pointer
// lets the test keep its own hold on the ad after delivery and read registered and destroyed even
// when the panel is gone.
std::shared_ptr<test::ScriptedNativeAd> FullAd() {
    auto ad = std::make_shared<test::ScriptedNativeAd>();
    ad->images = {Picture()};
    ad->icon = Picture();
    ad->adChoices = Picture();
    ad->headline = "Classic mode";
    ad->body = "Endless stages";
    ad->callToAction = "Play now";
    return ad;
}

// A dialog scene with a native ad manager, as the pause panel and the map popup have.
struct Dialog {
    // The scene builder is registered first, then loaded, and one frame runs before a test touches
    // the dialog. The builder captures this and sets manager, so manager stays null until the
    // scene has been built.
    explicit Dialog(const std::string& scene = "Dialog") {
        h.Register(scene, [this] {
            engine::GameObject::Create("Ads")->AddComponent<AdController>();
            auto* canvas = scenes::ui::MakeCanvas("Canvas", 5);
            // The first test expects this position, {0, -96}, and this size, {440, 140}, on the
            // panel itself, so change them together.
            manager = scenes::AddNativeAdManager(canvas, canvas, {0.5f, 1}, {0, -96}, {440, 140});
        });
        h.Load(scene);
        h.Frame();
    }
    // Looked up afresh on each call, because the manager's object changes when a panel is
    // replaced. Gives null once no panel is left, so a test that expects none should check
    // nativeAdObject instead of using the result.
    NativeAdUICanvas* Panel() const {
        engine::GameObject* p = manager->nativeAdObject.get();
        return p ? p->GetComponent<NativeAdUICanvas>() : nullptr;
    }
    // A null component counts as not shown. Only the object's own active flag is read, so a hidden
    // parent would not make this false.
    static bool Shown(engine::Component* c) { return c && c->gameObject().activeSelf(); }

    // Declared before the harness, so it is built first and destroyed last: the scene can still
    // reach the SDK while it is torn down.
    test::ScriptedAdSdk sdk;
    test::Harness h;
    NativeAdManager* manager = nullptr;
};

} // namespace

TEST(NativeAd, APanelTakesThePlaceholdersPlaceAndFillsOnTheFrameAfterItsAdArrives) {
    Dialog d;
    d.manager->CreateNativeAd();
    d.h.Frame();
    NativeAdUICanvas* panel = d.Panel();
    ASSERT_NE(panel, nullptr);
    auto* rect = panel->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->sizeDelta, (engine::Vec2{440, 140}));
    EXPECT_EQ(rect->anchoredPosition(), (engine::Vec2{0, -96}));
    ASSERT_NE(d.sdk.loader(), nullptr) << "the panel asks for its ad at once";
    EXPECT_EQ(d.sdk.loader()->loads, 1);
    EXPECT_FALSE(Dialog::Shown(panel->headlineText)) << "nothing shows before the ad";

    auto ad = FullAd();
    d.sdk.DeliverNative(ad);
    d.h.Frame();
    EXPECT_TRUE(d.h.log().Contains("admob - Unified Native ad loaded."));
    // This is the line a panel logs when it fills; the tests for panels closed early look for its
    // absence.
    EXPECT_TRUE(d.h.log().Contains("admob - unified native ad loaded"));
    EXPECT_TRUE(Dialog::Shown(panel->largeImage));
    EXPECT_TRUE(Dialog::Shown(panel->iconImage));
    EXPECT_EQ(panel->headlineText->text, "Classic mode");
    EXPECT_EQ(panel->bodyText->text, "Endless stages");
    EXPECT_TRUE(Dialog::Shown(panel->adChoiceLogo));
    EXPECT_TRUE(Dialog::Shown(panel->callToAction));
    // Compared as a whole list, so both the set of registered parts and their order matter.
    EXPECT_EQ(ad->registered,
              (std::vector<std::string>{"image", "icon", "headline", "body", "adchoices", "cta"}));

    // A second panel replaces the first.
    engine::Ref<engine::GameObject> first = d.manager->nativeAdObject;
    d.manager->CreateNativeAd();
    d.h.Frame();
    // A Ref turns false when its object is destroyed, so this shows the old panel is really gone
    // and not merely that the manager now points at another one.
    EXPECT_FALSE(first);
    d.manager->DestroyingNativeAd();
    d.h.Frame();
    EXPECT_FALSE(d.manager->nativeAdObject);
    // The ad was delivered to the first panel; the second one never received any.
    EXPECT_TRUE(ad->destroyed) << "the ad dies with its panel";
}

TEST(NativeAd, PartsAnAdLacksAreHidden) {
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas below can't capture; each one edits the full ad
        // in place before it is delivered.
        void (*strip)(test::ScriptedNativeAd&);
        std::vector<std::string> registered;
    } cases[] = {
        {"no icon, no call to action",
         [](test::ScriptedNativeAd& a) {
             a.icon = {};
             a.callToAction = "";
         },
         {"image", "headline", "body", "adchoices"}},
        {"no images",
         [](test::ScriptedNativeAd& a) { a.images.clear(); },
         {"icon", "headline", "body", "adchoices", "cta"}},
        {"no texts, no ad-choices logo",
         [](test::ScriptedNativeAd& a) {
             a.headline = a.body = "";
             a.adChoices = {};
         },
         {"image", "icon", "cta"}},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so the log, the loader and the panel carry nothing over from
        // the case before.
        Dialog d;
        d.manager->CreateNativeAd();
        d.h.Frame();
        auto ad = FullAd();
        c.strip(*ad);
        d.sdk.DeliverNative(ad);
        d.h.Frame();
        NativeAdUICanvas* p = d.Panel();
        // The remaining checks derive their expectation from the stripped ad. In the first case
        // icon is empty, so iconImage must be hidden and "icon" must be missing from the list,
        // while the headline still shows and is registered.
        EXPECT_EQ(ad->registered, c.registered) << c.name;
        EXPECT_EQ(Dialog::Shown(p->largeImage), !ad->images.empty()) << c.name;
        EXPECT_EQ(Dialog::Shown(p->iconImage), bool(ad->icon)) << c.name;
        EXPECT_EQ(Dialog::Shown(p->headlineText), !ad->headline.empty()) << c.name;
        EXPECT_EQ(Dialog::Shown(p->bodyText), !ad->body.empty()) << c.name;
        EXPECT_EQ(Dialog::Shown(p->adChoiceLogo), bool(ad->adChoices)) << c.name;
        EXPECT_EQ(Dialog::Shown(p->callToAction), !ad->callToAction.empty()) << c.name;
    }
}

TEST(NativeAd, RefusedRegistrationsAreLoggedAndTheAdStillShows) {
    Dialog d;
    d.manager->CreateNativeAd();
    d.h.Frame();
    auto ad = FullAd();
    // The ad now refuses each registration. The loop below looks for a log line for five parts;
    // the large image is not among them.
    ad->acceptRegistrations = false;
    d.sdk.DeliverNative(ad);
    d.h.Frame();
    for (const char* line :
         {"register failed icon game object ", "register failed headline game object ",
          "register failed body text game object ", "register failed ad choice game object ",
          "register failed call to action game object "})
        EXPECT_TRUE(d.h.log().Contains(line)) << line;
    EXPECT_TRUE(Dialog::Shown(d.Panel()->callToAction));
}

TEST(NativeAd, APanelClosedBeforeItsAdArrivesNeverFills) {
    Dialog d;
    d.manager->CreateNativeAd();
    d.h.Frame();
    ASSERT_NE(d.sdk.loader(), nullptr);
    d.manager->DestroyingNativeAd();
    d.h.Frame();
    EXPECT_EQ(d.sdk.loader(), nullptr) << "its loader went with it";
    // Cleared so that the check covers only the frame after the panel went.
    d.h.log().Clear();
    d.h.Frame();
    EXPECT_FALSE(d.h.log().Contains("admob - unified native ad loaded"));
}

TEST(NativeAd, AFailedLoadIsOnlyLoggedAndWithAdsOffNoPanelIsMade) {
    Dialog d;
    d.manager->CreateNativeAd();
    d.h.Frame();
    // Taken while the panel lives, since the loader goes with its panel. The failure is raised
    // through the SDK, and the log is read after the next frame.
    test::ScriptedLoader* loader = d.sdk.loader();
    test::ScriptedAdSdk::Raise([loader] { loader->OnAdFailedToLoad("no fill"); });
    d.h.Frame();
    EXPECT_TRUE(d.h.log().Contains("admob - Native ad failed to load: no fill"));
    EXPECT_FALSE(Dialog::Shown(d.Panel()->headlineText));

    AdController::controller->admobOn = false;
    // The panel from the first half is removed first; otherwise it could still be there at the end
    // and hide whether CreateNativeAd made one.
    d.manager->DestroyingNativeAd();
    d.manager->CreateNativeAd();
    d.h.Frame();
    EXPECT_FALSE(d.manager->nativeAdObject);
}

TEST(NativeAd, ThePanelWidensToTheScreenAndTheMapTakes0_05OffBothFactors) {
    // The narrow factor comes from the aspect ratios: 480/800 is 0.6 and 1080/1920 is 0.5625, and
    // 0.5625/0.6 gives 0.9375 for x while y stays 1. The map then subtracts 0.05 from each, giving
    // 0.8875 and 0.95.
    const struct {
        const char* scene;
        int w, h;
        float x, y;
    } cases[] = {
        {"PlayScene", 480, 800, 1.0f, 1.0f},
        {"PlayScene", 1080, 1920, 0.9375f, 1.0f},
        {"MapScene", 1080, 1920, 0.8875f, 0.95f},
        {"MapScene", 480, 800, 0.95f, 0.95f},
        // Wider than drawn: one factor for both axes, so nothing on the panel is stretched.
        {"PlayScene", 1280, 720, 1.0f, 1.0f},
        {"PlayScene", 1100, 600, 1.0f, 1.0f},
        {"MapScene", 1920, 1080, 0.95f, 0.95f},
    };
    for (const auto& c : cases) {
        // The same dialog is built under either name, so the scene's name alone decides whether
        // the map's reduction applies.
        Dialog d(c.scene);
        // Set before the panel is made, so that the panel is fitted to this size and not to the
        // harness's own.
        d.h.engine().SetScreen(c.w, c.h);
        d.manager->CreateNativeAd();
        d.h.Frame();
        engine::Vec3 s = d.manager->nativeAdObject->transform().localScale;
        std::string what =
            std::string(c.scene) + " " + std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_NEAR(s.x, c.x, 1e-5) << what;
        EXPECT_NEAR(s.y, c.y, 1e-5) << what;
        // Checked both ways: the line must appear for MapScene and must be absent for PlayScene.
        EXPECT_EQ(d.h.log().Contains("its a map scene"), std::string(c.scene) == "MapScene")
            << what;
    }
}

TEST(NativeAd, ThePausePanelAndTheResultScreensCarryAPanel) {
    // No ad is ever delivered here; the test follows only whether the manager holds a panel as the
    // game pauses, resumes and is won.
    test::ScriptedAdSdk sdk;
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    Timer* timer = Timer::timer;
    timer->Pause();
    h.Frame();
    EXPECT_TRUE(timer->nativeManager->nativeAdObject) << "pause";
    timer->Resume();
    h.Frame();
    EXPECT_FALSE(timer->nativeManager->nativeAdObject) << "resume removes it";
    timer->Win();
    h.Seconds(3.1);
    EXPECT_TRUE(timer->nativeManager->nativeAdObject) << "the win banner brings one";
}

TEST(NativeAd, TheWorldSpacePanelShowsImageIconAndAdTag) {
    test::ScriptedAdSdk sdk;
    test::Harness h;
    engine::GameObject::Create("Ads")->AddComponent<AdController>();
    auto* panel = engine::GameObject::Create("WorldPanel");
    // The order of creation matters: Icon becomes child 0, Image child 1 and Tag child 2, and the
    // controller takes its large image from child 1.
    auto* icon = engine::GameObject::Create("Icon", panel);
    auto* image = engine::GameObject::Create("Image", panel);
    auto* tag = engine::GameObject::Create("Tag", panel);
    auto* ctl = panel->AddComponent<NativeAdController>();
    image->AddComponent<engine::SpriteRenderer>();
    // The icon, tag and panel are wired by hand before the first frame, while LargeImage is left
    // unset so the controller has to find it.
    ctl->IconImage = icon->AddComponent<engine::SpriteRenderer>();
    ctl->AdTagImage = tag->AddComponent<engine::SpriteRenderer>();
    ctl->panel = panel;
    h.Frame();
    ASSERT_EQ(ctl->LargeImage.get(), image->GetComponent<engine::SpriteRenderer>())
        << "the image is the panel's child 1";
    ctl->RequestNativeAd();
    // Asking for the ad does not load the parts; the flag turns true only after the delivery and a
    // frame.
    EXPECT_FALSE(ctl->componentLoaded);
    auto ad = FullAd();
    ad->adChoices = {};
    sdk.DeliverNative(ad);
    h.Frame();
    EXPECT_TRUE(ctl->componentLoaded);
    EXPECT_TRUE(h.log().Contains("admob - unified native ad loaded WorldPanel"));
    EXPECT_TRUE(h.log().Contains("native ad - registered a icon game object "));
    EXPECT_TRUE(image->activeSelf());
    EXPECT_FALSE(tag->activeSelf()) << "no ad-choices logo";
    ctl->HideNativeAd();
    // Hiding switches the panel off and destroys the ad at once, with no frame between; the object
    // itself follows later.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(ad->destroyed);
    engine::Ref<engine::GameObject> ref = panel;
    // Just past the 0.1 s delay, so the object must be gone by now.
    h.Seconds(0.12);
    EXPECT_FALSE(ref) << "destroyed 0.1 s later";
}

TEST(NativeAd, TheMapPopupCarriesAPanelThatGoesWithIt) {
    test::ScriptedAdSdk sdk;
    test::NavHarness h;
    h.OpenMapReady();
    CameraMovement* cam = CameraMovement::mcamera;
    ASSERT_TRUE(cam->isPopup) << "the first visit opens level 1's popup";
    engine::Ref<engine::GameObject> panel = cam->nativeAdManager->nativeAdObject;
    ASSERT_TRUE(panel);
    EXPECT_TRUE(h.log().Contains("its a map scene"));
    // Both factors are 1 before the map takes its 0.05 off, hence 0.95 on each axis.
    EXPECT_NEAR(panel->transform().localScale.x, 0.95f, 1e-5);
    EXPECT_NEAR(panel->transform().localScale.y, 0.95f, 1e-5);
    EXPECT_TRUE(h.log().Contains("OnComplete Popup Show Ad"));

    // Closed before its ad arrives: the panel goes and nothing fills later.
    cam->UnfreezeMap();
    h.Frame();
    EXPECT_FALSE(panel);
    sdk.DeliverNative(FullAd());
    // Cleared after the delivery, so the check covers the two frames in which a late fill would
    // run.
    h.log().Clear();
    h.Frames(2);
    EXPECT_FALSE(h.log().Contains("admob - unified native ad loaded"));
}
