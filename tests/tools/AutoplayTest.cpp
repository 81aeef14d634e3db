// The autoplayer: the reference player's choice on hand-made boards, the level lists it takes,
// and whole runs of the executable: the same seed gives the same report, a level that cannot
// be won is reported at 0 %, and the report's files are well formed.

#include "BoardView.hpp"
#include "LevelList.hpp"
#include "MovePicker.hpp"
#include "Report.hpp"
#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using autoplay::BoardView;
using autoplay::MovePicker;
using autoplay::PlayerKind;
using autoplay::Swap;

// A colour pattern with no line and no move, for the squares a picture leaves open.
int Neutral(int x, int y) {
    // Along a row neighbours differ by 1, so a colour returns after 6 squares; up a column they
    // differ by 2, so it returns after 3. Column 0 reads 0 2 4 0 2 4 0 2 4 from the bottom.
    return (x + 2 * y) % 6;
}

// Jewels from 9 rows of 7 characters, top row first: '0'..'5' colours, 'M' multi-colour, 'S'
// star, 'B' a bomb of colour 0, '.' the neutral colour; cells from another picture: '1'..'4'
// layers, '#' ice on a layered cell, ' ' no cell.
BoardView Board(const std::vector<std::string>& jewels, const std::vector<std::string>& cells) {
    BoardView view;
    for (int row = 0; row < game::BOARD_H; ++row)
        for (int x = 0; x < game::BOARD_W; ++x) {
            // Pictures list the top row first while y counts upward, so with 9 rows picture row 0
            // is y = 8 and picture row 7 is y = 1.
            const int y = game::BOARD_H - 1 - row;
            autoplay::Square& s = view.At(x, y);
            const char c = cells[size_t(row)][size_t(x)];
            // A '#' stands for two things at once: the cell gets type 2, so there is a layer to
            // clear, and effect 5 puts the ice on it.
            s.cellType = c == ' ' ? 0 : (c == '#' ? 2 : c - '0');
            s.effect = c == '#' ? 5 : 0;
            // Where there is no cell the jewel picture is not read, so its character there has no
            // effect.
            if (s.cellType == 0) continue;
            const char j = jewels[size_t(row)][size_t(x)];
            // A bomb keeps jewel 0 and differs only in its power, so it still lines up with the 0s
            // around it.
            s.jewel = j == '.'   ? Neutral(x, y)
                      : j == 'M' ? 8
                      : j == 'S' ? 99
                      : j == 'B' ? 0
                                 : j - '0';
            s.power = j == 'B' ? 1 : 0;
        }
    return view;
}

const std::vector<std::string> PLAIN = {"1111111", "1111111", "1111111", "1111111", "1111111",
                                        "1111111", "1111111", "1111111", "1111111"};

// A swap has no direction: (2,1)-(2,2) and (2,2)-(2,1) are the same move, so both orders of the
// ends count as equal.
bool SameSwap(const Swap& a, const Swap& b) {
    const bool same = a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
    const bool flipped = a.x0 == b.x1 && a.y0 == b.y1 && a.x1 == b.x0 && a.y1 == b.y0;
    return same || flipped;
}

// Unlike SameSwap, the text keeps the order of the ends, so tests that compare texts also fix
// which end LegalSwaps names first.
std::string Text(const Swap& s) {
    return "(" + std::to_string(s.x0) + "," + std::to_string(s.y0) + ")-(" + std::to_string(s.x1) +
           "," + std::to_string(s.y1) + ")";
}

// Two moves on a board that holds no other: swapping (2,1) up makes 0 0 0 0 0 along the row
// y = 1 on plain cells, swapping (3,5) up makes 3 3 3 along y = 5 through (4,5).
const std::vector<std::string> TWO_MOVES = {".......", ".......", ".......", "....3..", ".......",
                                            ".......", ".......", "00.0...", "......."};
// The neutral colours supply the missing 0s: (2,2) holds (2 + 4) % 6 = 0, which drops into the
// gap, and (4,1) holds (4 + 2) % 6 = 0, which extends the line to five.
const Swap FIVE_IN_A_ROW{2, 1, 2, 2};
// Both (3,6) and (5,5) are neutral 15 % 6 = 3. The picture's 3 at (4,5) replaces a neutral 2, and
// that alone makes this line possible.
const Swap THREE_THROUGH_4_5{3, 5, 3, 6};

TEST(GreedyPlayer, PicksTheBestSwapOnHandMadeBoards) {
    struct Case {
        const char* what;
        std::vector<std::string> jewels;
        std::vector<std::string> cells;
        Swap best;
    };
    // The cases turn the same two moves against each other. Five jewels beat three until (4,5) is
    // layered. Three layered cells below the bomb at (1,1) then outweigh that single one. Ice on
    // (4,5) removes the second move altogether. In the last case the 0 at (3,1) is gone, so both
    // swaps clear three jewels, and only the line through (3,5) takes a jewel from under the star
    // in column 3.
    const std::vector<Case> cases = {
        {"with no layered cell in reach, the most jewels", TWO_MOVES, PLAIN, FIVE_IN_A_ROW},
        {"a layered cell cleared beats more plain jewels",
         TWO_MOVES,
         {"1111111", "1111111", "1111111", "1111211", "1111111", "1111111", "1111111", "1111111",
          "1111111"},
         THREE_THROUGH_4_5},
        {"a bomb in the line counts the layered cells of its block",
         {".......", ".......", ".......", "....3..", ".......", ".......", ".......", "0B.0...",
          "......."},
         {"1111111", "1111111", "1111111", "1111211", "1111111", "1111111", "1111111", "1111111",
          "2221111"},
         FIVE_IN_A_ROW},
        {"a jewel under ice joins no line, so its layer is out of reach",
         TWO_MOVES,
         {"1111111", "1111111", "1111111", "1111#11", "1111111", "1111111", "1111111", "1111111",
          "1111111"},
         FIVE_IN_A_ROW},
        {"once the star is out, of two equal swaps the one that brings it lower",
         {"...S...", ".......", ".......", "....3..", ".......", ".......", ".......", "00.....",
          "......."},
         PLAIN,
         THREE_THROUGH_4_5},
    };
    for (const Case& c : cases) {
        const BoardView board = Board(c.jewels, c.cells);
        // Each case has a single best swap, so the seed must not influence the result; ties are
        // the next test's subject.
        MovePicker picker(PlayerKind::Greedy, 7);
        const std::optional<Swap> pick = picker.Pick(board);
        ASSERT_TRUE(pick.has_value()) << c.what;
        std::string legal;
        // The failure message gives each legal swap with its layered cells, jewels and star row,
        // the figures on which the cases differ.
        for (const auto& o : board.LegalSwaps())
            legal += " " + Text(o.swap) + ":" + std::to_string(o.layeredCleared) + "/" +
                     std::to_string(o.jewelsCleared) + "/" + std::to_string(o.starRow);
        EXPECT_TRUE(SameSwap(*pick, c.best)) << c.what << ": picked " << Text(*pick)
                                             << ", expected " << Text(c.best) << "; legal" << legal;
    }
}

TEST(GreedyPlayer, BreaksTiesAtRandomAmongTheBestOnly) {
    // Two lines of three over plain cells: down column 0 and along y = 5.
    const BoardView board = Board({".......", ".......", ".......", "....3..", ".......", ".......",
                                   ".......", "0......", "......."},
                                  PLAIN);
    // Column 0 reads 0 0 4 0 from the bottom, so swapping (0,2) with (0,3) completes it; the other
    // move is the one through (4,5). With two legal swaps asserted here, the loop below can
    // dereference each pick.
    ASSERT_EQ(board.LegalSwaps().size(), 2u);
    std::set<std::string> picked;
    // A fair choice between two swaps would miss one of them in all 40 seeds with odds of about 1
    // in 2^39, so a missing entry means the tie is not broken at random.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        MovePicker picker(PlayerKind::Greedy, seed);
        picked.insert(Text(*picker.Pick(board)));
    }
    // Comparing whole sets checks both halves: each of the tied swaps turns up, and nothing else
    // does.
    EXPECT_EQ(picked, (std::set<std::string>{"(0,2)-(0,3)", "(3,5)-(3,6)"}));
}

TEST(BoardView, LegalSwapsFollowTheSwapRule) {
    // The multi-colour jewel swaps with any jewel but the star; 5 5 1 5 would line up if the
    // last 5 did not stand on ice.
    const BoardView board = Board({"M......", "S......", ".......", ".......", ".......", ".......",
                                   ".......", "5515...", "......."},
                                  {"1111111", "1111111", "1111111", "1111111", "1111111", "1111111",
                                   "1111111", "111#111", "1111111"});
    std::vector<std::string> swaps;
    for (const auto& o : board.LegalSwaps())
        swaps.push_back(Text(o.swap));
    // An exact list also shows that a swap is listed once, not again from its other end.
    EXPECT_EQ(swaps, (std::vector<std::string>{"(0,8)-(1,8)"}));
}

TEST(LevelList, ReadsRangesAndLists) {
    struct Case {
        std::string text;
        std::optional<std::vector<int>> levels;
    };
    // A parsed list comes back sorted and without repeats, so "9,2-3,3" gives 2, 3, 9. Levels run
    // from 1 to 720, and one bad piece refuses the whole text: "1," yields nothing, not level 1.
    const std::vector<Case> cases = {
        {"5", std::vector<int>{5}},
        {"1-3", std::vector<int>{1, 2, 3}},
        {"9,2-3,3", std::vector<int>{2, 3, 9}},
        {"718-720", std::vector<int>{718, 719, 720}},
        {"0", std::nullopt},
        {"721", std::nullopt},
        {"3-1", std::nullopt},
        {"1,", std::nullopt},
        {"", std::nullopt},
        {"a-b", std::nullopt},
        {"1--2", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoplay::LevelList::Parse(c.text), c.levels) << c.text;
}

autoplay::PlayResult Play(int level, bool won, int secondsLeft, int moves, int reshuffles = 0) {
    autoplay::PlayResult r;
    r.level = level;
    r.won = won;
    r.secondsLeft = secondsLeft;
    r.moves = moves;
    r.reshuffles = reshuffles;
    return r;
}

// Rows go out as soon as their level and every level before it are done, whatever order the
// plays finish in, with the figures a sort of every play would give.
TEST(Report, HandsOnEachLevelInOrderOnceItAndThoseBeforeAreDone) {
    // Declared before the report because the callback holds a reference to it and must not outlive
    // it.
    std::vector<int> handedOn;
    autoplay::Report report({2, 3, 5}, 4,
                            [&](const autoplay::LevelStats& s) { handedOn.push_back(s.level); });
    // With four plays due per level, level 3 is complete after play 5 but has to wait for level 2,
    // whose fourth play is play 8. That play releases both rows at once. Level 5 gets one play of
    // its four, so only Finish hands it on.
    const std::vector<autoplay::PlayResult> plays = {
        Play(3, true, 100, 10), Play(2, true, 30, 5, 1), Play(3, true, 120, 12),
        Play(2, false, 0, 9),   Play(3, true, 110, 11),  Play(3, false, 0, 40),
        Play(2, true, 10, 7),   Play(5, true, 50, 3),    Play(2, true, 20, 11, 2),
    };
    const std::vector<std::vector<int>> expected = {{}, {}, {}, {}, {}, {}, {}, {}, {2, 3}};
    for (size_t i = 0; i < plays.size(); ++i) {
        report.Add(plays[i]);
        EXPECT_EQ(handedOn, expected[i]) << "after play " << i;
    }
    report.Finish();
    EXPECT_EQ(handedOn, (std::vector<int>{2, 3, 5})) << "a run cut short reports what it has";
    const std::vector<autoplay::LevelStats>& rows = report.Levels();
    ASSERT_EQ(rows.size(), 3u);
    // Seconds left count wins only: 10, 20, 30 give the median 20 and the low figure 10, while the
    // lost play's 0 is left out. Moves count every play: 5, 7, 9, 11 give 8. Three reshuffles over
    // four plays give 0.75.
    EXPECT_EQ(autoplay::Report::CsvRow(rows[0]), "2,4,3,0.750,20.0,10.0,8.0,0.75,0\n");
    // The lost play's 40 moves do count here: 10, 11, 12, 40 have the median 11.5.
    EXPECT_EQ(autoplay::Report::CsvRow(rows[1]), "3,4,3,0.750,110.0,100.0,11.5,0.00,0\n");
    EXPECT_EQ(autoplay::Report::CsvRow(rows[2]), "5,1,1,1.000,50.0,50.0,3.0,0.00,0\n");
}

// ---- Whole runs of the executable.

std::string Quote(const std::string& text) {
    // Nothing is special to the shell inside single quotes except the quote itself, so each one
    // closes the text, adds an escaped quote and reopens: it's becomes 'it'\''s'. Empty text
    // becomes '', which still counts as an argument.
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The arguments reach the shell as they are, so options split at spaces and callers must Quote
// their paths. A status that is no normal exit becomes -1, which matches no code the tests expect.
int RunAutoplay(const std::string& arguments) {
    const std::string command = Quote(GF_AUTOPLAY_EXE) + " " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binary mode keeps the bytes as written, for exact comparison. A file that cannot be opened reads
// as empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

class AutoplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep tests that run at the same time in separate folders;
        // clearing the folder first removes anything an earlier process with the same id left
        // behind.
        directory = fs::temp_directory_path() /
                    ("autoplay_test_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }
    fs::path directory;
};

TEST_F(AutoplayRun, TheSameSeedGivesTheSameReport) {
    const std::string common = "--levels 4-5 --plays 3 --jobs 2 --out ";
    ASSERT_EQ(RunAutoplay(common + Quote((directory / "a").string()) + " --seed 5"), 0);
    ASSERT_EQ(RunAutoplay(common + Quote((directory / "b").string()) + " --seed 5"), 0);
    // The same seed with one worker instead of two: the order in which plays finish may differ,
    // but the report may not.
    ASSERT_EQ(RunAutoplay("--levels 4-5 --plays 3 --jobs 1 --seed 5 --out " +
                          Quote((directory / "c").string())),
              0);
    const std::string a = ReadFile(directory / "a" / "levels.csv");
    EXPECT_EQ(a, ReadFile(directory / "b" / "levels.csv"));
    EXPECT_EQ(a, ReadFile(directory / "c" / "levels.csv")) << "workers must not change plays";
    EXPECT_EQ(ReadFile(directory / "a" / "difficulty.svg"),
              ReadFile(directory / "b" / "difficulty.svg"));
}

TEST_F(AutoplayRun, ALevelThatCannotBeWonIsReportedAtZero) {
    // Level 4 with a layered cell alone in a corner: no line, bomb or lightning ever reaches it,
    // and the two rows of three at the top can make neither a line of four nor a bonus strike.
    fs::create_directories(directory / "Maps");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the run starts.
    std::ofstream(directory / "Maps" / "4") << "0\t0\t0\t0\t1\t1\t1\n0\t0\t0\t0\t1\t1\t1\n"
                                               "0\t0\t0\t0\t0\t0\t0\n0\t0\t0\t0\t0\t0\t0\n"
                                               "0\t0\t0\t0\t0\t0\t0\n0\t0\t0\t0\t0\t0\t0\n"
                                               "0\t0\t0\t0\t0\t0\t0\n0\t0\t0\t0\t0\t0\t0\n"
                                               "2\t0\t0\t0\t0\t0\t0\n";
    ASSERT_EQ(RunAutoplay("--levels 4 --plays 2 --jobs 1 --assets " + Quote(directory.string()) +
                          " --out " + Quote(directory.string())),
              0);
    const std::string csv = ReadFile(directory / "levels.csv");
    // The leading line feed ties the match to the start of a row: level 4, two plays, no wins,
    // rate 0.000.
    EXPECT_NE(csv.find("\n4,2,0,0.000,"), std::string::npos) << csv;
}

TEST_F(AutoplayRun, TheReportFilesAreWellFormed) {
    ASSERT_EQ(
        RunAutoplay("--levels 5-7 --plays 2 --player random --out " + Quote(directory.string())),
        0);
    std::istringstream csv(ReadFile(directory / "levels.csv"));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, autoplay::Report::CSV_HEADER);
    // The column count comes from the header, so a new column needs no change here as long as the
    // rows gain it too.
    const size_t columns = size_t(std::count(line.begin(), line.end(), ',')) + 1;
    int rows = 0;
    while (std::getline(csv, line)) {
        ++rows;
        EXPECT_EQ(size_t(std::count(line.begin(), line.end(), ',')) + 1, columns) << line;
        // Rows must follow level order: row 1 starts with "5,". Two characters are enough only
        // while the levels have one digit.
        EXPECT_EQ(line.substr(0, 2), std::to_string(4 + rows) + ",") << line;
        // The boss column: level 6 is a boss level.
        EXPECT_EQ(line.back(), rows == 2 ? '1' : '0') << line;
    }
    EXPECT_EQ(rows, 3);

    // The plot: an XML declaration, one svg element, and every element closed.
    const std::string svg = ReadFile(directory / "difficulty.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    // Names of the elements still open, innermost last; a closing tag must match the last one.
    std::vector<std::string> open;
    for (size_t i = svg.find('<'); i != std::string::npos; i = svg.find('<', i + 1)) {
        // The next '>' is taken as the tag's end, which holds while no attribute value contains
        // one.
        const size_t end = svg.find('>', i);
        ASSERT_NE(end, std::string::npos);
        const std::string tag = svg.substr(i + 1, end - i - 1);
        // The declaration and self-closing elements have no closing tag to wait for, so they stay
        // off the stack.
        if (tag[0] == '?' || tag.back() == '/') continue;
        const std::string name = tag.substr(tag[0] == '/' ? 1 : 0, tag.find(' '));
        if (tag[0] == '/') {
            // This has to stop the test, since back() and pop_back() on an empty vector are
            // undefined.
            ASSERT_FALSE(open.empty()) << tag;
            EXPECT_EQ(open.back(), name);
            open.pop_back();
        } else {
            open.push_back(name.substr(0, name.find(' ')));
        }
    }
    EXPECT_TRUE(open.empty());
}

// A level that cannot be read is no level: reported at 0 % it would steer the tuner. The run
// stops before any play, naming the file, as the game does.
TEST_F(AutoplayRun, ALevelThatCannotBeReadStopsTheRunNamingTheFile) {
    const fs::path assets = directory / "assets";
    const fs::path maps = assets / "Maps";
    fs::create_directories(maps);
    // Level 3 is a real level, so in the cases that use this folder only level 4 can stop the run.
    fs::copy_file(fs::path(GF_SOURCE_DIR) / "assets" / "Maps" / "3", maps / "3");
    const std::string level4 = (maps / "4").string();
    const struct {
        const char* what;
        std::string assets;
        // Puts the case's obstacle at level 4's path. The cases where nothing should be there pass
        // an empty function.
        void (*make)(const std::string& file);
        std::string file;
        const char* reason;
    } cases[] = {
        {"no assets folder", (directory / "none").string(), [](const std::string&) {},
         (directory / "none" / "Maps" / "3").string(), "not found"},
        {"a missing file", assets.string(), [](const std::string&) {}, level4, "not found"},
        {"a FIFO", assets.string(), [](const std::string& f) { mkfifo(f.c_str(), 0600); }, level4,
         "is not a regular file"},
        {"a folder", assets.string(), [](const std::string& f) { fs::create_directory(f); }, level4,
         "is not a regular file"},
        {"not a level", assets.string(), [](const std::string& f) { test::WriteFile(f, "x"); },
         level4, "refused"},
    };
    for (const auto& c : cases) {
        // Each case starts without the file, FIFO or folder the one before it made; remove_all
        // handles all three.
        fs::remove_all(level4);
        c.make(level4);
        // Opening a FIFO that has no writer can block for good, so the time limit turns a hang
        // into a failed case. The order of the redirections matters: stderr goes to the captured
        // output first, then stdout is discarded.
        const test::RunResult r =
            test::RunCommand("timeout -s KILL 60 " + Quote(GF_AUTOPLAY_EXE) +
                             " --levels 3-4 --plays 2 --jobs 2" + " --assets " + Quote(c.assets) +
                             " --out " + Quote((directory / "out").string()) + " 2>&1 >/dev/null");
        // Exit code 1 marks a level that cannot be read, as opposed to 2 for bad options.
        EXPECT_EQ(r.exitCode, 1) << c.what << ": " << r.output;
        EXPECT_NE(r.output.find("level file " + c.file + " " + c.reason), std::string::npos)
            << c.what << ": " << r.output;
        EXPECT_FALSE(fs::exists(directory / "out" / "levels.csv")) << c.what;
    }
}

// The report's folder is the caller's, its two files the autoplayer's: a link standing at
// either name is replaced, never written through.
TEST_F(AutoplayRun, TheReportReplacesLinksInsteadOfWritingThroughThem) {
    const fs::path out = directory / "out";
    fs::create_directories(out);
    test::WriteFile((directory / "victim").string(), "the player's file");
    fs::create_symlink(directory / "victim", out / "levels.csv");
    // This link dangles: writing through it would create its target, which the check on "created"
    // below would reveal.
    fs::create_symlink(directory / "created", out / "difficulty.svg");
    ASSERT_EQ(RunAutoplay("--levels 5 --plays 1 --out " + Quote(out.string())), 0);
    EXPECT_EQ(ReadFile(directory / "victim"), "the player's file");
    EXPECT_FALSE(fs::exists(directory / "created"));
    // ReadFile follows links, but the link's old target was just shown to be unchanged, so a
    // header found here comes from a new file.
    EXPECT_EQ(ReadFile(out / "levels.csv").rfind(autoplay::Report::CSV_HEADER, 0), 0u);
    EXPECT_FALSE(fs::is_symlink(out / "difficulty.svg"));
    // A temporary file left over from replacing the links would raise the count above two.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2)
        << "nothing beside the two files";
}

TEST_F(AutoplayRun, RefusesBadOptions) {
    // Covers values out of range (level 0, levels past 720, no plays), unknown words, an option
    // without its value and empty paths.
    for (const char* bad : {"--levels 0", "--levels 1-800", "--plays 0", "--player clever",
                            "--jobs x", "--frobnicate 1", "--plays", "--out ''", "--assets ''"})
        EXPECT_EQ(RunAutoplay(bad), 2) << bad;
}

} // namespace
