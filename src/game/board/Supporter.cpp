#include "game/board/Supporter.hpp"

#include "engine/Time.hpp"
#include "game/board/Board.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"

namespace game {

void Supporter::Awake() {
    sp = this;
}

void Supporter::OnDestroy() {
    if (sp == this) sp = nullptr;
}

void Supporter::Update() {
    GameController* gc = GameController::action;
    bool playing = gc && gc->GameState == Timer::PLAYING;
    if (SP_DELAY > 0) {
        if (playing && !isNomove) SP_DELAY -= engine::Time::deltaTime;
        return;
    }
    if (!isNomove && playing) {
        SP_DELAY = 2.5f;
        isNoMoreMove();
        PlaySuggestionAnim();
    }
}

void Supporter::Take(Board& board) {
    JewelSpawner* spn = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y) {
            JewelObj* j = spn ? spn->JewelGribScript[size_t(x)][size_t(y)].get() : nullptr;
            CellObj* c = gm ? gm->GribCellObj[size_t(x)][size_t(y)].get() : nullptr;
            bool open = c && c->cell.CellEffect == NO_EFFECT;
            board.jewel[size_t(x)][size_t(y)] = j;
            board.hasJewel[size_t(x)][size_t(y)] = j != nullptr;
            board.open[size_t(x)][size_t(y)] = open;
            board.lineType[size_t(x)][size_t(y)] = j && open ? j->jewel.JewelType : -1;
        }
}

bool Supporter::MakesLine(const Board& board, int px, int py, int jx, int jy, int t) {
    // Runs stop at the moving jewel's own column (along the row) or own row (along the
    // column): the square it leaves never counts for its new lines.
    auto run = [&](int dx, int dy) {
        int n = 0;
        for (int x = px + dx, y = py + dy; OnBoard(x, y); x += dx, y += dy) {
            if ((dx != 0 && x == jx) || (dy != 0 && y == jy)) break;
            if (board.lineType[size_t(x)][size_t(y)] != t) break;
            ++n;
        }
        return n;
    };
    return run(-1, 0) + run(1, 0) >= 2 || run(0, 1) + run(0, -1) >= 2;
}

bool Supporter::Partner(const Board& board, int x, int y, int jx, int jy, int t,
                        engine::Vec2& partner) {
    const int cand[4][2] = {{x, y + 1}, {x, y - 1}, {x + 1, y}, {x - 1, y}};
    for (const auto& c : cand) {
        if (!OnBoard(c[0], c[1]) || !board.open[size_t(c[0])][size_t(c[1])]) continue;
        // Any jewel may be swapped with a multi-colour jewel, except the star; otherwise the
        // first square that would make a line decides, even an empty one.
        if ((board.lineType[size_t(c[0])][size_t(c[1])] == MULTI_COLOUR && t != STAR) ||
            MakesLine(board, c[0], c[1], jx, jy, t)) {
            partner = {float(c[0]), float(c[1])};
            return board.hasJewel[size_t(c[0])][size_t(c[1])];
        }
    }
    return false;
}

JewelObj* Supporter::PartnerJewel(const Board& board, int x, int y, int jx, int jy, int t) {
    engine::Vec2 square;
    if (!Partner(board, x, y, jx, jy, t, square)) return nullptr;
    return board.jewel[size_t(Idx(square.x))][size_t(Idx(square.y))];
}

bool Supporter::HasMove(const Grid<int>& types, const Grid<bool>& open) {
    Board board{};
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y) {
            const int t = types[size_t(x)][size_t(y)];
            board.open[size_t(x)][size_t(y)] = open[size_t(x)][size_t(y)];
            board.hasJewel[size_t(x)][size_t(y)] = t >= 0;
            board.lineType[size_t(x)][size_t(y)] = t >= 0 && open[size_t(x)][size_t(y)] ? t : -1;
        }
    engine::Vec2 square;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            if (board.hasJewel[size_t(x)][size_t(y)] && board.open[size_t(x)][size_t(y)] &&
                Partner(board, x, y, x, y, types[size_t(x)][size_t(y)], square))
                return true;
    return false;
}

bool Supporter::MovePossible(const Grid<bool>& filled, const Grid<bool>& open) {
    auto usable = [&](int x, int y) {
        return OnBoard(x, y) && filled[size_t(x)][size_t(y)] && open[size_t(x)][size_t(y)];
    };
    // Square k (0..2) of the line from (x, y) along (dx, dy) has a neighbour off the line that
    // could bring the third jewel.
    auto fed = [&](int x, int y, int k, int dx, int dy) {
        const int side[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (const auto& s : side) {
            const int along = s[0] * dx + s[1] * dy; // +-1 along the line, 0 across it
            if (along != 0 && k + along >= 0 && k + along <= 2) continue;
            if (usable(x + k * dx + s[0], y + k * dy + s[1])) return true;
        }
        return false;
    };
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            for (const auto& d : {std::array<int, 2>{1, 0}, std::array<int, 2>{0, 1}}) {
                const int dx = d[0], dy = d[1];
                if (!usable(x, y) || !usable(x + dx, y + dy) || !usable(x + 2 * dx, y + 2 * dy))
                    continue;
                for (int k = 0; k < 3; ++k)
                    if (fed(x, y, k, dx, dy)) return true;
            }
    return false;
}

std::vector<engine::Vec2> Supporter::getListPos(int x, int y) {
    std::vector<engine::Vec2> list;
    GribManager* gm = GribManager::cell;
    const int cand[4][2] = {{x, y + 1}, {x, y - 1}, {x + 1, y}, {x - 1, y}};
    for (const auto& c : cand) {
        if (!OnBoard(c[0], c[1]) || !gm) continue;
        CellObj* cell = gm->GribCellObj[size_t(c[0])][size_t(c[1])].get();
        if (cell && cell->cell.CellEffect == NO_EFFECT) list.push_back({float(c[0]), float(c[1])});
    }
    vtmplist = list;
    return list;
}

JewelObj* Supporter::MoveChecker(int x, int y, JewelObj* jewel) {
    if (!jewel) return nullptr;
    obj = jewel;
    getListPos(x, y);
    Board board;
    Take(board);
    return PartnerJewel(board, x, y, Idx(jewel->jewel.JewelPosition.x),
                        Idx(jewel->jewel.JewelPosition.y), jewel->jewel.JewelType);
}

bool Supporter::isNoMoreMove() {
    StopSuggestionAnim();
    AvaiableMove = {};
    AvaiableObj = {};
    Board board;
    Take(board);
    JewelObj* last = nullptr;
    int lastX = 0, lastY = 0;
    // The jewel tested last and its squares are kept, as MoveChecker keeps them.
    auto keepLast = [&] {
        if (!last) return;
        obj = last;
        getListPos(lastX, lastY);
    };
    for (int x = 0; x < BOARD_W; ++x) {
        for (int y = 0; y < BOARD_H; ++y) {
            JewelObj* j = board.jewel[size_t(x)][size_t(y)];
            if (!j || !board.open[size_t(x)][size_t(y)]) continue;
            last = j;
            lastX = x;
            lastY = y;
            JewelObj* partner = PartnerJewel(board, x, y, x, y, j->jewel.JewelType);
            if (!partner) continue;
            AvaiableMove[0] = j->jewel.JewelPosition;
            AvaiableObj[0] = j;
            AvaiableMove[1] = partner->jewel.JewelPosition;
            AvaiableObj[1] = partner;
            isNomove = false;
            keepLast();
            return true;
        }
    }
    isNomove = true;
    keepLast();
    return false;
}

void Supporter::PlaySuggestionAnim() {
    if (AvaiableObj[0] && AvaiableObj[1]) {
        AvaiableObj[0]->JewelSuggesttion();
        AvaiableObj[1]->JewelSuggesttion();
    }
    GameController* gc = GameController::action;
    if (gc && gc->isBossLevel && EffectSpawner::effect)
        EffectSpawner::effect->BossAttackAnimation();
}

void Supporter::StopSuggestionAnim() {
    for (auto& j : AvaiableObj)
        if (j) j->JewelStopSuggesttion();
}

} // namespace game
