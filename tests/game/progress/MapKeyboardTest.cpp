// Choosing a level on the map from the keyboard: the ring walks the open levels by one and by
// rows, the map scrolls after it, and Enter opens the ringed level's popup.

#include "game/progress/MapKeyboard.hpp"
#include "engine/Input.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Renderer.hpp"
#include "engine/UI.hpp"
#include "game/progress/CameraMovement.hpp"
#include "game/progress/PlayerUtils.hpp"
#include "game/progress/PrefKeys.hpp"
#include "support/NavHarness.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Input;
using engine::KeyCode;
using game::CameraMovement;

TEST(MapKeyboard, RingWalksTheOpenLevelsAndEnterOpensTheRingedOne) {
    // Levels 1..41 open but 39 (as if a player's progress had a gap).
    std::vector<game::Player> list;
    for (int level = 1; level <= 720; ++level) {
        game::Player p = game::PlayerUtils::DefaultRecord(level);
        if (level <= 41 && level != 39) p.Locked = false;
        list.push_back(p);
    }
    test::NavHarness h;
    game::PlayerUtils().Save(list);
    engine::PlayerPrefs::SetInt(game::keys::ONE, 1);
    engine::PlayerPrefs::SetInt(game::keys::LEVEL_COMPLETE, 40);
    // Rated already: no rate-us prompt comes over the map.
    engine::PlayerPrefs::SetInt(game::keys::RATED, 1);
    h.OpenMapReady();
    CameraMovement* cam = CameraMovement::mcamera;
    if (cam->isPopup) h.ClickUi("Close");
    h.Seconds(1.5);
    ASSERT_FALSE(cam->isPopup);
    auto& keys = *engine::Camera::main->GetComponent<game::MapKeyboard>();

    struct Step {
        KeyCode key;
        int level;
    } steps[] = {{KeyCode::Down, 41}, // the first key rings the last open level
                 {KeyCode::Down, 41}, // nothing beyond it
                 {KeyCode::Left, 40}, {KeyCode::Left, 38}, // the locked level is passed over
                 {KeyCode::Up, 33},   {KeyCode::PageUp, 8}, {KeyCode::Home, 1},
                 {KeyCode::Right, 2}, {KeyCode::End, 41},   {KeyCode::PageUp, 16}};
    for (const Step& s : steps) {
        Input::FeedKey(s.key);
        h.Frames(2);
        EXPECT_EQ(keys.level(), s.level);
        // The ringed button is in view.
        engine::GameObject* button = test::NavHarness::LevelButton(s.level);
        ASSERT_NE(button, nullptr);
        float dy =
            button->transform().position().y - engine::Camera::main->transform().position().y;
        EXPECT_LT(std::fabs(dy), engine::Camera::main->orthographicSize) << s.level;
    }
    Input::FeedKey(KeyCode::Return);
    h.Frame();
    h.Seconds(1.5);
    EXPECT_TRUE(cam->isPopup) << "Enter opened the ringed level's popup";
}

float CameraY() {
    return engine::Camera::main->transform().position().y;
}

// The map with levels 1..open open and the first visit's popup closed.
void OpenMapWith(test::NavHarness& h, int open) {
    std::vector<game::Player> list;
    for (int level = 1; level <= 720; ++level) {
        game::Player p = game::PlayerUtils::DefaultRecord(level);
        p.Locked = level > open;
        list.push_back(p);
    }
    game::PlayerUtils().Save(list);
    engine::PlayerPrefs::SetInt(game::keys::ONE, 1);
    engine::PlayerPrefs::SetInt(game::keys::LEVEL_COMPLETE, open - 1);
    engine::PlayerPrefs::SetInt(game::keys::RATED, 1);
    h.OpenMapReady();
    if (CameraMovement::mcamera->isPopup) h.ClickUi("Close");
    h.Seconds(1.5);
}

TEST(MapKeyboard, PageKeysTurnAPageFromWhereTheMapStands) {
    for (int open : {1, 41}) {
        test::NavHarness h;
        OpenMapWith(h, open);
        ASSERT_FALSE(CameraMovement::mcamera->isPopup);
        // Far down the map, well past the open levels.
        Input::FeedWheel(-30);
        h.Seconds(2);
        const float far = CameraY();
        ASSERT_LT(far, -30.0f);
        const float page = 2 * engine::Camera::main->orthographicSize;

        Input::FeedKey(KeyCode::PageDown);
        h.Seconds(2);
        EXPECT_LT(CameraY(), far - 0.5f * page) << open << " open: a page further down";
        EXPECT_GT(CameraY(), far - page) << open << " open: one page, not more";
        const float down = CameraY();
        Input::FeedKey(KeyCode::PageUp);
        h.Seconds(2);
        EXPECT_NEAR(CameraY(), far, 0.1f) << open << " open: and a page back up";
        EXPECT_LT(down, far);
    }
}

TEST(MapKeyboard, EndGoesToTheLastOpenLevelEveryTime) {
    test::NavHarness h;
    OpenMapWith(h, 41);
    const float level41 = test::NavHarness::LevelButton(41)->transform().position().y;
    for (int press = 1; press <= 2; ++press) {
        Input::FeedKey(KeyCode::End);
        h.Seconds(2);
        EXPECT_NEAR(CameraY(), level41, 0.1f) << "press " << press << ", not the map's end";
    }
    auto& keys = *engine::Camera::main->GetComponent<game::MapKeyboard>();
    EXPECT_EQ(keys.level(), 41);
    Input::FeedKey(KeyCode::Home);
    h.Seconds(2);
    EXPECT_EQ(keys.level(), 1);
    EXPECT_NEAR(CameraY(), 0.8839402f, 0.1f) << "the map's top";
}

TEST(MapKeyboard, InALevelPopupTheFirstTabRingsPlay) {
    test::NavHarness h;
    h.OpenMapReady(); // a fresh store: level 1's popup opens by itself
    ASSERT_TRUE(CameraMovement::mcamera->isPopup);
    Input::FeedKey(KeyCode::Tab);
    h.Frame();
    engine::Button* ringed = engine::UiSystem::FocusedButton();
    ASSERT_NE(ringed, nullptr);
    EXPECT_EQ(ringed->gameObject().name, "Play");
    Input::FeedKey(KeyCode::Tab);
    h.Frame();
    ASSERT_NE(engine::UiSystem::FocusedButton(), nullptr);
    EXPECT_NE(engine::UiSystem::FocusedButton(), ringed) << "the next Tab moves on";
    Input::FeedKey(KeyCode::BackTab);
    h.Frame();
    EXPECT_EQ(engine::UiSystem::FocusedButton(), ringed) << "and Shift+Tab comes back";
}

} // namespace
