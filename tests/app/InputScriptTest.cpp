// The input script behind --input: what it accepts, what it refuses and where, the events it
// feeds to the board, and a scripted headless game that plays the same way twice.

#include "app/InputScript.hpp"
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

TEST(InputScript, ReadsTimedPressesMovesAndReleases) {
    InputScript s = InputScript::Parse("swaps.txt", "# a comment\n"
                                                    "1.6 press 3 4\n"
                                                    "\n"
                                                    "  1.65\tmove 3.5 4.25\r\n"
                                                    "1.7 release 4 4\n"
                                                    "1.7 move -1 9\n");
    ASSERT_EQ(s.error(), "");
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
        // strtod takes a leading vertical tab; the echo shows it, never the raw byte.
        {"2 press 3 4\n\v1 release 3 4\n", "s:2: time \\x0B1 goes back before the previous event"},
        {"1 press 3 4\n\n2 press 3 4\n", "s:3: press while the pointer is down since line 1"},
        {"# nothing held\n1 release 3 4\n", "s:2: release while the pointer is up"},
    };
    for (const auto& c : cases) {
        InputScript s = InputScript::Parse("s", c.text);
        EXPECT_EQ(s.error(), c.error) << c.text;
        EXPECT_TRUE(s.events().empty()) << c.text;
    }
    EXPECT_EQ(InputScript::Load("/nonexistent/script").error(), "/nonexistent/script: not found");
}

TEST(InputScript, FeedsEachEventOnItsSquareAtItsTime) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    h.Paint({".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
             "66.6..."});
    engine::Ref<game::JewelObj> mover = h.JewelAt(3, 0);
    double t = h.Elapsed();
    std::string text = std::to_string(t + 0.05) + " press 3 0\n" + std::to_string(t + 0.1) +
                       " move 2.1 0.2\n" + std::to_string(t + 0.15) + " release 2 0\n";
    InputScript s = InputScript::Parse("s", text);
    ASSERT_EQ(s.error(), "");
    while (!s.Done() || h.Elapsed() < t + 0.2) {
        s.FeedUntil(h.Elapsed());
        h.Frame();
        if (h.Elapsed() < t + 0.1) {
            EXPECT_FALSE(mover->Clearing());
        }
    }
    EXPECT_TRUE(mover->Clearing()) << "the drag swapped the 6 into its line";
    EXPECT_FALSE(game::GameController::action->ishold);
}

TEST(InputScript, TheGameRefusesABadScriptAndReplaysAGoodOneExactly) {
    test::TempDir dir;
    test::WriteFile(dir.File("bad.txt"), "1.6 press 3 4\n1.7 jump 3 5\n");
    test::RunResult bad =
        RunGame("--headless --level 3 --seed 9 --frames 5 --input " + Quote(dir.File("bad.txt")));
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
        int x = i * 3 % 7, y = i * 5 % 9;
        int dx = i % 2, dy = 1 - dx;
        script +=
            std::to_string(t) + " press " + std::to_string(x) + " " + std::to_string(y) + "\n";
        script += std::to_string(t + 0.05) + " move " + std::to_string(x + dx) + " " +
                  std::to_string(y + dy) + "\n";
        script += std::to_string(t + 0.1) + " release " + std::to_string(x + dx) + " " +
                  std::to_string(y + dy) + "\n";
        t += 0.4;
    }
    test::WriteFile(dir.File("good.txt"), script);
    std::string dumps[2];
    for (int run = 0; run < 2; ++run) {
        std::string out = dir.File("state" + std::to_string(run) + ".jsonl");
        test::RunResult r =
            RunGame("--headless --level 4 --seed 9 --input " + Quote(dir.File("good.txt")) +
                    " --dump-state " + Quote(out) + " --at 1.5,8,16");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        dumps[run] = ReadFile(out);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    std::istringstream lines(dumps[0]);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_NE(first.substr(first.find("\"squares\"")), second.substr(second.find("\"squares\"")))
        << "the script played some swaps";
}
