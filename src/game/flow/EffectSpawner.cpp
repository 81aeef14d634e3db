#include "game/flow/EffectSpawner.hpp"

#include "game/board/GribManager.hpp"

namespace game {

void EffectSpawner::Awake() {
    effect = this;
    JewelCrashArray = {};
}

void EffectSpawner::OnDestroy() {
    if (effect == this) effect = nullptr;
}

engine::GameObject* EffectSpawner::Make(size_t index, engine::GameObject* under) {
    if (index >= EffectPrefabs.size() || !EffectPrefabs[index]) return nullptr;
    return engine::Instantiate(EffectPrefabs[index], under);
}

engine::GameObject* EffectSpawner::JewelCash(engine::Vec3 pos) {
    engine::GameObject* burst = Make(0, JewelCrashParent.get());
    if (burst) burst->transform().localPosition = {pos.x, pos.y, -0.2f};
    return burst;
}

void EffectSpawner::BreakAt(size_t index, int x, int y) {
    GribManager* gm = GribManager::cell;
    if (!gm || !OnBoard(x, y)) return;
    engine::GameObject* cellObj = gm->GribCell[size_t(x)][size_t(y)].get();
    engine::GameObject* fx = Make(index, parent.get());
    if (!fx) return;
    if (cellObj) {
        engine::Vec3 world = cellObj->transform().position();
        fx->transform().SetPosition({world.x, world.y, fx->transform().position().z});
    }
    engine::Destroy(fx, ICECRASH_TIME);
}

void EffectSpawner::IceCrash(int x, int y) {
    BreakAt(9, x, y);
}

void EffectSpawner::LockCrash(int x, int y) {
    BreakAt(10, x, y);
}

void EffectSpawner::Enchant(engine::GameObject* obj) {
    if (obj) Make(2, obj);
}

// Scoring, the power effects' pictures and the flash come with the level flow and the powers;
// until then these mark where they happen.
void EffectSpawner::ScoreInc(engine::Vec3 /*pos*/) {}
void EffectSpawner::ContinueCombo() {}
void EffectSpawner::boom(engine::Vec3 /*pos*/) {}
void EffectSpawner::FireArrow(engine::Vec3 /*pos*/, bool /*c*/) {}
engine::GameObject* EffectSpawner::MGE(engine::Vec3 /*pos*/, engine::Vec3 /*target*/) {
    return nullptr;
}
void EffectSpawner::Thunder(engine::Vec3 /*pos*/) {}
void EffectSpawner::ThunderRow(engine::GameObject* /*obj*/, int /*power*/) {}
void EffectSpawner::Clock(engine::GameObject* /*obj*/) {}
void EffectSpawner::glass() {}

engine::Routine EffectSpawner::ComboTick() {
    // The combo lapses with scoring; until then the clock only keeps time.
    for (;;)
        co_await engine::WaitForSeconds{1.0f};
}

} // namespace game
