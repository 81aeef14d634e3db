#include "game/board/JewelSpawner.hpp"

#include "engine/Log.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Random.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/Supporter.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"

namespace game {

namespace {
int ColourCount() {
    return PLayerInfo::MODE == 1 ? 6 : 7;
}

// The row from which a column is filled: its topmost lock, or 0.
int StartRow(int x) {
    int s = 0;
    GribManager* gm = GribManager::cell;
    if (!gm) return 0;
    for (int y = 0; y < BOARD_H; ++y)
        if (CellObj* c = gm->GribCellObj[size_t(x)][size_t(y)].get(); c && c->cell.CellEffect == 4)
            s = y;
    return s;
}
} // namespace

void JewelSpawner::Awake() {
    spawn = this;
}

void JewelSpawner::OnDestroy() {
    if (spawn == this) spawn = nullptr;
}

void JewelSpawner::ShowSprite(JewelObj& j, int type) {
    if (type >= 0 && type < int(JewelSprite.size()) && j.render)
        j.render->sprite = JewelSprite[size_t(type)];
}

void JewelSpawner::FillOnce(const Grid<int>& Map) {
    JewelGrib = {};
    JewelGribScript = {};
    for (int x = 0; x < BOARD_W; ++x) {
        int s = StartRow(x);
        for (int y = s; y < BOARD_H; ++y)
            if (Map[size_t(x)][size_t(y)] > 0) RJewelInstantiate(x, y);
    }
}

void JewelSpawner::JewelMapCreate(const Grid<int>& Map) {
    FillOnce(Map);
    int attempts = 1;
    while (Supporter::sp && !Supporter::sp->isNoMoreMove()) {
        if (attempts >= MAX_FILL_ATTEMPTS) {
            engine::Log("Fill: no move after " + std::to_string(attempts) +
                        " attempts; keeping the last board");
            return;
        }
        RemakeGrib();
        FillOnce(Map);
        ++attempts;
    }
}

engine::GameObject* JewelSpawner::RJewelInstantiate(int x, int y) {
    engine::GameObject* obj = engine::Instantiate(JewelObject);
    ObjTmp = obj;
    JewelObj* j = obj->GetComponent<JewelObj>();
    JewelScript = j;
    if (JewelParent) obj->transform().SetParent(&JewelParent->transform(), false);
    obj->transform().localPosition = {float(x), float(y), 0};
    if (engine::GameObject* v = obj->Child(0)) v->transform().localScale = {0, 0, 1};
    JewelGrib[size_t(x)][size_t(y)] = obj;
    JewelGribScript[size_t(x)][size_t(y)] = j;
    int t = randomjewel(x, y);
    ShowSprite(*j, t);
    j->jewel.JewelPosition = {float(x), float(y)};
    j->jewel.JewelType = t;
    return obj;
}

int JewelSpawner::randomjewel(int x, int y) {
    int k = ColourCount();
    auto type = [&](int sx, int sy) {
        JewelObj* j = JewelGribScript[size_t(sx)][size_t(sy)].get();
        return j ? j->jewel.JewelType : -1;
    };
    for (int rejected = 0;; ++rejected) {
        if (rejected > 100) return 0;
        int t = engine::Random::Range(0, k);
        if (x >= 2 && type(x - 1, y) == t && type(x - 2, y) == t) continue;
        if (y >= 2 && type(x, y - 1) == t && type(x, y - 2) == t) continue;
        return t;
    }
}

engine::GameObject* JewelSpawner::JewelInstantiate(int x, int y) {
    engine::GameObject* obj = engine::Instantiate(JewelObject);
    ObjTmp = obj;
    JewelObj* j = obj->GetComponent<JewelObj>();
    JewelScript = j;
    if (JewelParent) obj->transform().SetParent(&JewelParent->transform(), false);
    engine::Vec3 p = obj->transform().localPosition;
    obj->transform().localPosition = {p.x + float(x), p.y + float(y), 0};
    JewelGrib[size_t(x)][size_t(y)] = obj;
    JewelGribScript[size_t(x)][size_t(y)] = j;
    int t = engine::Random::Range(0, ColourCount());
    ShowSprite(*j, t);
    j->jewel.JewelPosition = {float(x), float(y)};
    j->jewel.JewelType = t;
    return obj;
}

void JewelSpawner::EnableAllJewel() {
    JewelObj* star = GameController::action ? GameController::action->JewelStar.get() : nullptr;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            if (JewelObj* j = JewelGribScript[size_t(x)][size_t(y)].get(); j && j != star)
                j->JewelEnable();
}

engine::GameObject* JewelSpawner::SpawnJewelPower(int type, int power, engine::Vec3 pos) {
    int x = Idx(pos.x), y = Idx(pos.y);
    if (engine::GameObject* old = JewelGrib[size_t(x)][size_t(y)].get()) engine::Destroy(old);
    engine::GameObject* obj = engine::Instantiate(type == 8 ? JewelColor : JewelObject);
    JewelObj* j = obj->GetComponent<JewelObj>();
    JewelScript = j;
    if (j->render) j->render->SetEnabled(true);
    if (JewelParent) obj->transform().SetParent(&JewelParent->transform(), false);
    obj->transform().localPosition = {float(x), float(y), pos.z};
    JewelGrib[size_t(x)][size_t(y)] = obj;
    JewelGribScript[size_t(x)][size_t(y)] = j;
    if (type != 8) ShowSprite(*j, type);
    j->jewel.JewelPosition = {float(x), float(y)};
    j->jewel.JewelType = type;
    j->jewel.JewelPower = power;
    if (auto* col = j->Collider()) col->SetEnabled(false);
    if (power == 1 && EffectSpawner::effect) EffectSpawner::effect->Enchant(j->Visual());
    return obj;
}

void JewelSpawner::SpawnStar(engine::Vec2 pos) {
    GameController* gc = GameController::action;
    if (gc && gc->isBossLevel) {
        engine::Log("Boss level no need to show star");
        return;
    }
    int x = Idx(pos.x), y = Idx(pos.y);
    if (JewelGribScript[size_t(x)][size_t(y)])
        if (engine::GameObject* old = JewelGrib[size_t(x)][size_t(y)].get()) engine::Destroy(old);
    engine::GameObject* obj = engine::Instantiate(Star);
    obj->name = "JewelStar";
    if (JewelParent) obj->transform().SetParent(&JewelParent->transform(), false);
    obj->transform().localPosition = {pos.x, pos.y, 0};
    if (engine::GameObject* v = obj->Child(0)) v->SetActive(false);
    JewelObj* j = obj->GetComponent<JewelObj>();
    JewelScript = j;
    j->jewel.JewelPosition = pos;
    JewelGribScript[size_t(x)][size_t(y)] = j;
    JewelGrib[size_t(x)][size_t(y)] = obj;
    if (gc) gc->JewelStar = j;
    if (StarEffect) StarEffect->SetActive(true);
}

void JewelSpawner::RemakeGrib() {
    JewelObj* star = GameController::action ? GameController::action->JewelStar.get() : nullptr;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y) {
            engine::GameObject* obj = JewelGrib[size_t(x)][size_t(y)].get();
            if (!obj || (star && JewelGribScript[size_t(x)][size_t(y)].get() == star)) continue;
            engine::Destroy(obj);
            JewelGrib[size_t(x)][size_t(y)].reset();
            JewelGribScript[size_t(x)][size_t(y)].reset();
        }
}

engine::Routine JewelSpawner::Respawn() {
    GribManager* gm = GribManager::cell;
    for (int attempt = 1;; ++attempt) {
        RemakeGrib();
        for (int x = 0; x < BOARD_W && gm; ++x) {
            int s = StartRow(x);
            for (int y = s; y < BOARD_H; ++y)
                if (gm->Map[size_t(x)][size_t(y)] > 0 && !JewelGribScript[size_t(x)][size_t(y)])
                    RJewelInstantiate(x, y);
        }
        if (!Supporter::sp || Supporter::sp->isNoMoreMove()) break;
        if (attempt >= MAX_FILL_ATTEMPTS) {
            engine::Log("Reshuffle: no move after " + std::to_string(attempt) +
                        " attempts; keeping the last board");
            break;
        }
    }
    EnableAllJewel();
    co_await engine::WaitForSeconds{0.75f};
    if (Timer* t = Timer::timer) {
        if (t->NoSelect) t->NoSelect->SetActive(false);
        if (t->Nomove) t->Nomove->SetActive(false);
    }
}

} // namespace game
