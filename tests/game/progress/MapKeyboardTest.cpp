// Choosing a level on the map from the keyboard: the ring walks the open levels by one and by
// rows, the map scrolls after it, and Enter opens the ringed level's popup.

#include "game/progress/MapKeyboard.hpp"
#include "engine/Input.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Renderer.hpp"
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

} // namespace
