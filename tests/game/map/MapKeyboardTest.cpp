// Choosing a level on the map from the keyboard: the ring walks the open levels by one and by
// rows, the map scrolls after it, and Enter opens the ringed level's popup.

#include "game/map/MapKeyboard.hpp"
#include "engine/Input.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Renderer.hpp"
#include "engine/UI.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/progress/PlayerUtils.hpp"
#include "game/progress/PrefKeys.hpp"
#include "support/NavHarness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Input;
using engine::KeyCode;
using game::CameraMovement;

TEST(MapKeyboard, RingWalksTheOpenLevelsAndEnterOpensTheRingedOne) {
    // Levels 1..41 open but 39 (as if a player's progress had a gap).
    std::vector<game::Player> list;
    // Level 39 keeps its default record, which leaves a locked gap between the open levels 38 and
    // 40.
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
    // A popup that opened by itself has to go first, because the map takes no keys under a dialog.
    // The wait after it lets the popup finish closing.
    if (cam->isPopup) h.ClickUi("Close");
    h.Seconds(1.5);
    ASSERT_FALSE(cam->isPopup);
    auto& keys = *engine::Camera::main->GetComponent<game::MapKeyboard>();

    // Each step starts from the level the one before it reached, so the order matters. Left goes
    // back one open level, Up goes back five (38 to 33) and PageUp twenty-five (33 to 8, 41 to
    // 16). Home and End go to the first and last open levels.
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
        // The camera has just these two frames to bring the ringed button into view.
        h.Frames(2);
        EXPECT_EQ(keys.level(), s.level);
        // The ringed button is in view.
        engine::GameObject* button = test::NavHarness::LevelButton(s.level);
        ASSERT_NE(button, nullptr);
        // orthographicSize is half the height of the view, so a button is in view when it is less
        // than that above or below the camera.
        float dy =
            button->transform().position().y - engine::Camera::main->transform().position().y;
        EXPECT_LT(std::fabs(dy), engine::Camera::main->orthographicSize) << s.level;
    }
    Input::FeedKey(KeyCode::Return);
    h.Frame();
    h.Seconds(1.5);
    EXPECT_TRUE(cam->isPopup) << "Enter opened the ringed level's popup";
}

// The height falls as the map scrolls down towards the higher levels: about 0.88 at the top, below
// -30 after a long turn of the wheel.
float CameraY() {
    return engine::Camera::main->transform().position().y;
}

// The map with levels 1..open open and the first visit's popup closed.
void OpenMapWith(test::NavHarness& h, int open) {
    std::vector<game::Player> list;
    for (int level = 1; level <= 720; ++level) {
        game::Player p = game::PlayerUtils::DefaultRecord(level);
        // Locked is set on every record, so the open levels do not depend on what DefaultRecord()
        // gives.
        p.Locked = level > open;
        list.push_back(p);
    }
    // The store is filled before the map opens, so that the map comes up with these records. The
    // last completed level is one below the last open one: 40 for 41 open, 0 for 1 open.
    game::PlayerUtils().Save(list);
    engine::PlayerPrefs::SetInt(game::keys::ONE, 1);
    engine::PlayerPrefs::SetInt(game::keys::LEVEL_COMPLETE, open - 1);
    engine::PlayerPrefs::SetInt(game::keys::RATED, 1);
    h.OpenMapReady();
    if (CameraMovement::mcamera->isPopup) h.ClickUi("Close");
    h.Seconds(1.5);
}

// No level is ringed beforehand, so the page keys have to move the view itself. One open level and
// 41 are both tried, because the result must not depend on how far the player has got.
TEST(MapKeyboard, PageKeysTurnAPageFromWhereTheMapStands) {
    for (int open : {1, 41}) {
        test::NavHarness h;
        OpenMapWith(h, open);
        ASSERT_FALSE(CameraMovement::mcamera->isPopup);
        // Far down the map, well past the open levels.
        Input::FeedWheel(-30);
        h.Seconds(2);
        const float far = CameraY();
        // The rest of the test needs this distance: nearer the top, a jump back to the open levels
        // could pass for a page turn.
        ASSERT_LT(far, -30.0f);
        const float page = 2 * engine::Camera::main->orthographicSize;

        Input::FeedKey(KeyCode::PageDown);
        h.Seconds(2);
        // A page is the full height of the view. The move has to lie between half of it and the
        // whole, so some of the old view may stay on screen.
        EXPECT_LT(CameraY(), far - 0.5f * page) << open << " open: a page further down";
        EXPECT_GT(CameraY(), far - page) << open << " open: one page, not more";
        const float down = CameraY();
        Input::FeedKey(KeyCode::PageUp);
        h.Seconds(2);
        EXPECT_NEAR(CameraY(), far, 0.1f) << open << " open: and a page back up";
        EXPECT_LT(down, far);
    }
}

// The second press comes with the ring already on level 41, with no further open level to go to.
// The camera has to stay centred on that button both times.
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
    // Home is checked against the camera's top position and not against level 1's button.
    EXPECT_NEAR(CameraY(), 0.8839402f, 0.1f) << "the map's top";
}

TEST(MapKeyboard, InALevelPopupTheFirstTabRingsPlay) {
    test::NavHarness h;
    h.OpenMapReady(); // a fresh store: level 1's popup opens by itself
    ASSERT_TRUE(CameraMovement::mcamera->isPopup);
    Input::FeedKey(KeyCode::Tab);
    h.Frame();
    // The button is kept as a pointer so that the later checks compare the very same button and
    // not just its name.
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

// The dialogs that come over the map, each opened as a player meets it: the first visit's
// popup for level 1, a popup opened by a tap, and the rate-us prompt. Returns the dialog.
enum class Dialog { FirstVisitPopup, TappedPopup, RateUs };

// Each case leaves its dialog open and waits out its delay. The two popups share the map's PopUp
// object, so both fall through to the last return, while the prompt returns its own object. The
// pointer belongs to the map scene and is of no use once that scene is left.
engine::GameObject* OpenDialog(test::NavHarness& h, Dialog which) {
    switch (which) {
    case Dialog::FirstVisitPopup:
        h.OpenMapReady(); // a fresh store
        break;
    case Dialog::TappedPopup:
        OpenMapWith(h, 41);
        h.TapLevel(1);
        h.Seconds(1.5);
        break;
    case Dialog::RateUs:
        OpenMapWith(h, 3); // level 2 won and no rating yet: the prompt comes 2 s in
        // OpenMapWith() stores the level as rated, which holds the prompt back. The flag is
        // therefore cleared after that call, and the map is opened a second time to come up with
        // it cleared.
        engine::PlayerPrefs::SetInt(game::keys::RATED, 0);
        h.OpenMapReady();
        h.Seconds(2.0);
        return CameraMovement::mcamera->RateUsMenu.get();
    }
    return CameraMovement::mcamera->PopUp.get();
}

const struct {
    const char* what;
    Dialog dialog;
} DIALOGS[] = {{"first visit's popup", Dialog::FirstVisitPopup},
               {"tapped popup", Dialog::TappedPopup},
               {"rate-us prompt", Dialog::RateUs}};

// Climbs from the object itself through its parents, so the root counts as being under itself.
// Objects are compared by address, since names need not be unique.
bool IsUnder(const engine::GameObject& obj, const engine::GameObject& root) {
    for (const engine::Transform* t = &obj.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// Three dialogs with eleven inputs make 33 runs. Each opens its own harness and dialog, so that
// what one input does cannot affect the next run.
TEST(MapKeyboard, UnderADialogTheMapTakesNoKeysWheelOrPresses) {
    enum class Kind { Key, Wheel, Drag, TapHome };
    // The key is fed only for Kind::Key; the Tab in the other rows just fills the field.
    const struct {
        const char* what;
        Kind kind;
        KeyCode key;
    } inputs[] = {{"Down", Kind::Key, KeyCode::Down},
                  {"Up", Kind::Key, KeyCode::Up},
                  {"Left", Kind::Key, KeyCode::Left},
                  {"Right", Kind::Key, KeyCode::Right},
                  {"PageDown", Kind::Key, KeyCode::PageDown},
                  {"PageUp", Kind::Key, KeyCode::PageUp},
                  {"Home", Kind::Key, KeyCode::Home},
                  {"End", Kind::Key, KeyCode::End},
                  {"wheel", Kind::Wheel, KeyCode::Tab},
                  {"drag", Kind::Drag, KeyCode::Tab},
                  {"tap on the Home button", Kind::TapHome, KeyCode::Tab}};
    for (const auto& d : DIALOGS)
        for (const auto& in : inputs) {
            test::NavHarness h;
            engine::GameObject* dialog = OpenDialog(h, d.dialog);
            ASSERT_NE(dialog, nullptr) << d.what;
            ASSERT_TRUE(dialog->activeInHierarchy()) << d.what;
            // Part way down, so that every key has somewhere to take the map.
            test::NavHarness::ScrollMapTo(-10);
            h.Frame();
            // Read after the frame, so that the scroll set by the test itself is not taken for a
            // reaction to the input.
            const float before = CameraY();
            // Over the map above the popup, clear of the dialog's buttons.
            const engine::Vec2 from{240, 150};
            // The pointer is brought over the map before any input, so that the wheel turn and the
            // press happen there.
            h.Move(from);
            h.Frame();
            switch (in.kind) {
            case Kind::Key:
                Input::FeedKey(in.key);
                break;
            case Kind::Wheel:
                Input::FeedWheel(-30);
                break;
            case Kind::Drag:
                h.Press(from);
                h.Frame();
                // Ten moves of 40 with a frame after each, 400 in all. The map gets a gradual
                // drag, and the release falls on the point of the last move.
                for (int i = 1; i <= 10; ++i) {
                    h.Move({from.x, from.y + 40.0f * float(i)});
                    h.Frame();
                }
                h.Release({from.x, from.y + 400});
                break;
            case Kind::TapHome:
                h.ClickUi("HomeButton");
                break;
            }
            // Time for a delayed scroll, popup or change of scene to show itself before the
            // checks.
            h.Seconds(1.5);
            EXPECT_EQ(test::NavHarness::Scene(), "MapScene") << in.what << " under the " << d.what;
            // In another scene the dialog and the map's keyboard may be gone, so the checks below
            // must not touch them. Going on to the next input, where an ASSERT would end the test,
            // still lets the remaining pairs run.
            if (test::NavHarness::Scene() != "MapScene") continue;
            EXPECT_NEAR(CameraY(), before, 1e-3f) << in.what << " under the " << d.what;
            auto& keys = *engine::Camera::main->GetComponent<game::MapKeyboard>();
            // A ringed level of 0 means that no level is ringed.
            EXPECT_EQ(keys.level(), 0) << in.what << " under the " << d.what << ": no ring";
            EXPECT_TRUE(dialog->activeInHierarchy()) << in.what << " under the " << d.what;
        }
}

TEST(MapKeyboard, TheTabRingCyclesOnlyOverTheDialogInFront) {
    for (const auto& d : DIALOGS) {
        test::NavHarness h;
        engine::GameObject* dialog = OpenDialog(h, d.dialog);
        ASSERT_NE(dialog, nullptr) << d.what;
        // Taken while the dialog is open, this list must hold the dialog's buttons and none of the
        // map's own.
        std::vector<engine::Button*> list = engine::UiSystem::FocusableButtons();
        ASSERT_FALSE(list.empty()) << d.what;
        for (engine::Button* b : list)
            EXPECT_TRUE(IsUnder(b->gameObject(), *dialog))
                << d.what << ": " << b->gameObject().name << " is behind it";
        // Forwards round the ring and once more, then backwards: never out of the dialog.
        for (KeyCode key : {KeyCode::Tab, KeyCode::BackTab})
            for (size_t i = 0; i <= list.size(); ++i) {
                // The loop runs once more than there are buttons, so the ring has to wrap: with
                // three buttons, the fourth press comes after a full round. BackTab then starts
                // from wherever Tab left the ring.
                Input::FeedKey(key);
                h.Frame();
                engine::Button* ringed = engine::UiSystem::FocusedButton();
                ASSERT_NE(ringed, nullptr) << d.what;
                EXPECT_TRUE(IsUnder(ringed->gameObject(), *dialog))
                    << d.what << ": the ring went to " << ringed->gameObject().name;
            }
        // Moving the ring must not press what it passes; a button that acted could have left the
        // map.
        EXPECT_EQ(test::NavHarness::Scene(), "MapScene") << d.what;
    }
}

} // namespace
