// The sprite bank's groups: every screen has all its pictures from its own groups, a screen
// left behind takes its pictures' bitmaps and textures with it, and pictures kept on disk are
// read back rather than drawn.

#include "game/art/SpriteBank.hpp"
#include "backend/headless/OffscreenTarget.hpp"
#include "engine/PictureCache.hpp"
#include "engine/Renderer.hpp"
#include "engine/UI.hpp"
#include "engine/World.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/scenes/Scenes.hpp"
#include "support/Harness.hpp"
#include "support/NavHarness.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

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
