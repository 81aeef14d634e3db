// Building the board: cell records from codes, the not-empty count, the frame's pieces, and the
// reader's log lines and branches on the real play screen.

#include "engine/GameObject.hpp"
#include "game/board/GribManager.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "support/BoardFrame.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace game;

TEST(Cells, CodesBecomeTypesAndEffects) {
    test::Harness h;
    auto* g = engine::GameObject::Create("G")->AddComponent<GribManager>();
    const struct {
        int code, type, effect;
    } table[] = {{1, 1, 0},  {2, 2, 0},  {9, 9, 0},  {14, 1, 4},
                 {15, 1, 5}, {25, 2, 5}, {34, 3, 4}, {123, 12, 3}};
    for (const auto& c : table) {
        Cell cell = g->SetCell(c.code, 3, 5);
        EXPECT_EQ(cell.CellType, c.type) << c.code;
        EXPECT_EQ(cell.CellEffect, c.effect) << c.code;
        EXPECT_EQ(cell.CellPosition, (engine::Vec2{3, 5}));
    }
}

TEST(Cells, OnlyLayeredCellsCountTowardTheStar) {
    int rows[9][7] = {}; // rows[0] is the top row
    rows[0][0] = 1;
    rows[0][1] = 2;
    rows[0][2] = 3;
    rows[0][3] = 14; // plain cell with a lock: nothing to clear
    rows[0][4] = 25; // one layer under ice
    test::PlayHarness h(test::LevelText(rows));
    h.Open();
    h.Frames(3);
    EXPECT_EQ(GameController::action->CellNotEmpty, 3);
    GribManager* g = GribManager::cell;
    EXPECT_TRUE(g->GribCellObj[0][8]);
    EXPECT_FALSE(g->GribCellObj[0][7]) << "code 0: no cell";
    EXPECT_FALSE(g->GribCell[5][8]);
    // Every square has a clear-effect object, with or without a cell.
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            EXPECT_TRUE(EffectSpawner::effect->JewelCrashArray[size_t(x)][size_t(y)]);
}

TEST(Reader, BossAndOrdinaryBranchesLogAndSetTheClock) {
    {
        test::PlayHarness h(test::FilledLevel(1, "50\t90\t3"), 3);
        h.Open();
        h.Frames(2);
        EXPECT_TRUE(h.log().Contains("Level number - 3"));
        EXPECT_TRUE(h.log().Contains("Boss Level"));
        EXPECT_TRUE(h.log().Contains("P - 50 ---- Time - 90"));
        EXPECT_EQ(GameController::action->bossHealth, 50);
        EXPECT_EQ(EffectSpawner::effect->bossNumber, 3);
        EXPECT_EQ(Timer::timer->GameTime, 270);
    }
    {
        test::PlayHarness h(test::FilledLevel(1), 4);
        h.Open();
        h.Frames(2);
        EXPECT_TRUE(h.log().Contains("Level number - 4"));
        EXPECT_TRUE(h.log().Contains("Boy Player Level"));
        EXPECT_FALSE(h.log().Contains("Boss Level"));
        EXPECT_EQ(Timer::timer->GameTime, 270);
    }
    {
        test::PlayHarness h(test::FilledLevel(1), 1, 0);
        h.Open();
        h.Frames(2);
        EXPECT_TRUE(h.log().Contains("Boy Player Level"));
        EXPECT_FALSE(h.log().ContainsSubstring("Level number"));
    }
}

TEST(Reader, ARefusedFileLogsOnceAndBuildsNoBoard) {
    test::PlayHarness h("1\t1\t1\n", 7);
    h.Open();
    h.Seconds(2.0);
    EXPECT_TRUE(h.log().ContainsSubstring("Level file \"Maps/7\" refused: only 3 tokens"));
    EXPECT_FALSE(GribManager::cell->GribCellObj[0][8]);
    EXPECT_EQ(h.JewelAt(0, 8), nullptr);
}

namespace {
using Shape = std::vector<std::string>;

// Frame pieces of a board, counted by template.
std::map<std::string, int> FramePieces(const Shape& shape) {
    std::map<std::string, int> counts;
    for (const test::PlacedPiece& p :
         test::PlaceFrame(shape, test::NamedSides(), test::NamedCorners({0.5f, 0.5f})))
        ++counts[p.name];
    return counts;
}

// A shape of no cells but the given rows (top row first) at the given row indices.
Shape Empty(std::initializer_list<std::pair<int, const char*>> rows) {
    Shape shape(9, "0000000");
    for (auto [r, row] : rows)
        shape[size_t(r)] = row;
    return shape;
}
} // namespace

TEST(Frame, PiecesFollowTheShape) {
    auto f = FramePieces(Shape(9, "1111111"));
    EXPECT_EQ(f["top"], 7);
    EXPECT_EQ(f["bottom"], 7);
    EXPECT_EQ(f["left"], 9);
    EXPECT_EQ(f["right"], 9);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f["corner" + std::to_string(i)], 1) << i;
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(f["corner" + std::to_string(i)], 0) << i;

    auto s = FramePieces(Empty({{4, "0001000"}}));
    for (const char* side : {"top", "bottom", "left", "right"})
        EXPECT_EQ(s[side], 1) << side;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s["corner" + std::to_string(i)], 1) << i;

    // A hole with cells on all four sides: four inner corners; cells only left and right: none.
    Shape hole(9, "1111111");
    hole[4] = "1110111";
    auto o = FramePieces(hole);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(o["corner" + std::to_string(i)], 1) << i;
    auto g = FramePieces(Empty({{4, "0010100"}}));
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(g["corner" + std::to_string(i)], 0) << i;

    // Two cells touching only at a corner: no outer corner at the shared point, one inner
    // corner from each of the two empty squares beside them. (3, 4) and (4, 5), touching at
    // the lower one's top-right corner.
    auto d = FramePieces(Empty({{3, "0000100"}, {4, "0001000"}}));
    EXPECT_EQ(d["corner1"], 1) << "only the upper cell's own top-right corner";
    EXPECT_EQ(d["corner2"], 1);
    EXPECT_EQ(d["corner0"], 2);
    EXPECT_EQ(d["corner3"], 2);
    EXPECT_EQ(d["corner4"] + d["corner5"] + d["corner6"] + d["corner7"], 2);
}

// Three cells in an L in the bottom-left corner, every piece written out: its square (the
// template offsets are zero here) and its template.
TEST(Frame, AnLShapeGetsEightSidesAndSixCornersOnTheirSquares) {
    auto placed = test::PlaceFrame(Empty({{7, "1000000"}, {8, "1100000"}}), test::NamedSides(),
                                   test::NamedCorners());
    std::multiset<std::string> got;
    for (const test::PlacedPiece& p : placed)
        got.insert(p.name + " " + std::to_string(int(p.at.x)) + "," + std::to_string(int(p.at.y)));
    const std::multiset<std::string> expected = {
        // (0, 0): open to the left and below, with its outer bottom-left corner.
        "left 0,0", "bottom 0,0", "corner2 0,0",
        // (1, 0): open to the right, above and below; outer top-right and bottom-right.
        "right 1,0", "top 1,0", "bottom 1,0", "corner1 1,0", "corner3 1,0",
        // (0, 1): open to the left, right and above; outer top-left and top-right.
        "left 0,1", "right 0,1", "top 0,1", "corner0 0,1", "corner1 0,1",
        // The notch (1, 1): cells to its left and below, the inner corner hung on (0, 0).
        "corner6 0,0"};
    EXPECT_EQ(got, expected);
}
