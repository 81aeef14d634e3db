// The sprite bank's groups: every screen has all its pictures from its own groups, a screen
// left behind takes its pictures' bitmaps and textures with it, pictures kept on disk are
// read back rather than drawn, and a start on the splash draws the rest after its first frame.

#include "game/art/SpriteBank.hpp"
#include "backend/headless/OffscreenTarget.hpp"
#include "engine/PictureCache.hpp"
#include "engine/Renderer.hpp"
#include "engine/UI.hpp"
#include "engine/World.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/navigation/ButtonActionController.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/scenes/SplashScene.hpp"
#include "support/Harness.hpp"
#include "support/NavHarness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using art::SpriteBank;

// Images and sprite renderers with no picture (plain colour boxes, or a picture gone missing).
int Unpictured() {
    int count = 0;
    for (engine::Component* c : engine::World::Current()->Components()) {
        if (auto* image = dynamic_cast<engine::Image*>(c); image && !image->sprite) ++count;
        if (auto* r = dynamic_cast<engine::SpriteRenderer*>(c); r && !r->sprite) ++count;
    }
    return count;
}

TEST(SpriteBank, EveryScreenHasAllItsPicturesFromItsOwnGroups) {
    test::NavHarness h;
    h.UseAssetsFolder();
    // The splash moves on at once; the others stand still long enough to build their boards,
    // buttons and popups.
    const struct {
        const char* scene;
        double seconds;
    } cases[] = {
        {"Splash", 0}, {"HomeScene", 2}, {"MapScene", 2}, {"PlayScene", 2}, {"Showcase", 0.5}};
    for (const auto& [scene, seconds] : cases) {
        // With every picture at hand, then with the scene's own groups only.
        SpriteBank::Keep(SpriteBank::ALL);
        game::CameraMovement::StarPointMoveIndex = -1;
        h.Load(scene);
        h.Seconds(seconds);
        ASSERT_EQ(test::NavHarness::Scene(), scene) << "the scene stays for the check";
        const int withAll = Unpictured();

        SpriteBank::Keep(0);
        h.Load(scene);
        EXPECT_EQ(SpriteBank::Shown(), SpriteBank::KIT | scenes::PicturesOf(scene)) << scene;
        h.Seconds(seconds);
        EXPECT_EQ(Unpictured(), withAll) << scene << " took a picture of a group it does not name";
    }
}

TEST(SpriteBank, AScreenLeftBehindTakesItsPicturesAlong) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    test::NavHarness h;
    h.UseAssetsFolder();
    backend::OffscreenTarget target(480, 800, "");
    auto* device = dynamic_cast<backend::SdlRenderDevice*>(&target.Device());
    ASSERT_NE(device, nullptr);
    h.engine().SetRenderDevice(device);

    struct Seen {
        uint64_t id;
        std::weak_ptr<const engine::Bitmap> pixels;
    };
    auto seen = [](const engine::Sprite& s) { return Seen{s.id, s.bitmap}; };
    auto gone = [device](const Seen& s) {
        return s.pixels.expired() && !device->HoldsTexture(s.id);
    };

    h.Load("HomeScene");
    h.Seconds(1.6);
    const SpriteBank& bank = SpriteBank::Get();
    const Seen logo = seen(bank.logoJewels[0]);
    const Seen homeBackdrop = seen(bank.Background(0));
    const uint64_t panel = bank.panel.id;
    ASSERT_TRUE(device->HoldsTexture(logo.id)) << "drawn on the home screen";

    h.OpenMapReady();
    h.Frame();
    EXPECT_TRUE(gone(logo));
    EXPECT_TRUE(gone(homeBackdrop)) << "the map shows no backdrop picture";
    const Seen mapButton = seen(bank.mapSprites[1]);
    ASSERT_TRUE(device->HoldsTexture(mapButton.id));
    EXPECT_EQ(bank.panel.id, panel) << "the kit is drawn once";

    h.Load("PlayScene");
    h.Seconds(2);
    EXPECT_TRUE(gone(mapButton)) << "the play screen carries none of the map's pictures";
    EXPECT_FALSE(bank.mapBackdrops[0]);
    const Seen jewel = seen(bank.jewels[0]);
    ASSERT_TRUE(device->HoldsTexture(jewel.id));

    h.OpenMapReady();
    h.Frame();
    EXPECT_TRUE(gone(jewel)) << "nor the map the play screen's";
    EXPECT_TRUE(bank.mapSprites[1]) << "drawn again for the map";
    EXPECT_TRUE(device->HoldsTexture(bank.mapSprites[1].id));
    EXPECT_TRUE(device->HoldsTexture(panel));
}

} // namespace

// The menus' pictures drawn once are read the next time, as drawn.
TEST(SpriteBank, ABakeTheCacheHoldsWholeIsReadNotDrawn) {
    test::TempDir dir;
    engine::PictureCache::Open(dir.path().string(), "build-1");
    SpriteBank::Keep(0);
    SpriteBank::Show(SpriteBank::KIT); // the menus' group let go, if shown
    const int drawsBefore = engine::PictureCache::Draws();
    const SpriteBank& bank = SpriteBank::Show(SpriteBank::MENU);
    ASSERT_FALSE(bank.logoJewels.empty());
    const std::vector<uint8_t> drawnPixels = bank.logoJewels[0].bitmap->pixels;
    EXPECT_EQ(engine::PictureCache::Draws() - drawsBefore, int(bank.logoJewels.size()));

    SpriteBank::Show(SpriteBank::KIT);
    const int draws = engine::PictureCache::Draws();
    const int reads = engine::PictureCache::Reads();
    SpriteBank::Show(SpriteBank::MENU);
    EXPECT_EQ(engine::PictureCache::Draws(), draws);
    EXPECT_EQ(engine::PictureCache::Reads() - reads, int(bank.logoJewels.size()));
    EXPECT_EQ(bank.logoJewels[0].bitmap->pixels, drawnPixels);
    engine::PictureCache::Close();
}

// A start on the splash draws only what its first frame shows; the rest of the menus' groups
// follows after that frame, on threads or a few milliseconds a frame, with real progress, and
// ends as the same pictures a whole bake draws.
TEST(SpriteBank, TheSplashGoesUpWithItsOwnPicturesAndTheRestFollows) {
    const game::PictureDetail detail = game::PictureDetail::For(480, 800);
    // A whole bake, to compare with.
    SpriteBank::Reset();
    const SpriteBank& whole = SpriteBank::Show(SpriteBank::MENU);
    const std::vector<uint8_t> panelPixels = whole.panel.bitmap->pixels;
    const std::vector<uint8_t> jewelPixels = whole.logoJewels[1].bitmap->pixels;
    const std::vector<uint8_t> togglePixels = whole.toggleIcons[3].bitmap->pixels;

    for (const bool betweenFrames : {false, true}) {
        SpriteBank::Reset();
        SpriteBank::BakeBetweenFrames(betweenFrames);
        SpriteBank::BeginBakingSplash(detail);
        const SpriteBank& bank = SpriteBank::ShowSplash();
        for (size_t c : {0u, 2u, 4u})
            EXPECT_TRUE(bank.logoJewels[c]) << "the logo's jewel " << c;
        EXPECT_TRUE(bank.barFrame && bank.timeFill) << "the loading bar";
        EXPECT_FALSE(bank.logoJewels[1] || bank.logoJewels[3]) << "home's other jewels come later";
        EXPECT_FALSE(bank.panel || bank.button || bank.toggleIcons[0] || bank.starFilled)
            << "nor any of the kit the splash does not show";
        EXPECT_EQ(SpriteBank::Shown(), 0u) << "its groups are not whole yet";
        EXPECT_TRUE(SpriteBank::Baking());
        const float start = SpriteBank::Progress();
        EXPECT_GT(start, 0.0f) << "the splash's own pictures count as done";
        EXPECT_LT(start, 1.0f);

        // No budget: a picture or two a frame.
        std::vector<float> seen;
        for (int frame = 0; frame < 2000 && SpriteBank::Baking(); ++frame) {
            SpriteBank::AfterFrame(0);
            seen.push_back(SpriteBank::Progress());
            if (!betweenFrames) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(seen.empty());
        EXPECT_FALSE(SpriteBank::Baking());
        EXPECT_EQ(seen.back(), 1.0f) << "between frames: " << betweenFrames;
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress never goes back";
        if (betweenFrames) {
            const auto between = std::count_if(seen.begin(), seen.end(),
                                               [start](float p) { return p > start && p < 1; });
            EXPECT_GE(between, 5) << "each frame draws a part, not the whole";
        }
        EXPECT_EQ(SpriteBank::Shown(), SpriteBank::KIT | SpriteBank::MENU);
        ASSERT_TRUE(bank.panel && bank.logoJewels[1] && bank.toggleIcons[3]);
        EXPECT_EQ(bank.panel.bitmap->pixels, panelPixels);
        EXPECT_EQ(bank.logoJewels[1].bitmap->pixels, jewelPixels);
        EXPECT_EQ(bank.toggleIcons[3].bitmap->pixels, togglePixels);
    }
    SpriteBank::Reset();
}

// The whole start in the harness: the splash's bar follows the pictures drawn after its first
// frame, home opens with every picture it shows, and its toggles have their faces.
TEST(SpriteBank, AStartOnTheSplashOpensHomeWithEveryPicture) {
    test::NavHarness h;
    h.UseAssetsFolder();
    SpriteBank::BakeBetweenFrames(true);
    SpriteBank::BeginBakingSplash(game::PictureDetail::For(480, 800));
    h.Load(scenes::SPLASH_SCENE);
    int frames = 0;
    while (frames < 600 && test::NavHarness::Scene() == scenes::SPLASH_SCENE) {
        h.Frame();
        SpriteBank::AfterFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 120) << "the pictures take less than the bar's 120 frames";
    ASSERT_EQ(test::NavHarness::Scene(), "HomeScene");
    h.Seconds(2);
    const int unpictured = Unpictured();
    ASSERT_NE(game::ButtonActionController::Click, nullptr);
    for (const engine::Sprite& face : game::ButtonActionController::Click->ButtonSprite)
        EXPECT_TRUE(face) << "the toggles' faces reach the controller that survived the splash";
    // Home again, every picture drawn long before: the same boxes go without one.
    h.Load("HomeScene");
    h.Seconds(2);
    EXPECT_EQ(unpictured, Unpictured()) << "home opened from the splash lacks a picture";
}

// The next start on the splash reads back what the first drew, its own pictures at once and
// the rest a picture or two a frame on the main thread, drawing none.
TEST(SpriteBank, ALaterStartOnTheSplashReadsItsPicturesBackAFewAFrame) {
    test::TempDir dir;
    const game::PictureDetail detail = game::PictureDetail::For(480, 800);
    for (const bool first : {true, false}) {
        SpriteBank::Reset();
        engine::PictureCache::Open(dir.path().string(), "build-1");
        const int draws = engine::PictureCache::Draws();
        EXPECT_EQ(SpriteBank::BeginBakingSplash(detail), first) << "drawn only the first time";
        SpriteBank::ShowSplash();
        const float start = SpriteBank::Progress();
        SpriteBank::AfterFrame(0);
        if (!first) {
            EXPECT_GT(SpriteBank::Progress(), start);
            EXPECT_LT(SpriteBank::Progress(), 1.0f) << "one frame reads a part, not the whole";
        }
        for (int frame = 0; frame < 2000 && SpriteBank::Baking(); ++frame) {
            SpriteBank::AfterFrame(0);
            if (first) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(SpriteBank::Shown(), SpriteBank::KIT | SpriteBank::MENU);
        if (!first) {
            EXPECT_EQ(engine::PictureCache::Draws(), draws) << "every picture read back";
        }
        engine::PictureCache::Close();
    }
    SpriteBank::Reset();
}
