/*
 * Answers questions about a board snapshot: which lines stand, which squares a fill draws and
 * which swap makes a line. The line tests rest on RunLength, which counts matching squares in one
 * direction; MakesLine and LineMembers join opposite directions, and PartnerOf and FindMove try
 * MakesLine on neighbouring squares. MovePossible looks at no colours, only at where jewels can
 * stand. Nothing here changes the squares.
 */
#include "game/board/BoardModel.hpp"

#include <array>

namespace game {

int BoardModel::RunLength(int px, int py, int jx, int jy, int dx, int dy, int t) const {
    int n = 0;
    Run(
        px, py, jx, jy, dx, dy, [&](int x, int y) { return LineType(x, y) == t; },
        [&](int, int) { ++n; });
    return n;
}

bool BoardModel::MakesLine(int px, int py, int jx, int jy, int t) const {
    // (px, py) itself isn't counted, so two matches beside it make three; one on each side is
    // enough.
    return RunLength(px, py, jx, jy, -1, 0, t) + RunLength(px, py, jx, jy, 1, 0, t) >= 2 ||
           RunLength(px, py, jx, jy, 0, 1, t) + RunLength(px, py, jx, jy, 0, -1, t) >= 2;
}

std::vector<std::array<int, 2>> BoardModel::LineMembers(int px, int py, int jx, int jy,
                                                        int t) const {
    std::vector<std::array<int, 2>> members;
    const int left = RunLength(px, py, jx, jy, -1, 0, t),
              right = RunLength(px, py, jx, jy, 1, 0, t);
    // Each axis counts alone: with one match on the left, none on the right and two above, the row
    // adds nothing and the column adds two.
    if (left + right >= 2)
        for (int x = px - left; x <= px + right; ++x)
            if (x != px) members.push_back({x, py});
    const int up = RunLength(px, py, jx, jy, 0, 1, t), down = RunLength(px, py, jx, jy, 0, -1, t);
    if (up + down >= 2)
        for (int y = py + up; y >= py - down; --y)
            if (y != py) members.push_back({px, y});
    return members;
}

bool BoardModel::HasLine() const {
    // Empty squares are skipped because NO_JEWEL equals itself: three of them in a row would pass
    // for a line.
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            if (LineType(x, y) != NO_JEWEL && MakesLine(x, y, x, y, At(x, y).jewel)) return true;
    return false;
}

Grid<bool> BoardModel::FillSquares() const {
    Grid<bool> filled{};
    for (int x = 0; x < BOARD_W; ++x) {
        int start = 0;
        // No break here, so start ends on the topmost lock: with locks in rows 2 and 5 it is 5,
        // and rows 0 to 4 stay unmarked.
        for (int y = 0; y < BOARD_H; ++y)
            if (HasCell(x, y) && At(x, y).effect == LOCK) start = y;
        for (int y = start; y < BOARD_H; ++y)
            filled[size_t(x)][size_t(y)] = HasCell(x, y);
    }
    return filled;
}

std::optional<BoardModel::Move> BoardModel::PartnerOf(int x, int y, int jx, int jy, int t) const {
    const int cand[4][2] = {{x, y + 1}, {x, y - 1}, {x + 1, y}, {x - 1, y}};
    for (const auto& c : cand) {
        if (!Open(c[0], c[1])) continue;
        // Any jewel may be swapped with a multi-colour jewel, except the star.
        if ((LineType(c[0], c[1]) == MULTI_COLOUR && t != STAR) ||
            MakesLine(c[0], c[1], jx, jy, t)) {
            if (!HasJewel(c[0], c[1])) return std::nullopt;
            return Move{x, y, c[0], c[1]};
        }
    }
    return std::nullopt;
}

std::optional<BoardModel::Move> BoardModel::FindMove() const {
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            if (HasJewel(x, y) && Open(x, y))
                if (std::optional<Move> move = PartnerOf(x, y, x, y, At(x, y).jewel)) return move;
    return std::nullopt;
}

bool BoardModel::MovePossible(const Grid<bool>& filled, const Grid<bool>& open) {
    auto usable = [&](int x, int y) {
        return OnBoard(x, y) && filled[size_t(x)][size_t(y)] && open[size_t(x)][size_t(y)];
    };
    // Square k (0..2) of the line from (x, y) along (dx, dy) has a neighbour off the line that
    // could bring the third jewel.
    auto fed = [&](int x, int y, int k, int dx, int dy) {
        const int side[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (const auto& s : side) {
            const int along = s[0] * dx + s[1] * dy; // +-1 along the line, 0 across it
            // On a horizontal line, k = 0 with side (1, 0) gives 1, a square of the line itself,
            // so it is skipped; side (-1, 0) gives -1, past the end, and may feed it.
            if (along != 0 && k + along >= 0 && k + along <= 2) continue;
            if (usable(x + k * dx + s[0], y + k * dy + s[1])) return true;
        }
        return false;
    };
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            for (const auto& d : {std::array<int, 2>{1, 0}, std::array<int, 2>{0, 1}}) {
                // Right and up are enough, as each line of three is met from its left or bottom
                // end.
                const int dx = d[0], dy = d[1];
                if (!usable(x, y) || !usable(x + dx, y + dy) || !usable(x + 2 * dx, y + 2 * dy))
                    continue;
                for (int k = 0; k < 3; ++k)
                    if (fed(x, y, k, dx, dy)) return true;
            }
    return false;
}

} // namespace game
