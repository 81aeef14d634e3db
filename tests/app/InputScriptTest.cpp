// The input script behind --input: what it accepts, what it refuses and where, the events it
// feeds to the board, and a scripted headless game that plays the same way twice.

#include "app/InputScript.hpp"
#include "engine/Input.hpp"
#include "game/board/JewelObj.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"
#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using app::InputScript;
using Kind = InputScript::Event::Kind;
using test::Quote;
using test::ReadFile;
using test::RunGame;

// Six lines give four events: the comment and the blank line yield none, and leading spaces, a tab
// between fields and a CRLF ending are all taken. Two events may share a time, as the release and
// the last move do at 1.7; only going back is refused.
TEST(InputScript, ReadsTimedPressesMovesAndReleases) {
    InputScript s = InputScript::Parse("swaps.txt", "# a comment\n"
                                                    "1.6 press 3 4\n"
                                                    "\n"
                                                    "  1.65\tmove 3.5 4.25\r\n"
                                                    "1.7 release 4 4\n"
                                                    "1.7 move -1 9\n");
    ASSERT_EQ(s.error(), "");
    // Asserted rather than expected, since the checks below index up to e[3].
    ASSERT_EQ(s.events().size(), 4u);
    const auto& e = s.events();
    EXPECT_EQ(e[0].kind, Kind::Press);
    EXPECT_DOUBLE_EQ(e[0].time, 1.6);
    EXPECT_EQ(e[0].line, 2);
    EXPECT_EQ(e[1].kind, Kind::Move);
    EXPECT_FLOAT_EQ(e[1].x, 3.5f);
    EXPECT_FLOAT_EQ(e[1].y, 4.25f);
    EXPECT_EQ(e[2].kind, Kind::Release);
    EXPECT_EQ(e[3].line, 6);
    EXPECT_TRUE(InputScript::Parse("empty", "").events().empty());
}

// Each case pins the whole message, "<name>:<line>: <reason>", so a change of wording in the
// parser has to be made here as well. The rules that span lines are covered too: times may not go
// back, whatever the kinds of event, and presses and releases must alternate.
TEST(InputScript, RefusesABadLineWithItsNumberAndReason) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 press 3\n", "s:1: expected \"<seconds> press|move|release <x> <y>\", got 3 fields"},
        {"1 press 3 4 5\n", "s:1: expected \"<seconds> press|move|release <x> <y>\", got 5 fields"},
        {"x press 3 4\n", "s:1: time \"x\" is not a number of seconds"},
        {"-1 press 3 4\n", "s:1: time \"-1\" is not a number of seconds"},
        {"nan press 3 4\n", "s:1: time \"nan\" is not a number of seconds"},
        {"1 tap 3 4\n", "s:1: unknown event \"tap\" (press, move or release)"},
        {"1 press three 4\n", "s:1: column \"three\" is not a board position"},
        {"1 press 3 1e9\n", "s:1: row \"1e9\" is not a board position"},
        {"2 press 3 4\n1 release 3 4\n", "s:2: time 1 goes back before the previous event"},
        // A leading vertical tab is no part of a number; the echo shows it, never the raw byte.
        {"2 press 3 4\n\v1 release 3 4\n", "s:2: time \"\\x0B1\" is not a number of seconds"},
        {"1 press 3 4\n\n2 press 3 4\n", "s:3: press while the pointer is down since line 1"},
        {"# nothing held\n1 release 3 4\n", "s:2: release while the pointer is up"},
        {"1 key f1\n", "s:1: unknown key \"f1\" (escape, return, space, left, right, up, down, "
                       "pageup, pagedown, home, end or tab)"},
        {"1 wheel 2 3\n", "s:1: expected \"<seconds> wheel <dy>\", got 4 fields"},
        {"1 wheel up\n", "s:1: wheel \"up\" is not a number of notches"},
        {"1 press px -4 10\n", "s:1: x \"-4\" is not a window pixel"},
        {"1 press px 4 1e6\n", "s:1: y \"1e6\" is not a window pixel"},
        {"1 release px 4 10\n", "s:1: release while the pointer is up"},
        {"1 key escape\n0.5 wheel 1\n", "s:2: time 0.5 goes back before the previous event"},
        {"2 key escape\n\v1 key escape\n", "s:2: time \"\\x0B1\" is not a number of seconds"},
        // Decimal numbers only.
        {"0x10 press 3 4\n", "s:1: time \"0x10\" is not a number of seconds"},
        {"1 press 0x3 4\n", "s:1: column \"0x3\" is not a board position"},
        {"1 press px 0x10 4\n", "s:1: x \"0x10\" is not a window pixel"},
        {"1 wheel 0x1\n", "s:1: wheel \"0x1\" is not a number of notches"},
        {"inf press 3 4\n", "s:1: time \"inf\" is not a number of seconds"},
        {"1 press 3 infinity\n", "s:1: row \"infinity\" is not a board position"},
        {"1. press 3 4\n1 press . 4\n", "s:2: column \".\" is not a board position"},
        {"1 press 3 4e\n", "s:1: row \"4e\" is not a board position"},
        {"1 press 3 --4\n", "s:1: row \"--4\" is not a board position"},
        // A key line with one word too many says so.
        {"1 key escape extra\n", "s:1: extra word \"extra\" after \"<seconds> key <name>\""},
        {"1 key\n", "s:1: expected \"<seconds> key <name>\", got 2 fields"},
        // A byte-order mark counts only at the very start.
        {"1 key escape\n\xEF\xBB\xBF"
         "2 key escape\n",
         "s:2: time \"\\xEF\\xBB\\xBF2\" is not a number of seconds"},
    };
    for (const auto& c : cases) {
        InputScript s = InputScript::Parse("s", c.text);
        EXPECT_EQ(s.error(), c.error) << c.text;
        // One bad line voids the whole script: in "2 press 3 4\n1 release 3 4\n" the first line is
        // good, yet its press must not be left behind to be played.
        EXPECT_TRUE(s.events().empty()) << c.text;
    }
    // A file that cannot be opened reports through the same error(), with no line number because
    // no line was read.
    EXPECT_EQ(InputScript::Load("/nonexistent/script").error(), "/nonexistent/script: not found");
}

TEST(InputScript, ReadsKeysWheelsAndWindowPixels) {
    InputScript s = InputScript::Parse("ui.txt", "1 key escape\n"
                                                 "1.5 key pagedown\n"
                                                 "2 wheel -2.5\n"
                                                 "3 press px 240 400\n"
                                                 "3.1 move px 240.5 380\n"
                                                 "3.2 release px 241 360\n");
    ASSERT_EQ(s.error(), "");
    const auto& e = s.events();
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].kind, Kind::Key);
    EXPECT_EQ(e[0].key, engine::KeyCode::Escape);
    EXPECT_EQ(e[1].key, engine::KeyCode::PageDown);
    EXPECT_EQ(e[2].kind, Kind::Wheel);
    // A wheel event has no position; its notches travel in x, sign and fraction included.
    EXPECT_FLOAT_EQ(e[2].x, -2.5f);
    // The flag tells window pixels from board squares, as both kinds of position share x and y.
    for (size_t i = 3; i < 6; ++i)
        EXPECT_TRUE(e[i].pixels);
    EXPECT_EQ(e[3].kind, Kind::Press);
    EXPECT_FLOAT_EQ(e[4].x, 240.5f);
    EXPECT_FLOAT_EQ(e[5].y, 360.0f);
    EXPECT_EQ(e[5].line, 6);

    // A byte-order mark before the first line is skipped; the numbers are plain decimals.
    InputScript marked = InputScript::Parse("bom.txt", "\xEF\xBB\xBF"
                                                       "1 key escape\n+1.5 move -.5 2e1\n");
    ASSERT_EQ(marked.error(), "");
    // The move has no press before it, which is fine: only a release needs the pointer down. Its
    // numbers show the forms allowed: a plus sign, no digit before the point, and an exponent, 2e1
    // being 20.
    ASSERT_EQ(marked.events().size(), 2u);
    EXPECT_EQ(marked.events()[0].kind, Kind::Key);
    EXPECT_DOUBLE_EQ(marked.events()[1].time, 1.5);
    EXPECT_FLOAT_EQ(marked.events()[1].x, -0.5f);
    EXPECT_FLOAT_EQ(marked.events()[1].y, 20.0f);
}

TEST(InputScript, ScriptsTheScreensAroundTheBoard) {
    // The splash (2 s), home with its menu slid in: the level button by its pixels; the map:
    // the back key closes level 1's popup, the wheel scrolls down.
    test::TempDir dir;
    test::WriteFile(dir.File("nav.txt"), "4.0 press px 240 400\n4.05 release px 240 400\n"
                                         "6.5 key escape\n7.0 wheel -3\n");
    std::string out = dir.File("nav.jsonl");
    // The dump times fall between the script's events: 3.9 is before the press at 4.0, 6.4 is just
    // before the back key at 6.5, 6.6 just after it, and 8 leaves the wheel of 7.0 a second to
    // take effect. Moving an event means moving these with it.
    test::RunResult r = RunGame("--headless --input " + Quote(dir.File("nav.txt")) +
                                " --dump-state " + Quote(out) + " --at 3.9,6.4,6.6,8");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::istringstream lines(ReadFile(out));
    std::string line[4];
    // The dump holds one line for each time, in order. Should one be missing, its string stays
    // empty and the searches for text in it fail.
    for (auto& l : line)
        std::getline(lines, l);
    EXPECT_NE(line[0].find("\"scene\": \"HomeScene\", \"quitDialog\": false"), std::string::npos)
        << line[0];
    EXPECT_NE(line[1].find("\"scene\": \"MapScene\""), std::string::npos) << line[1];
    EXPECT_NE(line[1].find("\"isPopup\": true, \"popupLevel\": 1"), std::string::npos) << line[1];
    EXPECT_NE(line[1].find("\"buttons\": [{\"level\": 1, \"locked\": false, \"stars\": 0}, "
                           "{\"level\": 2, \"locked\": true, \"stars\": 0}"),
              std::string::npos)
        << line[1];
    EXPECT_NE(line[2].find("\"isPopup\": false, \"popupLevel\": null, \"enableclick\": true"),
              std::string::npos)
        << line[2];
    // The camera's place before the wheel turns; the next check looks for the same text to be
    // gone.
    EXPECT_NE(line[2].find("\"cameraY\": 0.8839"), std::string::npos) << line[2];
    EXPECT_EQ(line[3].find("\"cameraY\": 0.8839"), std::string::npos) << "the wheel scrolled";
    // The check above would also pass on an empty line; this one needs the last state to be there.
    EXPECT_NE(line[3].find("\"StarPoint\": [-2.000, 3.500]"), std::string::npos) << line[3];
}

// Drives the board in-process, feeding the script by the harness's clock. The bottom row has 6s in
// columns 0, 1 and 3, so dragging the one at 3 to column 2 makes three in a row.
TEST(InputScript, FeedsEachEventOnItsSquareAtItsTime) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint({".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
             "66.6..."});
    // Taken before the drag, so the checks follow this jewel and not whatever stands on 3 0
    // afterwards.
    engine::Ref<game::JewelObj> mover = h.JewelAt(3, 0);
    // Opening the board has already used up game time, so the script's times are offsets from now.
    double t = h.Elapsed();
    // The move stops off the square's centre, at 2.1 0.2, and must still count as column 2, row 0.
    std::string text = std::to_string(t + 0.05) + " press 3 0\n" + std::to_string(t + 0.1) +
                       " move 2.1 0.2\n" + std::to_string(t + 0.15) + " release 2 0\n";
    InputScript s = InputScript::Parse("s", text);
    ASSERT_EQ(s.error(), "");
    // Runs until every event is fed and 0.2 s have passed, which leaves frames after the release
    // at 0.15. Feeding comes before Frame so that each frame sees the events already due.
    while (!s.Done() || h.Elapsed() < t + 0.2) {
        s.FeedUntil(h.Elapsed());
        h.Frame();
        // Up to here only the press can have been fed, and a press alone must clear nothing.
        if (h.Elapsed() < t + 0.1) {
            EXPECT_FALSE(mover->Clearing());
        }
    }
    EXPECT_TRUE(mover->Clearing()) << "the drag swapped the 6 into its line";
    // The release has to end the hold, or the board would go on treating the pointer as down.
    EXPECT_FALSE(game::GameController::action->ishold);
}

TEST(InputScript, TheGameRefusesABadScriptAndReplaysAGoodOneExactly) {
    test::TempDir dir;
    test::WriteFile(dir.File("bad.txt"), "1.6 press 3 4\n1.7 jump 3 5\n");
    test::RunResult bad =
        RunGame("--headless --level 3 --seed 9 --frames 5 --input " + Quote(dir.File("bad.txt")));
    // The first line is valid, but the bad second one makes the program exit with 2 and name the
    // file and line.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("glimmerfizz: " + dir.File("bad.txt") +
                              ":2: unknown event \"jump\" (press, move or release)"),
              std::string::npos)
        << bad.output;

    // Presses and drags all over the board: whatever they swap, two runs swap the same. (Not a
    // boss level: its popup keeps the board covered until its button.)
    std::string script;
    double t = 1.6;
    for (int i = 0; i < 30; ++i) {
        // Steps of 3 over 7 columns and 5 over 9 rows visit 30 different squares: 0 0, then 3 5,
        // then 6 1. Odd turns drag one column on, even turns one row on. Some drags leave the
        // board, as at i = 9, which goes from 6 0 to 7 0.
        int x = i * 3 % 7, y = i * 5 % 9;
        int dx = i % 2, dy = 1 - dx;
        script +=
            std::to_string(t) + " press " + std::to_string(x) + " " + std::to_string(y) + "\n";
        script += std::to_string(t + 0.05) + " move " + std::to_string(x + dx) + " " +
                  std::to_string(y + dy) + "\n";
        script += std::to_string(t + 0.1) + " release " + std::to_string(x + dx) + " " +
                  std::to_string(y + dy) + "\n";
        // A drag lasts 0.1 s, so each release comes well before the next press; an overlap would
        // be refused as a press while the pointer is down. The last drag starts at 13.2 and ends
        // at 13.3, before the final dump at 16.
        t += 0.4;
    }
    test::WriteFile(dir.File("good.txt"), script);
    std::string dumps[2];
    for (int run = 0; run < 2; ++run) {
        std::string out = dir.File("state" + std::to_string(run) + ".jsonl");
        // Both runs share the seed and the script and differ only in the dump's file name, so any
        // difference in the dumps comes from the game itself.
        test::RunResult r =
            RunGame("--headless --level 4 --seed 9 --input " + Quote(dir.File("good.txt")) +
                    " --dump-state " + Quote(out) + " --at 1.5,8,16");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        dumps[run] = ReadFile(out);
    }
    // Compares the full text of all three states, not just the squares.
    EXPECT_EQ(dumps[0], dumps[1]);
    std::istringstream lines(dumps[0]);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    // Two runs that both ignored the script would also match, so the board at 8 s must differ from
    // the one at 1.5 s, before the first press at 1.6. Cutting each line at "squares" keeps the
    // fields ahead of it from making them differ.
    EXPECT_NE(first.substr(first.find("\"squares\"")), second.substr(second.find("\"squares\"")))
        << "the script played some swaps";
}
