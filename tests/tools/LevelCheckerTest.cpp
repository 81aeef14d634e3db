// levelgen's check reads a level file with the game's own reader: every file the game plays passes
// the reading part of the check, and every file the game refuses fails it with the game's reason.

#include "LevelChecker.hpp"

#include "engine/Log.hpp"
#include "game/board/LevelFile.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The full board of plain cells with `centre` in the middle; lineEnd closes each row.
std::string Grid(const std::string& lineEnd = "\n", const char* centre = "2") {
    std::string text;
    for (int row = 0; row < 9; ++row) {
        for (int x = 0; x < 7; ++x) {
            text += (x > 0 ? "\t" : "") + std::string(row == 4 && x == 3 ? centre : "1");
        }
        text += lineEnd;
    }
    return text;
}

TEST(LevelChecker, ReadsEveryFileAsTheGameDoes) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"3", Grid() + "50\t90\t3"},
        {"3", Grid() + "50\t90\t3\n"}, // a final line feed is no token
        {"3", Grid() + "50\t90\t3\r\n"},
        {"3", Grid("\r\n") + "50\t90\t3\r\n"},
        {"3", Grid() + "50\t90\t3\t\t"},
        {"3", Grid() + "50\t90\t3\n\n\n"},
        {"3", Grid() + " 50 \t 90 \t 3 \n"},
        {"6", Grid() + "20\t270\t2\t"},
        {"6", Grid() + "20\t0\t2"},      // the time takes no part in play
        {"6", Grid() + "20\t270\t6"},    // any boss number has a look
        {"6", Grid() + "0\t270\t2"},     // a boss needs at least one hit
        {"6", Grid() + "20\t270\t0"},    // boss numbers start at 1
        {"6", Grid() + "20\t270"},       // one value short
        {"6", Grid() + "20\t270\t2\tx"}, // the last token must be the number
        {"6", Grid() + "+-5\t270\t2"},
        {"4", Grid()},
        {"4", Grid().substr(0, Grid().size() - 1)},
        {"4", Grid("\r\n")},
        {"4", Grid() + "\n\n"},
        {"4", Grid() + "5\t6\t7"}, // tokens after the grid count for nothing here
        {"4", Grid("\t")},
        {"4", Grid().substr(0, Grid().size() - 3)},
        {"4", Grid().replace(0, 1, "10")},
        {"4", Grid().replace(0, 1, "x")},
        {"4", Grid().replace(0, 1, "")},
        {"4", ""},
        {"classic", Grid("\n", "1")},
        {"classic", Grid("\r\n", "1") + "\n"},
    };
    for (const auto& c : cases) {
        const game::LevelFile game = game::LevelFile::Parse(c.name, c.text);
        const std::vector<std::string> problems = levelgen::LevelChecker::CheckText(c.name, c.text);
        const std::string shown = std::string(c.name) + ": \"" + engine::Echo(c.text, 400) + "\"";
        if (game.error.empty()) {
            EXPECT_TRUE(problems.empty()) << shown << "\nfirst problem: " << problems.front();
        } else {
            ASSERT_FALSE(problems.empty()) << shown << " is refused by the game: " << game.error;
            EXPECT_EQ(problems.front(), game.error) << shown;
        }
    }
}

} // namespace
