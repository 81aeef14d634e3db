/*
 * Searches the board for a move and shows it as a hint after a delay in play. Update runs the
 * countdown; then isNoMoreMove takes a snapshot of the board and records the first pair found, and
 * PlaySuggestionAnim animates that pair. A search that finds nothing sets isNomove, which halts
 * both countdown and hints while it is set. MoveChecker asks the same question for one jewel on
 * one square.
 */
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

// Another instance may have taken sp since; only the current holder clears it.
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
    // Reached on the update after the delay has run out. The search's result needs no check here,
    // as AvaiableObj stays empty when there is no move.
    if (!isNomove && playing) {
        SP_DELAY = 2.5f;
        isNoMoreMove();
        PlaySuggestionAnim();
    }
}

double Supporter::UpdateDueIn() const {
    const GameController* gc = GameController::action;
    if (!gc || gc->GameState != Timer::PLAYING || isNomove) return Component::UpdateDueIn();
    if (SP_DELAY <= 0) return 0;
    // The countdown runs on the game's clock.
    const float scale = engine::Time::timeScale;
    // Turns game seconds into real ones: 2.5 left at a timeScale of 0.5 is due in 5. A stopped
    // clock would mean dividing by zero, so it gets the base answer.
    return scale > 0 ? double(SP_DELAY / scale) : Component::UpdateDueIn();
}

// Without a spawner the snapshot holds an empty model and null jewels, so isNoMoreMove skips every
// square.
void Supporter::Take(Snapshot& board) {
    JewelSpawner* spn = JewelSpawner::spawn;
    board.model = spn ? spn->Board() : BoardModel{};
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            board.jewel[size_t(x)][size_t(y)] =
                spn ? spn->JewelGribScript[size_t(x)][size_t(y)].get() : nullptr;
}

JewelObj* Supporter::PartnerJewel(const Snapshot& board, int x, int y, int jx, int jy, int t) {
    std::optional<BoardModel::Move> move = board.model.PartnerOf(x, y, jx, jy, t);
    if (!move) return nullptr;
    return board.jewel[size_t(move->partnerX)][size_t(move->partnerY)];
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

// Also leaves obj and vtmplist set for this jewel and square. The square asked about may differ
// from the jewel's own position, so both go to the model.
JewelObj* Supporter::MoveChecker(int x, int y, JewelObj* jewel) {
    if (!jewel) return nullptr;
    obj = jewel;
    getListPos(x, y);
    Snapshot board;
    Take(board);
    return PartnerJewel(board, x, y, Idx(jewel->jewel.JewelPosition.x),
                        Idx(jewel->jewel.JewelPosition.y), jewel->jewel.JewelType);
}

bool Supporter::isNoMoreMove() {
    // Must come before AvaiableObj is cleared, since that is where it finds the jewels to stop.
    StopSuggestionAnim();
    AvaiableMove = {};
    AvaiableObj = {};
    Snapshot board;
    Take(board);
    JewelObj* last = nullptr;
    int lastX = 0, lastY = 0;
    // The jewel tested last and its squares are kept, as MoveChecker keeps them.
    auto keepLast = [&] {
        if (!last) return;
        obj = last;
        getListPos(lastX, lastY);
    };
    // Goes column by column with y rising from 0 and stops at the first move, so the hint is the
    // first pair in this order, not the best one.
    for (int x = 0; x < BOARD_W; ++x) {
        for (int y = 0; y < BOARD_H; ++y) {
            JewelObj* j = board.jewel[size_t(x)][size_t(y)];
            if (!j || !board.model.Open(x, y)) continue;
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
    // On boss levels each hint also sets off the boss's attack, even when no pair was found.
    GameController* gc = GameController::action;
    if (gc && gc->isBossLevel && EffectSpawner::effect)
        EffectSpawner::effect->BossAttackAnimation();
}

void Supporter::StopSuggestionAnim() {
    for (auto& j : AvaiableObj)
        if (j) j->JewelStopSuggesttion();
}

} // namespace game
