#include "FillSimulator.hpp"

#include <cassert>
#include <cstddef>

namespace levelgen {

FillSimulator::FillSimulator(const LevelBoard& board, int colourCount) : colours(colourCount) {
    assert(colours >= 1 && "FillSimulator needs at least one colour");
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        const std::size_t column = static_cast<std::size_t>(x);
        startRows[column] = board.TopLockRow(x);
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            const std::size_t row = static_cast<std::size_t>(y);
            filled[column][row] = board.HasCell(x, y) && y >= startRows[column];
            cellsModel.At(x, y).cellType = board.Type(x, y);
            cellsModel.At(x, y).effect = board.Effect(x, y);
        }
    }
    for (auto& column : jewels) {
        column.fill(EMPTY);
    }
}

int FillSimulator::FillsUntilMove(LevelRandom& random, int maxAttempts) {
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        Fill(random);
        if (HasMove()) {
            return attempt;
        }
    }
    return maxAttempts + 1;
}

void FillSimulator::Fill(LevelRandom& random) {
    for (auto& column : jewels) {
        column.fill(EMPTY);
    }
    // Squares under a standing lock get nothing; gravity fills them once the lock breaks.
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
