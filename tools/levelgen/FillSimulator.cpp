/*
 * Counts how many random fills a board needs before it offers a move. The constructor copies the
 * board's types and effects into a game model and works out once which squares get filled; each
 * count then runs on its own copy of that model, so one simulator can be asked again and again.
 */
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
}

int FillSimulator::FillsUntilMove(LevelRandom& random, int maxAttempts) const {
    // With no attempt allowed, nothing is drawn from random and the answer is still the limit plus
    // one.
    if (maxAttempts < 1) {
        return maxAttempts + 1;
    }
    game::BoardModel model = cellsModel;
    const game::BoardModel::FillResult result =
        model.Fill(filled, maxAttempts, [&] { return random.Below(colours); });
    return result.hasMove ? result.attempts : maxAttempts + 1;
}

} // namespace levelgen
