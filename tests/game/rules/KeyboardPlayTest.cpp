// Playing without a mouse: the arrow keys walk a cursor over the board's cells, Space picks a
// jewel and an arrow swaps it, Tab and Enter work the buttons, and a scripted level is won
// from the keyboard alone.

#include "game/rules/KeyboardPlay.hpp"
#include "app/InputScript.hpp"
#include "engine/Input.hpp"
#include "engine/UI.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::KeyCode;
using game::Timer;

void Key(test::PlayHarness& h, KeyCode key) {
    Input::FeedKey(key);
    h.Frames(3);
}

game::KeyboardPlay& Keys() {
    return *game::GameController::action->GetComponent<game::KeyboardPlay>();
}

TEST(KeyboardPlay, CursorWalksOverCellsAndSkipsHoles) {
    int rows[9][7];
    for (auto& r : rows)
        for (int& c : r)
            c = 1;
    rows[8 - 4][4] = rows[8 - 4][5] = 0; // holes right of the start square
    rows[8 - 0][0] = 0;                  // and in the top-left corner
    test::PlayHarness h(test::LevelText(rows));
    h.OpenPlayable();
    EXPECT_FALSE(Keys().cursorShown()) << "hidden until the keyboard is used";
    Key(h, KeyCode::Down);
    EXPECT_TRUE(Keys().cursorShown()) << "the first arrow only shows the cursor";
    EXPECT_EQ(Keys().cursorX(), 3);
    EXPECT_EQ(Keys().cursorY(), 4);
    struct Step {
        KeyCode key;
        int x, y;
    } steps[] = {{KeyCode::Right, 6, 4}, // over the two holes
                 {KeyCode::Right, 6, 4}, // the edge stops it
                 {KeyCode::Up, 6, 5},
                 {KeyCode::Left, 5, 5},
                 {KeyCode::Down, 5, 3}}; // over the hole below
    for (const Step& s : steps) {
        Key(h, s.key);
        EXPECT_EQ(Keys().cursorX(), s.x);
        EXPECT_EQ(Keys().cursorY(), s.y);
    }
}

TEST(KeyboardPlay, UnderAPopupTheBoardTakesNoKeys) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    Key(h, KeyCode::Down);
    ASSERT_TRUE(Keys().cursorShown());
    const int x = Keys().cursorX(), y = Keys().cursorY();
    Timer::timer->ShowWatchVideoPopup(0);
    Key(h, KeyCode::Left);
    Key(h, KeyCode::Up);
    Key(h, KeyCode::Space);
    EXPECT_EQ(Keys().cursorX(), x);
    EXPECT_EQ(Keys().cursorY(), y);
    EXPECT_FALSE(game::GameController::action->Pointer) << "no jewel picked under the popup";
    Timer::timer->HideWatchVid();
    Key(h, KeyCode::Left);
    EXPECT_EQ(Keys().cursorX(), x - 1) << "the board's keys again once it closes";
}

TEST(KeyboardPlay, TabWalksTheButtonsAndEnterPressesTheFocusedOne) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    EXPECT_EQ(engine::UiSystem::FocusedButton(), nullptr);
    Key(h, KeyCode::Tab);
    engine::Button* first = engine::UiSystem::FocusedButton();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, "PauseButton") << "reading order starts at the top";
    Key(h, KeyCode::Return);
    EXPECT_EQ(game::GameController::action->GameState, Timer::PAUSE);
    // The pause panel's dimmer hides the board's buttons: Tab walks the panel only.
    std::vector<std::string> names;
    for (engine::Button* b : engine::UiSystem::FocusableButtons())
        names.push_back(b->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Resume", "Restart", "Home", "MusicButton",
                                               "SoundButton"}));
    Key(h, KeyCode::Tab);
    EXPECT_EQ(engine::UiSystem::FocusedButton()->gameObject().name, "Resume");
    Key(h, KeyCode::BackTab);
    EXPECT_EQ(engine::UiSystem::FocusedButton()->gameObject().name, "SoundButton") << "wraps round";
    Key(h, KeyCode::Tab);
    Key(h, KeyCode::Space);
    EXPECT_EQ(game::GameController::action->GameState, Timer::PLAYING);
    Key(h, KeyCode::Left);
    EXPECT_EQ(engine::UiSystem::FocusedButton(), nullptr) << "an arrow hands the keys to the board";
}

TEST(KeyboardPlay, ScriptedLevelIsWonFromTheKeyboardAlone) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    // The star stands above one jewel; swapping its right neighbour in makes a line of three
    // on the bottom row, the jewel under the star goes and the star lands on its goal.
    h.Paint({".......", ".......", ".......", ".......", ".......", ".......", ".......", "...S...",
             "2001023"});
    game::GameController::action->JewelStar = h.JewelAt(3, 1);
    app::InputScript script = app::InputScript::Parse("keys", R"(# down to the bottom row
0.0 key down
0.2 key down
0.4 key down
0.6 key down
0.8 key down
1.0 key right
1.2 key space
1.4 key left
)");
    ASSERT_EQ(script.error(), "");
    double start = h.Elapsed();
    bool won = h.RunUntil(
        [&] {
            script.FeedUntil(h.Elapsed() - start);
            return game::GameController::action->GameState == Timer::WIN;
        },
        8.0);
    EXPECT_TRUE(won);
    EXPECT_TRUE(script.Done());
}

TEST(KeyboardPlay, ScriptKeyNamesAreCheckedLikeEveryOtherLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {{"1 key tab\n2 key pagedown\n", ""},
                 {"1 key enter\n", "s:1: unknown key \"enter\""},
                 {"2 key up\n1 key up\n", "s:2: time 1 goes back before the previous event"},
                 {"x key up\n", "s:1: time \"x\" is not a number of seconds"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        app::InputScript s = app::InputScript::Parse("s", c.text);
        EXPECT_EQ(s.error().substr(0, std::string(c.error).size()), c.error);
        if (!*c.error) {
            ASSERT_EQ(s.events().size(), 2u);
            EXPECT_EQ(s.events()[1].key, KeyCode::PageDown);
        }
    }
}

} // namespace
