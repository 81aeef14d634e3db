// The board model against the play scene: the same boards, played through the components and
// asked of a model built from the level file and the jewels on the board, give the same lines,
// moves and partners; jewels fall to the model's landing rows, the powers clear its areas, and
// the fill and the reshuffle draw the model's boards from the same random draws.

#include "game/board/BoardModel.hpp"

#include "engine/Random.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelObj.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/LevelFile.hpp"
#include "game/board/Supporter.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

using namespace game;
using Rows = std::vector<std::string>;

namespace {

// The model of a board: cells from the level file's codes, jewels as they stand in the scene.
BoardModel ModelOf(const std::string& levelText, const test::PlayHarness& h) {
    // The model takes its cells from the level text and its jewels from the scene, so two boards
    // agree only if the scene built the same cells from that text.
    const LevelFile file = LevelFile::Parse("7", levelText);
    // A fatal assertion needs a void function, so a bad level text is reported here and the model
    // is still built.
    EXPECT_EQ(file.error, "");
    BoardModel model;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y) {
            // The map is indexed column first with row 0 at the bottom, the same coordinates as At
            // and JewelAt.
            const int code = file.map[size_t(x)][size_t(y)];
            BoardSquare& square = model.At(x, y);
            // A hole has code 0 and keeps the square's default cell type and effect; positive
            // codes are split into the two.
            if (code > 0) {
                square.cellType = CellTypeOfCode(code);
                square.effect = CellEffectOfCode(code);
            }
            // An empty square keeps the default jewel, which must read as NO_JEWEL for the grids
            // compared later to agree.
            if (const JewelObj* j = h.JewelAt(x, y)) {
                square.jewel = j->jewel.JewelType;
                square.power = j->jewel.JewelPower;
            }
        }
    return model;
}

// The jewel types of the scene's grids, BoardModel::NO_JEWEL where a square is empty.
Grid<int> SceneTypes(const test::PlayHarness& h) {
    Grid<int> types;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y) {
            const JewelObj* j = h.JewelAt(x, y);
            // Both grids mark an empty square with the same value, so one EXPECT_EQ covers gaps as
            // well as types.
            types[size_t(x)][size_t(y)] = j ? j->jewel.JewelType : BoardModel::NO_JEWEL;
        }
    return types;
}

// The model's half of the comparison, in the same column-first shape as SceneTypes, so a mismatch
// in a single square fails the whole grid.
Grid<int> ModelTypes(const BoardModel& model) {
    Grid<int> types;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            types[size_t(x)][size_t(y)] = model.At(x, y).jewel;
    return types;
}

// Lines, the move and every jewel's partner, as the landing check, the move finder and the
// touch input ask for them.
void CompareLinesMovesAndPartners(test::PlayHarness& h, const BoardModel& model) {
    Supporter* sp = Supporter::sp;
    // Despite its name, isNoMoreMove returns true when a move exists. It also leaves that move in
    // AvaiableMove, which is read below.
    const bool found = sp->isNoMoreMove();
    const std::optional<BoardModel::Move> move = model.FindMove();
    // A mismatch ends this helper but not the test, so the caller's later comparisons still run.
    ASSERT_EQ(found, move.has_value());
    if (move) {
        // Entry 0 is the jewel that moves and entry 1 the partner it swaps with. The order
        // matters, since the same two squares reversed would name the wrong mover.
        EXPECT_EQ(sp->AvaiableMove[0], (engine::Vec2{float(move->x), float(move->y)}));
        EXPECT_EQ(sp->AvaiableMove[1],
                  (engine::Vec2{float(move->partnerX), float(move->partnerY)}));
    }
    bool anyLine = false;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y) {
            JewelObj* j = h.JewelAt(x, y);
            if (!j) continue;
            SCOPED_TRACE("the jewel at " + std::to_string(x) + ", " + std::to_string(y));
            const JewelObj* partner = sp->MoveChecker(x, y, j);
            const int t = j->jewel.JewelType;
            // Both squares passed are the jewel's own, so this asks about the jewel where it
            // stands, as MoveChecker does.
            const std::optional<BoardModel::Move> own = model.PartnerOf(x, y, x, y, t);
            ASSERT_EQ(partner != nullptr, own.has_value());
            if (own) {
                // Comparing pointers checks which neighbour was chosen, not merely that one
                // exists; a jewel with several possible partners must get the same one from both
                // sides.
                EXPECT_EQ(partner, h.JewelAt(own->partnerX, own->partnerY));
            }
            // Adds the runs on either side of the jewel, leaving out the jewel itself, so two
            // others are needed for a line. In 2222 the second jewel has 1 on its left and 2 on
            // its right, giving 3; in a bare pair the sum is 1, and the expected list is empty.
            const auto line = [&](int dx, int dy) {
                const int n = model.RunLength(x, y, x, y, -dx, -dy, t) +
                              model.RunLength(x, y, x, y, dx, dy, t);
                return size_t(n >= 2 ? n : 0);
            };
            EXPECT_EQ(j->GetRow(j->jewel.JewelPosition, t, nullptr).size(), line(1, 0));
            EXPECT_EQ(j->GetCollumn(j->jewel.JewelPosition, t, nullptr).size(), line(0, 1));
            // The whole match list, square by square: the question the autoplayer asks too.
            std::vector<std::array<int, 2>> scene, asked;
            for (const auto& m : j->getList())
                scene.push_back({Idx(m->jewel.JewelPosition.x), Idx(m->jewel.JewelPosition.y)});
            // getList includes the jewel itself and LineMembers does not, so the jewel is put in
            // by hand. On a square that is not open it stays the sole entry.
            asked.push_back({x, y});
            if (model.Open(x, y))
                for (const auto& m : model.LineMembers(x, y, x, y, t))
                    asked.push_back(m);
            // The two sides may collect members in different orders. Sorting removes that
            // difference, yet a missing or doubled square still fails.
            std::sort(scene.begin(), scene.end());
            std::sort(asked.begin(), asked.end());
            EXPECT_EQ(scene, asked);
            // A list of three squares or more means a line through this jewel. One such jewel
            // anywhere is enough for HasLine to be expected true.
            anyLine = anyLine || scene.size() >= 3;
        }
    EXPECT_EQ(model.HasLine(), anyLine);
}

// The same random draws give the model's board: the fill of the level's cells, and the
// reshuffle around the star of the board as painted.
void CompareFillAndReshuffle(test::PlayHarness& h, BoardModel model, uint64_t seed) {
    JewelSpawner* spawner = JewelSpawner::spawn;
    // The draw must use the same number of colours as the spawner in the current mode, or equal
    // seeds would still give different jewels.
    const int colours = PLayerInfo::MODE == 1 ? LEVEL_COLOURS : CLASSIC_COLOURS;
    const auto draw = [colours] { return engine::Random::Range(0, colours); };
    const JewelObj* star = GameController::action->JewelStar.get();

    // Works on a copy, because the fill further down starts again from the board as painted.
    BoardModel reshuffled = model;
    // Model and scene share one global generator. The model draws first, then the same seed
    // rewinds the sequence for the scene, so any extra, missing or reordered draw shows up as a
    // different board.
    engine::Random::InitState(seed);
    const BoardModel::FillResult result =
        reshuffled.Reshuffle(JewelSpawner::MAX_FILL_ATTEMPTS, draw);
    engine::Random::InitState(seed);
    spawner->Reshuffle();
    EXPECT_EQ(SceneTypes(h), ModelTypes(reshuffled)) << "the reshuffle";
    // isNomove is the negative of hasMove. A reshuffle that runs out of attempts must therefore
    // report failure on both sides.
    EXPECT_EQ(!Supporter::sp->isNomove, result.hasMove);
    // Checking the model is enough here, since the scene was just found to hold the same types.
    EXPECT_FALSE(reshuffled.HasLine());
    // Boards without a star have a null JewelStar. Where there is one, the grid must hold that
    // very object at its recorded position, not another jewel of the star's type.
    if (star) {
        EXPECT_EQ(h.JewelAt(Idx(star->jewel.JewelPosition.x), Idx(star->jewel.JewelPosition.y)),
                  star)
            << "the star keeps its square";
    }

    // Empties the jewels but keeps cell types and effects, so the squares to fill follow from
    // holes and locks alone.
    BoardModel filled = model;
    for (auto& column : filled.squares)
        for (BoardSquare& square : column)
            square.jewel = BoardModel::NO_JEWEL;
    // A different seed from the reshuffle's, so the two comparisons do not rest on the same
    // sequence.
    engine::Random::InitState(seed + 1);
    filled.Fill(filled.FillSquares(), JewelSpawner::MAX_FILL_ATTEMPTS, draw);
    engine::Random::InitState(seed + 1);
    // The scene still holds the reshuffled jewels at this point, so the grids agree only if the
    // fill replaces them.
    spawner->JewelMapCreate(GribManager::cell->Map);
    EXPECT_EQ(SceneTypes(h), ModelTypes(filled)) << "the fill";
    EXPECT_FALSE(filled.HasLine());
}

// Bottom up, as a gravity pass drops them; a locked jewel stays.
void CompareLandingRows(test::PlayHarness& h, BoardModel model) {
    // Lower jewels must settle first, because the ones above land on them. In the case with gaps
    // under jewels, column 0 is empty in rows 0 and 1: the jewel at row 2 lands on 0, then the one
    // at row 3 on 1.
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y) {
            JewelObj* j = h.JewelAt(x, y);
            if (!j || model.At(x, y).effect == LOCK) continue;
            const int land = model.LandingRow(x, y);
            // Moves the jewel in the model too, so the next landing row is computed from the
            // settled board. When the jewel does not fall, the square swaps with itself and
            // nothing changes.
            std::swap(model.At(x, y).jewel, model.At(x, land).jewel);
            j->getNewPosition();
            EXPECT_EQ(j->jewel.JewelPosition, (engine::Vec2{float(x), float(land)}))
                << "the jewel from " << x << ", " << y;
        }
}

// Each power fired from (px, py) on the painted board clears the jewels of its area, but for
// the star and, for a row or a column, the jewels under an obstacle, which break instead. A
// clear breaks its neighbours' obstacles at once, so every power gets a board of its own.
void ComparePowerAreas(const std::string& level, int mode, const Rows& rows,
                       const BoardModel& model, int px, int py) {
    // Pairs each power's number, which the model takes, with the controller method that fires it
    // in the scene.
    const struct {
        int power;
        void (GameController::*fire)(int, int);
    } powers[] = {{BOOM, &GameController::PBoom},
                  {ROW_LIGHTING, &GameController::PDestroyRow},
                  {COLLUMN_LIGHTING, &GameController::PDestroyCollumn}};
    for (const auto& p : powers) {
        SCOPED_TRACE("power " + std::to_string(p.power));
        test::PlayHarness h(level, mode == 1 ? 7 : 1, mode);
        h.OpenPlayable();
        h.Paint(rows);
        // Taken before firing, since Hit compares these jewels with the board afterwards.
        const auto before = h.Jewels();
        (GameController::action->*p.fire)(px, py);
        // Hit supplies the characters for squares that held no jewel. The loop then sets each
        // jewel square to o, spared, and the model's area turns some of those to x, cleared.
        Rows expected = test::PlayHarness::Hit(before);
        for (int x = 0; x < BOARD_W; ++x)
            for (int y = 0; y < BOARD_H; ++y)
                if (before[size_t(x)][size_t(y)])
                    expected[size_t(BOARD_H - 1 - y)][size_t(x)] = 'o';
        BoardModel::PowerArea(p.power, px, py, [&](int x, int y) {
            const BoardSquare& s = model.At(x, y);
            // The bomb clears jewels under obstacles too. With ice at (3, 0) and the powers fired
            // from (3, 1), the column power must leave the iced jewel at o.
            const bool shielded = p.power != BOOM && s.effect != NO_EFFECT;
            if (s.jewel != BoardModel::NO_JEWEL && s.jewel != STAR && !shielded)
                expected[size_t(BOARD_H - 1 - y)][size_t(x)] = 'x';
        });
        EXPECT_EQ(test::PlayHarness::Hit(before), expected);
    }
}

// Each case goes through the read-only questions first, then the reshuffle and fill, then the
// falls on a repainted board, and last the powers, each in a scene of its own.
TEST(BoardModel, PlaysEveryBoardAsTheSceneDoes) {
    // Rows are written top line first, while cell triples give x, y from the bottom, and code: {3,
    // 0, 25} lies under the second 6 group of 66.6... in the last line. A dash is an empty square.
    // powerX and powerY choose where the powers are fired, and the corner and edge cases test
    // areas cut off by the border.
    const struct {
        const char* what;
        std::string level;
        Rows rows;
        int powerX, powerY;
        int mode = 1;
    } cases[] = {
        {"a dead board", test::FilledLevel(1), Rows(9, "......."), 0, 0},
        {"the moving jewel comes after its partner in the scan",
         test::FilledLevel(1),
         {".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
          "66.6..."},
         6,
         8},
        {"column order, then up, down, right, left",
         test::FilledLevel(1),
         {".......", ".......", ".......", ".......", ".66....", "...6.66", ".....6.", "......6",
          "......6"},
         3,
         4},
        {"a multi-colour jewel takes any partner",
         test::FilledLevel(1),
         {".......", ".......", ".......", ".......", "...M...", ".......", ".......", ".......",
          "......."},
         3,
         4},
        {"but not the star",
         test::FilledLevel(1),
         {".......", ".......", ".......", "...S...", "...M...", ".......", ".......", ".......",
          "......."},
         3,
         4},
        {"multi-colour jewels line up with each other",
         test::FilledLevel(1),
         {".......", ".......", ".......", ".......", ".......", "..M....", "..M....", ".......",
          "MMM.S.."},
         2,
         1},
        {"a line through ice is no line",
         test::LevelWith({{2, 0, 15}}),
         {".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
          "666...."},
         4,
         6},
        {"a jewel under ice does not move",
         test::LevelWith({{3, 0, 25}}),
         {".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
          "66.6..."},
         3,
         1},
        {"an empty square that would make the line decides",
         test::FilledLevel(1),
         {".......", ".......", ".......", ".......", ".......", ".......", ".......", "..6....",
          "66-6..."},
         2,
         0},
        {"lines standing on the board",
         test::FilledLevel(1),
         {".......", ".......", ".......", "..1....", "..1....", "..1....", ".......", ".......",
          "2222..."},
         2,
         4},
        {"a board with holes",
         test::LevelWith({{3, 4, 0}, {3, 5, 0}, {0, 8, 0}}),
         {".......", ".......", ".......", ".......", "...6...", ".66....", ".......", ".......",
          "......."},
         3,
         5},
        {"gaps under jewels",
         test::FilledLevel(1),
         {".......", "-......", ".-.....", "..--...", "...-...", "....-..", ".....--", "-.....-",
          "--....."},
         5,
         2},
        {"locks hold the fall above them, and the fill starts at the topmost",
         test::LevelWith({{2, 3, 14}, {4, 1, 24}, {4, 6, 14}}),
         {".......", ".......", "..-.-..", ".......", "..-....", "..-....", "....-..", "..-.-..",
          "..-.-.."},
         3,
         3},
        {"holes are passed over",
         test::LevelWith({{1, 2, 0}, {1, 3, 0}, {5, 0, 0}}),
         {".......", ".......", ".......", ".......", ".......", ".-.....", ".......", ".....-.",
          ".-....."},
         1,
         4},
        {"the top right corner", test::FilledLevel(1), Rows(9, "......."), 6, 8},
        {"the left edge", test::FilledLevel(1), Rows(9, "......."), 0, 4},
        {"the bottom right corner", test::FilledLevel(1), Rows(9, "......."), 6, 0},
        {"the star under a lock's column",
         test::LevelWith({{5, 2, 14}}),
         {".....S.", ".......", ".......", ".......", ".......", ".......", ".....-.", ".....-.",
          "......."},
         5,
         8},
        {"classic mode draws seven colours", test::FilledLevel(1), Rows(9, "......."), 4, 0, 0},
    };
    uint64_t seed = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the block so that it outlives the harness. That harness is gone before
        // ComparePowerAreas creates others, so two play scenes do not exist at once.
        BoardModel model;
        {
            test::PlayHarness h(c.level, c.mode == 1 ? 7 : 1, c.mode);
            h.OpenPlayable();
            h.Paint(c.rows);
            model = ModelOf(c.level, h);
            CompareLinesMovesAndPartners(h, model);
            // Each case uses two seeds, this one and the next, hence the step of 2: the first case
            // gets 13 and 14, the second 15 and 16.
            CompareFillAndReshuffle(h, model, seed += 2);
            // The fill replaced the board, so it is painted again and a new model is read from it.
            h.Paint(c.rows);
            CompareLandingRows(h, ModelOf(c.level, h));
        }
        ComparePowerAreas(c.level, c.mode, c.rows, model, c.powerX, c.powerY);
    }
}

} // namespace
