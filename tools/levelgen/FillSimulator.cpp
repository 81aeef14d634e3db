#include "FillSimulator.hpp"

#include <cassert>
#include <cstddef>

namespace levelgen {

FillSimulator::FillSimulator(const LevelBoard& board, int colourCount) : colours(colourCount) {
    assert(colours >= 1 && "FillSimulator needs at least one colour");
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            cellsModel.At(x, y).cellType = board.Type(x, y);
            cellsModel.At(x, y).effect = board.Effect(x, y);
        }
    }
    // Squares under a standing lock get nothing; gravity fills them once the lock breaks.
    filled = cellsModel.FillSquares();
    for (auto& column : jewels) {
        column.fill(EMPTY);
    }
}

int FillSimulator::FillsUntilMove(LevelRandom& random, int maxAttempts) {
    if (maxAttempts < 1) {
        return maxAttempts + 1;
    }
    // The game's own fill: whole fills drawn until one holds a move and no ready line.
    game::BoardModel model = cellsModel;
    const game::BoardModel::FillResult result =
        model.Fill(filled, maxAttempts, [&] { return random.Below(colours); });
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            jewels[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = model.At(x, y).jewel;
        }
    }
    return result.hasMove && !result.hasLine ? result.attempts : maxAttempts + 1;
}

void FillSimulator::Fill(LevelRandom& random) {
    for (auto& column : jewels) {
        column.fill(EMPTY);
    }
    game::BoardModel::DrawFill(jewels, filled, [&] { return random.Below(colours); });
}

bool FillSimulator::HasMove() const {
    game::BoardModel model = cellsModel;
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            model.At(x, y).jewel = JewelAt(x, y);
        }
    }
    return model.FindMove().has_value();
}

int FillSimulator::JewelAt(int x, int y) const {
    if (!LevelBoard::OnBoard(x, y)) {
        return EMPTY;
    }
    return jewels[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

} // namespace levelgen
