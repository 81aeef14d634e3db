/*
 * Copies the scene's two live grids into plain squares, then works out which swaps count and what
 * each would clear at once. FromGame takes the snapshot. LegalSwaps tries neighbouring pairs on a
 * copied board and asks game::BoardModel, through LineOn, about lines at both ends. The squares
 * found go to Evaluate, which lets jewel powers widen the set and counts the result. Past FromGame
 * nothing here reads the live grids, so a view goes stale once the board moves.
 */
#include "BoardView.hpp"

#include "game/board/CellObj.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelObj.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/rules/GameController.hpp"

#include <algorithm>

namespace autoplay {

namespace {

using game::BOARD_H;
using game::BOARD_W;

using game::MULTI_COLOUR;
using game::NO_EFFECT;
using game::STAR;

// Numbers squares column by column; Evaluate undoes it with i / BOARD_H and i % BOARD_H. Were
// BOARD_H 9, (2, 3) would give 21, and 21 / 9 = 2, 21 % 9 = 3.
int Index(int x, int y) {
    return x * BOARD_H + y;
}

} // namespace

BoardView BoardView::FromGame() {
    BoardView view;
    game::JewelSpawner* spawner = game::JewelSpawner::spawn;
    game::GribManager* grid = game::GribManager::cell;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y) {
            Square& s = view.At(x, y);
            // A missing grid, cell or jewel leaves the square's defaults in place. A jewel already
            // clearing is passed over too, so its square reads as empty.
            if (grid)
                if (game::CellObj* c = grid->GribCellObj[size_t(x)][size_t(y)].get()) {
                    s.cellType = c->cell.CellType;
                    s.effect = c->cell.CellEffect;
                }
            if (spawner)
                if (game::JewelObj* j = spawner->JewelGribScript[size_t(x)][size_t(y)].get();
                    j && !j->Clearing()) {
                    s.jewel = j->jewel.JewelType;
                    s.power = j->jewel.JewelPower;
                }
        }
    return view;
}

std::vector<int> BoardView::LineOn(const game::Grid<Square>& after, int x, int y, int t) {
    // The game's own question: the lines of a jewel standing on its square.
    game::BoardModel model;
    model.squares = after;
    std::vector<int> line;
    // The type must match because the caller asks about one particular jewel, the one it has just
    // moved here.
    if (model.LineType(x, y) != t) return line;
    const std::vector<std::array<int, 2>> members = model.LineMembers(x, y, x, y, t);
    if (members.empty()) return line;
    line.push_back(Index(x, y));
    for (const auto& m : members)
        line.push_back(Index(m[0], m[1]));
    return line;
}

std::vector<SwapOutcome> BoardView::LegalSwaps() const {
    std::vector<SwapOutcome> result;
    game::BoardModel model;
    model.squares = squares;
    auto movable = [&](int x, int y) { return model.Open(x, y) && model.HasJewel(x, y); };
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y) {
            if (!movable(x, y)) continue;
            // Each pair once: the right and the upper neighbour.
            const int dirs[2][2] = {{1, 0}, {0, 1}};
            for (const auto& d : dirs) {
                const int nx = x + d[0], ny = y + d[1];
                if (!game::OnBoard(nx, ny) || !movable(nx, ny)) continue;
                const int a = At(x, y).jewel, b = At(nx, ny).jewel;
                // Two equal jewels would leave the same types on the board, so the pair is dropped
                // before the grid is copied.
                if (a == b) continue;
                const bool starWithMulti =
                    (a == STAR || b == STAR) && (a == MULTI_COLOUR || b == MULTI_COLOUR);
                if (starWithMulti) continue;
                game::Grid<Square> after = squares;
                std::swap(after[size_t(x)][size_t(y)].jewel, after[size_t(nx)][size_t(ny)].jewel);
                std::swap(after[size_t(x)][size_t(y)].power, after[size_t(nx)][size_t(ny)].power);
                // After the exchange a stands on (nx, ny) and b on (x, y), hence the crossed
                // arguments.
                std::vector<int> cleared = LineOn(after, nx, ny, a);
                std::vector<int> second = LineOn(after, x, y, b);
                const bool multi = a == MULTI_COLOUR || b == MULTI_COLOUR;
                // A multi-colour jewel needs no line; other swaps count when at least one end
                // makes one.
                if (cleared.empty() && second.empty() && !multi) continue;
                cleared.insert(cleared.end(), second.begin(), second.end());
                if (multi) {
                    // The multi-colour jewel takes every jewel of its partner's colour.
                    const int colour = a == MULTI_COLOUR ? b : a;
                    // The multi-colour jewel goes as well, from the square it was moved to: (nx,
                    // ny) if it began at (x, y).
                    cleared.push_back(a == MULTI_COLOUR ? Index(nx, ny) : Index(x, y));
                    for (int cx = 0; cx < BOARD_W; ++cx)
                        for (int cy = 0; cy < BOARD_H; ++cy)
                            if (after[size_t(cx)][size_t(cy)].jewel == colour)
                                cleared.push_back(Index(cx, cy));
                }
                Swap s{x, y, nx, ny};
                result.push_back(Evaluate(s, after, cleared));
            }
        }
    return result;
}

SwapOutcome BoardView::Evaluate(const Swap& s, const game::Grid<Square>& after,
                                const std::vector<int>& cleared) const {
    // Powers of cleared jewels fire in turn and widen the cleared set.
    std::vector<bool> hit(size_t(BOARD_W * BOARD_H), false);
    std::vector<int> queue;
    auto add = [&](int x, int y) {
        if (!game::OnBoard(x, y)) return;
        const Square& q = after[size_t(x)][size_t(y)];
        // Empty squares and the star are never cleared, and hit lets a square in once. Overlapping
        // lines are therefore not counted twice, and powers that reach each other cannot loop for
        // ever.
        if (q.jewel == game::BoardModel::NO_JEWEL || q.jewel == STAR || hit[size_t(Index(x, y))])
            return;
        hit[size_t(Index(x, y))] = true;
        queue.push_back(Index(x, y));
    };
    for (int i : cleared)
        add(i / BOARD_H, i % BOARD_H);
    // The queue grows while it is walked, as PowerArea calls add for the squares it reaches. An
    // index stays valid when push_back moves the vector's storage; an iterator would not.
    for (size_t k = 0; k < queue.size(); ++k) {
        const int x = queue[k] / BOARD_H, y = queue[k] % BOARD_H;
        game::BoardModel::PowerArea(after[size_t(x)][size_t(y)].power, x, y, add);
    }
    SwapOutcome out;
    out.swap = s;
    for (int i : queue) {
        const Square& q = after[size_t(i / BOARD_H)][size_t(i % BOARD_H)];
        ++out.jewelsCleared;
        // Layers count just where no obstacle sits on the cell.
        if (q.cellType > game::PLAIN_CELL && q.effect == NO_EFFECT) ++out.layeredCleared;
    }
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            if (after[size_t(x)][size_t(y)].jewel == STAR) {
                int below = 0;
                for (int cy = 0; cy < y; ++cy)
                    if (hit[size_t(Index(x, cy))]) ++below;
                // Row 0 is the bottom, so the star sinks by one for each cleared square under it:
                // from row 5 with rows 1 and 3 cleared it ends on row 3.
                out.starRow = y - below;
            }
    return out;
}

} // namespace autoplay
