#include "FillSimulator.hpp"

#include <cassert>
#include <cstddef>

namespace levelgen {

namespace {

constexpr int MAX_REJECTED_DRAWS = 101;

} // namespace

FillSimulator::FillSimulator(const LevelBoard& board, int colourCount) : colours(colourCount) {
    assert(colours >= 1 && "FillSimulator needs at least one colour");
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        const std::size_t column = static_cast<std::size_t>(x);
        startRows[column] = board.TopLockRow(x);
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            const std::size_t row = static_cast<std::size_t>(y);
            cells[column][row] = board.HasCell(x, y);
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
    // Column by column from the left, bottom to top: the squares left of and below each square
    // are already drawn when it is, none of the others are. Squares under a standing lock get
    // nothing; gravity fills them once the lock breaks.
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = startRows[static_cast<std::size_t>(x)]; y < LevelBoard::ROWS; ++y) {
            if (HasCell(x, y)) {
                jewels[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
                    DrawColour(x, y, random);
            }
        }
    }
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

int FillSimulator::DrawColour(int x, int y, LevelRandom& random) const {
    // Only the two pairs already on the board can make a line with the new jewel; after too many
    // rejections the first colour is taken whatever it makes.
    for (int rejected = 0; rejected < MAX_REJECTED_DRAWS; ++rejected) {
        const int colour = random.Below(colours);
        const bool rowLine = x >= 2 && JewelAt(x - 1, y) == colour && JewelAt(x - 2, y) == colour;
        const bool columnLine =
            y >= 2 && JewelAt(x, y - 1) == colour && JewelAt(x, y - 2) == colour;
        if (!rowLine && !columnLine) {
            return colour;
        }
    }
    return 0;
}

} // namespace levelgen
