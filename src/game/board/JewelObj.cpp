#include "game/board/JewelObj.hpp"

#include "engine/Animation.hpp"
#include "engine/GameObject.hpp"
#include "engine/Physics2D.hpp"
#include "game/board/Board.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Ulti.hpp"
#include "game/rules/GameController.hpp"

#include <algorithm>

namespace game {

namespace {

// The jewel at a square when it may join a line of `type`: right type, cell without obstacle.
JewelObj* Matching(int x, int y, int type) {
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    if (!sp || !gm) return nullptr;
    JewelObj* j = sp->JewelGribScript[size_t(x)][size_t(y)].get();
    if (!j || j->jewel.JewelType != type) return nullptr;
    CellObj* c = gm->GribCellObj[size_t(x)][size_t(y)].get();
    if (!c || c->cell.CellEffect != 0) return nullptr;
    return j;
}

} // namespace

void JewelObj::Awake() {
    if (!render)
        if (engine::GameObject* v = Visual()) render = v->GetComponent<engine::SpriteRenderer>();
}

engine::GameObject* JewelObj::Visual() const {
    return gameObject().Child(0);
}

engine::Animation* JewelObj::VisualAnimation() const {
    engine::GameObject* v = Visual();
    return v ? v->GetComponent<engine::Animation>() : nullptr;
}

engine::BoxCollider2D* JewelObj::Collider() const {
    return GetComponent<engine::BoxCollider2D>();
}

JewelList JewelObj::GetLeft(engine::Vec2 Pos, int type) const {
    JewelList list;
    int px = Idx(Pos.x), py = Idx(Pos.y), jx = Idx(jewel.JewelPosition.x);
    for (int x = px - 1; x >= 0; --x) {
        if (x == jx) break;
        JewelObj* j = Matching(x, py, type);
        if (!j) break;
        list.emplace_back(j);
    }
    return list;
}

JewelList JewelObj::GetRight(engine::Vec2 Pos, int type) const {
    JewelList list;
    int px = Idx(Pos.x), py = Idx(Pos.y), jx = Idx(jewel.JewelPosition.x);
    for (int x = px + 1; x < BOARD_W; ++x) {
        if (x == jx) break;
        JewelObj* j = Matching(x, py, type);
        if (!j) break;
        list.emplace_back(j);
    }
    return list;
}

JewelList JewelObj::GetTop(engine::Vec2 Pos, int type) const {
    JewelList list;
    int px = Idx(Pos.x), py = Idx(Pos.y), jy = Idx(jewel.JewelPosition.y);
    for (int y = py + 1; y < BOARD_H; ++y) {
        if (y == jy) break;
        JewelObj* j = Matching(px, y, type);
        if (!j) break;
        list.emplace_back(j);
    }
    return list;
}

JewelList JewelObj::GetBot(engine::Vec2 Pos, int type) const {
    JewelList list;
    int px = Idx(Pos.x), py = Idx(Pos.y), jy = Idx(jewel.JewelPosition.y);
    for (int y = py - 1; y >= 0; --y) {
        if (y == jy) break;
        JewelObj* j = Matching(px, y, type);
        if (!j) break;
        list.emplace_back(j);
    }
    return list;
}

JewelList JewelObj::GetRow(engine::Vec2 Pos, int type, JewelObj* bonus) const {
    JewelList left = GetLeft(Pos, type), right = GetRight(Pos, type);
    if (left.size() + right.size() < 2) return {};
    return Ulti::ListPlus(left, right, bonus);
}

JewelList JewelObj::GetCollumn(engine::Vec2 Pos, int type, JewelObj* bonus) const {
    JewelList top = GetTop(Pos, type), bot = GetBot(Pos, type);
    if (top.size() + bot.size() < 2) return {};
    return Ulti::ListPlus(top, bot, bonus);
}

JewelList JewelObj::getList() {
    JewelList row = GetRow(jewel.JewelPosition, jewel.JewelType, nullptr);
    JewelList col = GetCollumn(jewel.JewelPosition, jewel.JewelType, nullptr);
    return Ulti::ListPlus(row, col, this);
}

int JewelObj::getListcount() {
    return int(getList().size());
}

void JewelObj::RuleChecker() {
    GameController* gc = GameController::action;
    if (!gc) return;
    if (jewel.JewelType == 99) {
        gc->WinChecker();
        return;
    }
    JewelList list = getList();
    if (list.size() >= 3) {
        listProcess(list);
        Checked = true;
    }
}

void JewelObj::listProcess(const JewelList& list) {
    int best = -1;
    JewelObj* chosen = nullptr;
    for (const auto& ref : list) {
        JewelObj* m = ref.get();
        if (!m) continue;
        int score = m->Checked ? int(list.size()) : m->getListcount();
        if (score > best) { // a tie keeps the earlier member
            best = score;
            chosen = m;
        }
    }
    if (!chosen || !GameController::action) return;
    GameController::action->JewelProcess(chosen->getList(), &gameObject());
}

void JewelObj::Bounce() {
    if (engine::Animation* a = VisualAnimation()) {
        a->SetEnabled(true);
        a->Play("bounce");
    }
}

void JewelObj::JewelEnable() {
    if (engine::Animation* a = VisualAnimation()) {
        a->SetEnabled(true);
        a->Play("Enable");
    }
}

void JewelObj::JewelDisable() {
    if (engine::Animation* a = VisualAnimation()) {
        a->SetEnabled(true);
        a->Play("Disable");
    }
}

void JewelObj::JewelSuggesttion() {
    if (engine::Animation* a = VisualAnimation()) {
        a->SetEnabled(true);
        a->Play("Suggesttion");
    }
}

void JewelObj::JewelStopSuggesttion() {
    engine::Animation* a = VisualAnimation();
    if (!a || !a->IsPlaying("Suggesttion")) return;
    a->Stop();
    a->SetEnabled(false);
    if (engine::GameObject* v = Visual()) {
        v->transform().localPosition = {0, 0, 0};
        v->transform().localRotation = 0;
    }
}

} // namespace game
