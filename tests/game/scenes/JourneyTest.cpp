// A player's whole road through the screens, pressing the real buttons: home, the map, level
// 1's popup, the level, its win screen, Next, and back on the map where the marker glides on.

#include "engine/PlayerPrefs.hpp"
#include "game/flow/Timer.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/map/DataLoader.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/rules/GameController.hpp"
#include "support/NavHarness.hpp"

#include <gtest/gtest.h>

using namespace game;

TEST(Journey, HomeMapLevelWinNextMap) {
    test::NavHarness h;
    h.UseAssetsFolder();
    h.Load("HomeScene");
    h.Seconds(1.6); // the menu has slid in
    h.ClickUi("LevelButton");
    ASSERT_EQ(test::NavHarness::Scene(), "MapScene");

    // A first visit: level 1's popup opens by itself.
    h.Seconds(1.8);
    ASSERT_TRUE(CameraMovement::mcamera->isPopup);
    h.ClickUi("Play");
    h.Frames(2);
    ASSERT_EQ(test::NavHarness::Scene(), "PlayScene");
    EXPECT_EQ(PLayerInfo::MODE, 1);
    EXPECT_EQ(PLayerInfo::MapPlayer, &DataLoader::Progress()[0]);

    // Won: the win screen comes up and its Next leads back to the map.
    h.Seconds(1.6);
    ASSERT_TRUE(Timer::timer);
    Timer::timer->Win();
    ASSERT_TRUE(h.RunUntil([] { return engine::GameObject::Find("Next") != nullptr; }, 8.0));
    h.Seconds(0.5);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::LEVEL_COMPLETE, 0), 1);
    h.ClickUi("Next");
    ASSERT_EQ(test::NavHarness::Scene(), "MapScene");
    EXPECT_EQ(CameraMovement::StarPointMoveIndex, 1);

    // On the map level 2 is open, the marker glides to it and its popup opens.
    h.Seconds(0.7);
    EXPECT_FALSE(DataLoader::Progress()[1].Locked);
    EXPECT_GE(DataLoader::Progress()[0].Stars, 1);
    h.Seconds(1.1);
    CameraMovement* cam = CameraMovement::mcamera;
    EXPECT_EQ(cam->StarPoint->transform().localPosition, engine::Vec3(-1, 3.5f, -0.3f));
    EXPECT_TRUE(cam->isPopup);
    EXPECT_EQ(cam->map, &DataLoader::Progress()[1]);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(keys::LASTPOSX, 0), -1.0f);

    // And the back key takes the player home again, past the popup.
    h.BackKey();
    h.Frame();
    h.BackKey();
    h.Frame();
    EXPECT_EQ(test::NavHarness::Scene(), "HomeScene");
}
