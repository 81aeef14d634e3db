// Building the board: cell records from codes, the not-empty count, the frame's pieces, and the
// reader's log lines and branches on the real play screen.

#include "engine/GameObject.hpp"
#include "game/board/GribManager.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <map>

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
// Frame pieces of a board, counted by template.
std::map<std::string, int> FramePieces(const int (&rows)[9][7]) {
    test::Harness h;
    auto* root = engine::GameObject::Create("G");
    root->AddComponent<GameController>();
    auto* g = root->AddComponent<GribManager>();
    g->GribParent = engine::GameObject::Create("Cells");
    g->BorderParent = engine::GameObject::Create("Frame");
    g->CellObject = [] {
        auto* c = engine::GameObject::Create("Cell");
        engine::GameObject::Create("Overlay", c);
        c->AddComponent<CellObj>();
        return c;
    };
    const char* sideNames[4] = {"bottom", "top", "left", "right"};
    for (size_t i = 0; i < 4; ++i)
        g->border[i] = [n = sideNames[i]] { return engine::GameObject::Create(n); };
    for (size_t i = 0; i < 8; ++i)
        g->corner[i] = [i] {
            auto* c = engine::GameObject::Create("corner" + std::to_string(i));
            c->transform().localPosition = {0.5f, 0.5f, 0};
            return c;
        };
    Grid<int> map{};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 7; ++c)
            map[size_t(c)][size_t(8 - r)] = rows[r][c];
    g->Map = map;
    g->GribCreate(map);
    g->BorderCreate(map);
    std::map<std::string, int> counts;
    engine::Transform& frame = g->BorderParent->transform();
    for (int i = 0; i < frame.childCount(); ++i)
        ++counts[frame.GetChild(i)->gameObject().name];
    return counts;
}
} // namespace

TEST(Frame, PiecesFollowTheShape) {
    int full[9][7];
    for (auto& row : full)
        for (int& c : row)
            c = 1;
    auto f = FramePieces(full);
    EXPECT_EQ(f["top"], 7);
    EXPECT_EQ(f["bottom"], 7);
    EXPECT_EQ(f["left"], 9);
    EXPECT_EQ(f["right"], 9);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f["corner" + std::to_string(i)], 1) << i;
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(f["corner" + std::to_string(i)], 0) << i;

    int single[9][7] = {};
    single[4][3] = 1;
    auto s = FramePieces(single);
    for (const char* side : {"top", "bottom", "left", "right"})
        EXPECT_EQ(s[side], 1) << side;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s["corner" + std::to_string(i)], 1) << i;

    // A hole with cells on all four sides: four inner corners; cells only left and right: none.
    int hole[9][7];
    for (auto& row : hole)
        for (int& c : row)
            c = 1;
    hole[4][3] = 0;
    auto o = FramePieces(hole);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(o["corner" + std::to_string(i)], 1) << i;
    int gap[9][7] = {};
    gap[4][2] = gap[4][4] = 1;
    auto g = FramePieces(gap);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(g["corner" + std::to_string(i)], 0) << i;

    // Two cells touching only at a corner: no outer corner at the shared point, one inner
    // corner from each of the two empty squares beside them.
    int diag[9][7] = {};
    diag[4][3] = 1; // (3, 4)
    diag[3][4] = 1; // (4, 5), touching (3, 4) at its top-right corner
    auto d = FramePieces(diag);
    EXPECT_EQ(d["corner1"], 1) << "only the upper cell's own top-right corner";
    EXPECT_EQ(d["corner2"], 1);
    EXPECT_EQ(d["corner0"], 2);
    EXPECT_EQ(d["corner3"], 2);
    EXPECT_EQ(d["corner4"] + d["corner5"] + d["corner6"] + d["corner7"], 2);
}
