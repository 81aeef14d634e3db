// Moves between screens: the splash bar, the home screen with its quit dialog, and the
// navigation controller's scene changes.

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "engine/World.hpp"
#include "game/ads/AdController.hpp"
#include "game/flow/Timer.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/map/DataLoader.hpp"
#include "game/navigation/ButtonActionController.hpp"
#include "game/navigation/Home.hpp"
#include "game/navigation/LoadWaiting.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/scenes/SplashScene.hpp"
#include "game/scenes/home/HomeParts.hpp"
#include "support/NavHarness.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;
using engine::PlayerPrefs;

// The bar takes 120 steps, and the first is made before the first counted frame: after n frames it
// shows (n + 1) / 120. That is 61 / 120 after 60 frames and full after 119. Frame 120 then opens
// home, so the full bar is seen for one frame.
TEST(Splash, TheBarFillsOneStepAFrameThenHomeOpens) {
    test::NavHarness h;
    h.Load(scenes::SPLASH_SCENE);
    engine::Ref<engine::Image> bar =
        engine::GameObject::Find("LoadWaiting")->GetComponent<LoadWaiting>()->loadbar;
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    h.Frames(60);
    EXPECT_NEAR(bar->fillAmount(), 61.0f / 120.0f, 1e-4f);
    h.Frames(59);
    EXPECT_EQ(bar->fillAmount(), 1.0f) << "exactly full";
    EXPECT_EQ(test::NavHarness::Scene(), scenes::SPLASH_SCENE);
    h.Frame();
    EXPECT_EQ(test::NavHarness::Scene(), "HomeScene");
}

// With work to wait for, the bar shows the smaller of its count and the work done, and home
// opens on the frame after the bar was full on screen, never before the work is done.
TEST(Splash, TheBarNeverRunsAheadOfTheWorkAndHomeWaitsForIt) {
    // At frame 60 the bar's own count is 61 / 120. Work that ends at call 200 is only 61 / 200
    // done by then, so the bar shows that smaller share. Work that ends at call 30 is already at
    // 1, so the count decides and home still takes 120 frames.
    const struct {
        const char* name;
        int workFrames; // the work is done on the routine's call of this number; 0 never
        float work;     // a constant share done, when workFrames is 0
        int homeAfter;  // frames until home shows; 0 never within 400
        int probe;      // a frame to read the bar at, and what it shows then
        float barAtProbe;
    } cases[] = {
        {"done from the start", 1, 0, 120, 60, 61.0f / 120.0f},
        {"done at call 200", 200, 0, 200, 60, 61.0f / 200.0f},
        {"done quicker than the bar", 30, 0, 120, 60, 61.0f / 120.0f},
        {"stuck halfway", 0, 0.5f, 0, 300, 0.5f},
    };
    for (const auto& c : cases) {
        test::NavHarness h;
        h.Load(scenes::SPLASH_SCENE);
        auto* waiting = engine::GameObject::Find("LoadWaiting")->GetComponent<LoadWaiting>();
        int calls = 0;
        // Has to be set before the first frame, so that every call from then on is counted. The
        // result is a share from 0 to 1, and min keeps it at 1 once the work is done.
        waiting->workDone = [&calls, c] {
            ++calls;
            if (c.workFrames == 0) return c.work;
            return std::min(1.0f, float(calls) / float(c.workFrames));
        };
        engine::Ref<engine::Image> bar = waiting->loadbar;
        int frames = 0;
        // The limit of 400 frames ends the loop for the case that never finishes. In the others
        // the loop stops on the frame where home replaces the splash scene, so frames is then the
        // number to compare with homeAfter.
        while (frames < 400 && test::NavHarness::Scene() == scenes::SPLASH_SCENE) {
            h.Frame();
            ++frames;
            // The bar belongs to the splash scene and is gone once home has opened, so the
            // reference is tested before it is read.
            if (frames == c.probe && bar) {
                EXPECT_NEAR(bar->fillAmount(), c.barAtProbe, 1e-4f) << c.name;
            }
            // A homeAfter of 0 means that home never comes, so there is no last splash frame to
            // look at.
            if (c.homeAfter && frames == c.homeAfter - 1) {
                ASSERT_TRUE(bar) << c.name;
                EXPECT_EQ(bar->fillAmount(), 1.0f) << c.name << ": full the frame before home";
            }
        }
        if (c.homeAfter) {
            EXPECT_EQ(frames, c.homeAfter) << c.name;
            EXPECT_EQ(test::NavHarness::Scene(), "HomeScene") << c.name;
        } else {
            EXPECT_EQ(test::NavHarness::Scene(), scenes::SPLASH_SCENE) << c.name;
        }
    }
}

TEST(Home, TheMenuSlidesInAndTheDialogTakesItsTexts) {
    test::NavHarness h;
    h.Load("HomeScene");
    engine::GameObject* menu = engine::GameObject::Find("MenuPanel");
    EXPECT_FLOAT_EQ(menu->transform().localPosition.x, scenes::home::MENU_START_X);
    // Midway the menu only has to be somewhere between its start and its place, which leaves the
    // curve of the slide open. After 1.55 s in all it must stand at exactly 0.
    h.Seconds(0.75);
    float half = menu->transform().localPosition.x;
    EXPECT_GT(half, scenes::home::MENU_START_X);
    EXPECT_LT(half, 0.0f);
    h.Seconds(0.8);
    EXPECT_FLOAT_EQ(menu->transform().localPosition.x, 0.0f);
    Home* home = engine::GameObject::Find("Home")->GetComponent<Home>();
    EXPECT_EQ(home->DialogTitle, "Glimmerfizz");
    EXPECT_EQ(home->Titletext->text, "Glimmerfizz");
    EXPECT_EQ(home->MessageText->text, "Are you sure, you want to quit?");
}

TEST(Home, BackKeyAsksBeforeQuitting) {
    test::NavHarness h;
    h.Load("HomeScene");
    // Waits until the menu has finished its slide, as the other home tests do before they use the
    // screen.
    h.Seconds(1.6);
    Home* home = engine::GameObject::Find("Home")->GetComponent<Home>();
    EXPECT_FALSE(home->PopupAlert->activeSelf());
    h.BackKey();
    h.Frame();
    EXPECT_TRUE(home->PopupAlert->activeSelf());
    h.BackKey();
    h.Frame();
    EXPECT_TRUE(home->PopupAlert->activeSelf()) << "the back key does nothing over the dialog";
    h.ClickUi("ClosePopup");
    EXPECT_FALSE(home->PopupAlert->activeSelf());
    EXPECT_FALSE(engine::Application::QuitRequested());
    // The cancelled dialog must open a second time, and only its "ExitOK" asks the application to
    // quit.
    h.BackKey();
    h.Frame();
    h.ClickUi("ExitOK");
    EXPECT_FALSE(home->PopupAlert->activeSelf());
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST(Home, TheQuitDialogKeepsTheTabRingAndTheBackKey) {
    test::NavHarness h;
    h.Load("HomeScene");
    h.Seconds(1.6);
    Home* home = engine::GameObject::Find("Home")->GetComponent<Home>();
    h.BackKey();
    h.Frame();
    ASSERT_TRUE(home->PopupAlert->activeSelf());
    // Without this check, a dialog that has no BackKeyTarget would pass the next comparison with
    // null on both sides.
    ASSERT_NE(engine::UiSystem::BackKeyInFront(), nullptr);
    EXPECT_EQ(engine::UiSystem::BackKeyInFront(),
              home->PopupAlert->GetComponent<engine::BackKeyTarget>())
        << "the dialog in front is the one the back key and the keys belong to";
    std::vector<std::string> names;
    for (engine::Button* b : engine::UiSystem::FocusableButtons())
        names.push_back(b->gameObject().name);
    // The comparison covers order as well as content: the Tab key goes to "ExitOK" first, and none
    // of the menu's buttons behind the dialog may be in the list.
    EXPECT_EQ(names, (std::vector<std::string>{"ExitOK", "ClosePopup"}));
}

TEST(Home, ButtonsLeadWhereTheySay) {
    // Each of these clicks leaves the home screen, so every case gets a harness of its own. The
    // buttons tested after the loop stay on the screen and can share one.
    const struct {
        const char* button;
        const char* scene;
    } cases[] = {{"LevelButton", "MapScene"}, {"ClassicButton", "PlayScene"}};
    for (const auto& c : cases) {
        test::NavHarness h;
        h.UseAssetsFolder();
        h.Load("HomeScene");
        h.Seconds(1.6);
        h.ClickUi(c.button);
        EXPECT_EQ(test::NavHarness::Scene(), c.scene) << c.button;
    }
    test::NavHarness h;
    h.UseAssetsFolder();
    h.Load("HomeScene");
    h.Seconds(1.6);
    h.ClickUi("PrivacyButton");
    // The privacy page shipped with the game, from the assets folder.
    EXPECT_TRUE(
        h.log().Contains("Open URL: " + engine::Application::FileUrl(std::string(GF_SOURCE_DIR) +
                                                                     "/assets/privacy.html")));
    h.ClickUi("MusicButton");
    h.ClickUi("SoundButton");
    // Neither setting is stored at first, which reads as 0, so the first click turns each one on.
    // The second click on the sound button shows that it goes back to 0.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::MUSIC, 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::SOUND, 0), 1);
    h.ClickUi("SoundButton");
    EXPECT_EQ(PlayerPrefs::GetInt(keys::SOUND, 0), 0);
}

TEST(Home, TheClassicButtonStartsClassicStageOne) {
    test::NavHarness h;
    h.UseAssetsFolder();
    // A campaign level was the last one played: the button must set both itself.
    PLayerInfo::Play(1, Player{7, "7", false, 2, 5000, 0});
    h.Load("HomeScene");
    h.Seconds(1.6);
    h.ClickUi("ClassicButton");
    h.Frame();
    ASSERT_EQ(test::NavHarness::Scene(), "PlayScene");
    EXPECT_EQ(PLayerInfo::MODE, 0) << "classic mode";
    // The record is read through this pointer on the next line, so a null one has to stop the test
    // here.
    ASSERT_NE(PLayerInfo::MapPlayer, nullptr);
    EXPECT_EQ(PLayerInfo::MapPlayer->Level, 1) << "stage 1";
}

TEST(Navigation, HomeOnThePlayScreenGoesHomeInClassicAndToTheMapInTheCampaign) {
    enum class Panel { Pause, Win, Lose };
    const struct {
        const char* what;
        int mode;
        Panel panel;
        const char* scene;
    } cases[] = {
        {"classic pause", 0, Panel::Pause, "HomeScene"},
        {"classic result", 0, Panel::Lose, "HomeScene"},
        {"campaign pause", 1, Panel::Pause, "MapScene"},
        {"campaign win", 1, Panel::Win, "MapScene"},
        {"campaign loss", 1, Panel::Lose, "MapScene"},
    };
    for (const auto& c : cases) {
        test::NavHarness h;
        h.UseAssetsFolder();
        // Mode and record are set before the scene loads, as the play screen starts from them. The
        // mode alone decides where "Home" leads; the panel it is clicked on makes no difference.
        PLayerInfo::Play(uint8_t(c.mode), Player{c.mode == 1 ? 7 : 1, "7", false, 0, 0, 0});
        h.Load("PlayScene");
        h.Seconds(2);
        ASSERT_EQ(test::NavHarness::Scene(), "PlayScene") << c.what;
        game::Timer* timer = game::Timer::timer;
        engine::Ref<engine::GameObject> panel;
        switch (c.panel) {
        // The panel is read from the timer only after the call that brings it up. Keeping it in a
        // variable lets one wait and one click serve all three panels.
        case Panel::Pause:
            timer->Pause();
            panel = timer->PauseUI;
            break;
        case Panel::Win:
            timer->Win();
            panel = timer->WinUI;
            break;
        case Panel::Lose:
            timer->Lost();
            panel = timer->LoseUI;
            break;
        }
        // A panel may take a while to come up after the call, so the frames run until it is
        // active, for at most 8 s. The panel itself is tested first because the reference can be
        // empty.
        ASSERT_TRUE(h.RunUntil([&] { return panel && panel->activeInHierarchy(); }, 8.0)) << c.what;
        h.Seconds(0.5);
        h.ClickUi("Home");
        h.Frames(3);
        EXPECT_EQ(test::NavHarness::Scene(), c.scene) << c.what;
    }
}

TEST(Navigation, ClassicSceneStartsAFreshClassicRecord) {
    test::NavHarness h;
    h.UseAssetsFolder();
    PlayerPrefs::SetInt(keys::CLASSIC_HISCORE, 43210);
    // A paused game leaves the time scale at 0. ClassicScene has to set it back to 1, or the new
    // game would start with its time standing still.
    engine::Time::timeScale = 0;
    ButtonActionController::ClassicScene(1);
    EXPECT_EQ(PLayerInfo::MODE, 0);
    EXPECT_EQ(PLayerInfo::MapPlayer->Level, 1);
    // The fresh record takes its best score from the stored classic one, so a new game does not
    // lose it.
    EXPECT_EQ(PLayerInfo::MapPlayer->HightScore, 43210);
    EXPECT_EQ(PLayerInfo::MapPlayer->Background, 0);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // The mode and the record change during the call itself, while the new scene is there only
    // after a frame.
    h.Frame();
    EXPECT_EQ(test::NavHarness::Scene(), "PlayScene");
}

TEST(Navigation, SelectMapAndTheMarkerIndex) {
    // Only mode 1 leads to the map. 0 and also a value that is no known mode, such as 2, lead
    // home.
    const struct {
        int mode;
        const char* scene;
    } cases[] = {{1, "MapScene"}, {0, "HomeScene"}, {2, "HomeScene"}};
    for (const auto& c : cases) {
        test::NavHarness h;
        // The index is static and outlives a scene, so an old 7 could start a marker move on the
        // next map visit. SelectMap must reset it to -1, which means no move.
        CameraMovement::StarPointMoveIndex = 7;
        ButtonActionController::SelectMap(c.mode);
        EXPECT_EQ(CameraMovement::StarPointMoveIndex, -1) << c.mode;
        h.Frame();
        EXPECT_EQ(test::NavHarness::Scene(), c.scene) << c.mode;
    }
}

namespace {

// Calls fn during its first Update, as a button's click arrives during a frame.
class CallOnce : public engine::Component {
public:
    std::function<void()> fn;
    void Update() override {
        // The function is moved out before the call, so later updates find nothing to run. A
        // moved-from std::function has an unspecified state, which is why fn is cleared explicitly
        // afterwards.
        if (auto f = std::move(fn)) f();
        fn = nullptr;
    }
};

} // namespace

TEST(Navigation, ArcadeSceneLoadsOnALaterFrameWithAnInterstitial) {
    test::NavHarness h;
    h.UseAssetsFolder();
    h.Load("HomeScene");
    h.Frame();
    AdController* ads = AdController::controller;
    ASSERT_TRUE(ads) << "every screen brings the ad controller";
    // Without an ad library nothing is loaded: each request says so and starts a load.
    const char* asked = "Interstitial Ad is not loaded/failed to load so directly call event ";
    // The screen may have asked for an ad while it loaded, so only the increase from this count is
    // checked.
    size_t before = h.log().Count(asked);
    // Creates the default records first, so that entry 0 exists when its address is taken. The
    // address matters: MapPlayer must later be this very record.
    DataLoader::FirstRun();
    Player* record = &DataLoader::LoadProgress()[0];
    // The call is made from inside an Update, so its zero-second wait runs out only in the
    // following frame. That is what separates the two scene checks below.
    engine::GameObject::Create("Asker")->AddComponent<CallOnce>()->fn = [record] {
        ButtonActionController::ArcadeScene(record);
    };
    h.Frame();
    EXPECT_EQ(PLayerInfo::MODE, 1);
    EXPECT_EQ(PLayerInfo::MapPlayer, record);
    EXPECT_EQ(h.log().Count(asked), before + 1);
    EXPECT_EQ(test::NavHarness::Scene(), "HomeScene") << "the load waits a zero-second wait";
    h.Frame();
    EXPECT_EQ(test::NavHarness::Scene(), "PlayScene");
    // With admobOn off the same call must not ask for an ad, so the count stays at the one request
    // made above.
    ads->admobOn = false;
    ButtonActionController::ArcadeScene(record);
    EXPECT_EQ(h.log().Count(asked), before + 1) << "ads switched off";
}

TEST(Navigation, ThePersistentControllersSurviveAndCopiesGo) {
    test::NavHarness h;
    h.Load("HomeScene");
    h.Frame();
    // The Ref follows the object's life, so it tells after the scene change whether the first
    // controller is still there. Comparing it with Click then shows that no newer one has taken
    // its place.
    engine::Ref<ButtonActionController> first = ButtonActionController::Click;
    ASSERT_TRUE(first);
    ButtonActionController::SelectMap(1);
    h.Frames(2);
    EXPECT_EQ(test::NavHarness::Scene(), "MapScene");
    EXPECT_TRUE(first);
    EXPECT_EQ(ButtonActionController::Click, first.get());
    // Each screen brings its own controller, so the map's copy has to remove itself. Counting by
    // name finds a copy that Click does not point to.
    int copies = 0;
    for (auto& obj : engine::World::Current()->Objects())
        copies += obj->name == "ButtonActionController" ? 1 : 0;
    EXPECT_EQ(copies, 1);
}

TEST(Navigation, TheTogglesFlipTheirSettingAndTheSoundFaceFollows) {
    test::NavHarness h;
    h.Load("HomeScene");
    h.Frame();
    ButtonActionController* click = ButtonActionController::Click;
    // Four separate sprites give four different ids, so the checks can tell which face was chosen.
    for (int i = 0; i < 4; ++i)
        click->ButtonSprite[size_t(i)] = engine::Sprite::Make(engine::Bitmap(4, 4));
    auto* image = engine::GameObject::Create("Toggle")->AddComponent<engine::Image>();
    // Only a stored 1 counts as on and turns to 0. Everything else turns to 1, also an odd value
    // like 7. Face 3 goes with sound on, face 2 with sound off.
    const struct {
        int before, after;
        size_t face;
    } cases[] = {{0, 1, 3}, {1, 0, 2}, {7, 1, 3}};
    for (const auto& c : cases) {
        PlayerPrefs::SetInt(keys::SOUND, c.before);
        ButtonActionController::BSound(image);
        EXPECT_EQ(PlayerPrefs::GetInt(keys::SOUND, -1), c.after) << c.before;
        EXPECT_EQ(image->sprite.id, click->ButtonSprite[c.face].id) << c.before;
        // Music starts from the same value as sound did, but the face checked afterwards is the
        // one that BSound has just set on the shared image.
        PlayerPrefs::SetInt(keys::MUSIC, c.before);
        ButtonActionController::BMusic(image);
        EXPECT_EQ(PlayerPrefs::GetInt(keys::MUSIC, -1), c.after) << c.before;
        EXPECT_EQ(image->sprite.id, click->ButtonSprite[c.face].id) << "music leaves the face";
    }
}

TEST(Navigation, TallScreensGetTheTallAspectOnEveryScreen) {
    // 1080 x 2160 is exactly twice as high as wide and counts as tall. 1080 x 2150 falls just
    // short of that, at about 1.99, and keeps its real aspect, so the pair pins the limit closely.
    const struct {
        int width, height;
        bool tall;
    } screens[] = {{1080, 2160, true}, {1080, 2150, false}, {480, 800, false}};
    for (const char* scene : {scenes::SPLASH_SCENE, "HomeScene", "MapScene"}) {
        for (const auto& s : screens) {
            test::NavHarness h;
            // The size has to be set before the scene loads, since the camera's aspect is read
            // straight after loading with no frame in between.
            h.engine().SetScreen(s.width, s.height);
            h.Load(scene);
            float aspect = engine::Camera::main->aspect();
            if (s.tall)
                EXPECT_FLOAT_EQ(aspect, PLayerInfo::TALL_ASPECT) << scene << " " << s.height;
            else
                EXPECT_FLOAT_EQ(aspect, float(s.width) / float(s.height))
                    << scene << " " << s.height;
        }
    }
    test::NavHarness h;
    h.engine().SetScreen(1080, 2160);
    h.Load(scenes::SPLASH_SCENE);
    EXPECT_TRUE(h.log().ContainsSubstring("aspect ration before "));
}
