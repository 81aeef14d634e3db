// The board model against the play scene: the same boards, played through the components and
// asked of a model built from the level file and the jewels on the board, give the same moves,
// partners and lines; jewels fall to the model's landing rows and the powers clear its areas.

#include "game/board/BoardModel.hpp"

#include "game/board/JewelObj.hpp"
#include "game/board/LevelFile.hpp"
#include "game/board/Supporter.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace game;
using Rows = std::vector<std::string>;

namespace {

// The model of a board: cells from the level file's codes, jewels as they stand in the scene.
BoardModel ModelOf(const std::string& levelText, const test::PlayHarness& h) {
    const LevelFile file = LevelFile::Parse("7", levelText);
    EXPECT_EQ(file.error, "");
    BoardModel model;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y) {
            const int code = file.map[size_t(x)][size_t(y)];
            BoardSquare& square = model.At(x, y);
            if (code > 0) {
                square.cellType = code < 11 ? code : code / 10;
                square.effect = code < 11 ? NO_EFFECT : code % 10;
            }
            if (const JewelObj* j = h.JewelAt(x, y)) {
                square.jewel = j->jewel.JewelType;
                square.power = j->jewel.JewelPower;
            }
        }
    return model;
}

TEST(BoardModel, FindsTheMovesAndLinesTheSceneFinds) {
    const struct {
        const char* what;
        std::string level;
        Rows rows;
    } cases[] = {
        {"a dead board", test::FilledLevel(1), Rows(9, ".......")},
        {"the moving jewel comes after its partner in the scan",
         test::FilledLevel(1),
         {".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
          "66.6..."}},
        {"column order, then up, down, right, left",
         test::FilledLevel(1),
         {".......", ".......", ".......", ".......", ".66....", "...6.66", ".....6.", "......6",
          "......6"}},
        {"a multi-colour jewel takes any partner",
         test::FilledLevel(1),
         {".......", ".......", ".......", ".......", "...M...", ".......", ".......", ".......",
          "......."}},
        {"but not the star",
         test::FilledLevel(1),
         {".......", ".......", ".......", "...S...", "...M...", ".......", ".......", ".......",
          "......."}},
        {"a line through ice is no line",
         test::LevelWith({{2, 0, 15}}),
         {".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
          "666...."}},
        {"a jewel under ice does not move",
         test::LevelWith({{3, 0, 25}}),
         {".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
          "66.6..."}},
        {"an empty square that would make the line decides",
         test::FilledLevel(1),
         {".......", ".......", ".......", ".......", ".......", ".......", ".......", "..6....",
          "66-6..."}},
        {"lines standing on the board",
         test::FilledLevel(1),
         {".......", ".......", ".......", "..1....", "..1....", "..1....", ".......", ".......",
          "2222..."}},
        {"a board with holes",
         test::LevelWith({{3, 4, 0}, {3, 5, 0}, {0, 8, 0}}),
         {".......", ".......", ".......", ".......", "...6...", ".66....", ".......", ".......",
          "......."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::PlayHarness h(c.level);
        h.OpenPlayable();
        h.Paint(c.rows);
        const BoardModel model = ModelOf(c.level, h);
        Supporter* sp = Supporter::sp;
        const bool found = sp->isNoMoreMove();
        const std::optional<BoardModel::Move> move = model.FindMove();
        ASSERT_EQ(found, move.has_value());
        if (move) {
            EXPECT_EQ(sp->AvaiableMove[0], (engine::Vec2{float(move->x), float(move->y)}));
            EXPECT_EQ(sp->AvaiableMove[1],
                      (engine::Vec2{float(move->partnerX), float(move->partnerY)}));
        }
        // Every jewel's own partner, as the touch input asks for it.
        for (int x = 0; x < BOARD_W; ++x)
            for (int y = 0; y < BOARD_H; ++y) {
                JewelObj* j = h.JewelAt(x, y);
                if (!j) continue;
                const JewelObj* partner = sp->MoveChecker(x, y, j);
                const std::optional<BoardModel::Move> own =
                    model.PartnerOf(x, y, x, y, j->jewel.JewelType);
                ASSERT_EQ(partner != nullptr, own.has_value()) << "jewel at " << x << ", " << y;
                if (own) {
                    EXPECT_EQ(partner, h.JewelAt(own->partnerX, own->partnerY));
                }
                // The lines through its own square, as the landing check finds them.
                const int t = j->jewel.JewelType;
                const auto line = [&](int dx, int dy) {
                    const int n = model.RunLength(x, y, x, y, -dx, -dy, t) +
                                  model.RunLength(x, y, x, y, dx, dy, t);
                    return size_t(n >= 2 ? n : 0);
                };
                EXPECT_EQ(j->GetRow(j->jewel.JewelPosition, t, nullptr).size(), line(1, 0));
                EXPECT_EQ(j->GetCollumn(j->jewel.JewelPosition, t, nullptr).size(), line(0, 1));
            }
    }
}

TEST(BoardModel, JewelsFallWhereTheModelLandsThem) {
    const struct {
        const char* what;
        std::string level;
        Rows rows;
    } cases[] = {
        {"gaps under jewels",
         test::FilledLevel(1),
         {".......", "-......", ".-.....", "..--...", "...-...", "....-..", ".....--", "-.....-",
          "--....."}},
        {"a lock holds the fall above it",
         test::LevelWith({{2, 3, 14}, {4, 1, 24}}),
         {".......", ".......", "..-.-..", ".......", "..-....", "..-....", "....-..", "..-.-..",
          "..-.-.."}},
        {"holes are passed over",
         test::LevelWith({{1, 2, 0}, {1, 3, 0}, {5, 0, 0}}),
         {".......", ".......", ".......", ".......", ".......", ".-.....", ".......", ".....-.",
          ".-....."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::PlayHarness h(c.level);
        h.OpenPlayable();
        h.Paint(c.rows);
        BoardModel model = ModelOf(c.level, h);
        // Bottom up, as a gravity pass drops them; a locked jewel stays.
        for (int x = 0; x < BOARD_W; ++x)
            for (int y = 0; y < BOARD_H; ++y) {
                JewelObj* j = h.JewelAt(x, y);
                if (!j || model.At(x, y).effect == LOCK) continue;
                const int land = model.LandingRow(x, y);
                std::swap(model.At(x, y).jewel, model.At(x, land).jewel);
                j->getNewPosition();
                EXPECT_EQ(j->jewel.JewelPosition, (engine::Vec2{float(x), float(land)}))
                    << "the jewel from " << x << ", " << y;
            }
    }
}

TEST(BoardModel, PowerAreasAreWhatThePowersClear) {
    const struct {
        int power;
        void (GameController::*fire)(int, int);
    } powers[] = {{BOOM, &GameController::PBoom},
                  {ROW_LIGHTING, &GameController::PDestroyRow},
                  {COLLUMN_LIGHTING, &GameController::PDestroyCollumn}};
    const int squares[][2] = {{0, 0}, {3, 4}, {6, 8}, {0, 4}, {6, 0}};
    for (const auto& p : powers)
        for (const auto& sq : squares) {
            SCOPED_TRACE("power " + std::to_string(p.power) + " from " + std::to_string(sq[0]) +
                         ", " + std::to_string(sq[1]));
            test::PlayHarness h(test::FilledLevel(1));
            h.OpenPlayable();
            const auto before = h.Jewels();
            (GameController::action->*p.fire)(sq[0], sq[1]);
            Rows area(BOARD_H, std::string(BOARD_W, 'o'));
            BoardModel::PowerArea(p.power, sq[0], sq[1], [&](int x, int y) {
                area[size_t(BOARD_H - 1 - y)][size_t(x)] = 'x';
            });
            EXPECT_EQ(test::PlayHarness::Hit(before), area);
        }
}

} // namespace
