#include "game/board/Supporter.hpp"

#include "engine/Time.hpp"
#include "game/board/Board.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Ulti.hpp"
#include "game/flow/EffectSpawner.hpp"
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
    bool playing = gc && gc->GameState == 0;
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

std::vector<engine::Vec2> Supporter::getListPos(int x, int y) {
    std::vector<engine::Vec2> list;
    GribManager* gm = GribManager::cell;
    const int cand[4][2] = {{x, y + 1}, {x, y - 1}, {x + 1, y}, {x - 1, y}};
    for (const auto& c : cand) {
        if (!OnBoard(c[0], c[1]) || !gm) continue;
        CellObj* cell = gm->GribCellObj[size_t(c[0])][size_t(c[1])].get();
        if (cell && cell->cell.CellEffect == 0) list.push_back({float(c[0]), float(c[1])});
    }
    vtmplist = list;
    return list;
}

JewelObj* Supporter::MoveChecker(int x, int y, JewelObj* jewel) {
    JewelSpawner* spn = JewelSpawner::spawn;
    if (!jewel || !spn) return nullptr;
    obj = jewel;
    int t = jewel->jewel.JewelType;
    for (engine::Vec2 p : getListPos(x, y)) {
        JewelObj* there = spn->JewelGribScript[size_t(Idx(p.x))][size_t(Idx(p.y))].get();
        if (there && there->jewel.JewelType == 8) return there;
        JewelList col = jewel->GetCollumn(p, t, nullptr);
        JewelList row = jewel->GetRow(p, t, nullptr);
        // The first square that would make a line decides, even an empty one.
        if (Ulti::ListPlus(col, row, jewel).size() >= 3) return there;
    }
    return nullptr;
}

bool Supporter::isNoMoreMove() {
    StopSuggestionAnim();
    AvaiableMove = {};
    AvaiableObj = {};
    JewelSpawner* spn = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    if (spn && gm) {
        for (int x = 0; x < BOARD_W; ++x) {
            for (int y = 0; y < BOARD_H; ++y) {
                JewelObj* j = spn->JewelGribScript[size_t(x)][size_t(y)].get();
                CellObj* c = gm->GribCellObj[size_t(x)][size_t(y)].get();
                if (!j || !c || c->cell.CellEffect != 0) continue;
                JewelObj* partner = MoveChecker(x, y, j);
                if (!partner) continue;
                auto at = [&](engine::Vec2 p) {
                    return spn->JewelGribScript[size_t(Idx(p.x))][size_t(Idx(p.y))];
                };
                AvaiableMove[0] = j->jewel.JewelPosition;
                AvaiableObj[0] = at(AvaiableMove[0]);
                AvaiableMove[1] = partner->jewel.JewelPosition;
                AvaiableObj[1] = at(AvaiableMove[1]);
                isNomove = false;
                return true;
            }
        }
    }
    isNomove = true;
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
