#include "game/flow/EffectSpawner.hpp"

#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "game/board/GribManager.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"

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
    for (;;) {
        if (ComboCountdown > 0)
            ComboCountdown -= engine::Time::deltaTime;
        else
            ComboCount = 0;
        co_await engine::NextFrame{};
    }
}

void EffectSpawner::ScoreInc(engine::Vec3 pos) {
    int worth = 10 + 10 * ComboCount;
    PLayerInfo* info = PLayerInfo::Info;
    GameController* gc = GameController::action;
    if (PLayerInfo::MODE == 1) {
        if (info && gc && gc->GameState == Timer::PLAYING) info->Score += worth;
        BonusEffect();
        if (gc && gc->isBossLevel)
            HitBoss(pos);
        else
            MiniStar(pos);
    } else if (info && PLayerInfo::MapPlayer) {
        int target = PLayerInfo::MapPlayer->Level * Timer::ClassicBaseScore;
        if (info->Score < target) {
            if (Timer::timer) Timer::timer->ScoreBarProcess(worth);
        } else if (gc && gc->GameState == Timer::PLAYING && Timer::timer) {
            Timer::timer->ClassicLvUp();
        }
    }
    ScoreEff(worth, pos);
    if (info) SetScore(info->Score);
}

void EffectSpawner::BonusEffect() {
    ++ThunderCount;
    ++PowerCount;
    EnergyStack += 1.0f / 21.0f;
    EnergyInc();
    GameController* gc = GameController::action;
    if (ThunderCount >= 21 && gc && gc->isBossLevel) {
        gc->DestroyRandom();
        ThunderCount = 0;
        if (Energy) Energy->SetFillAmount(0);
        EnergyStack = 0;
    }
    if (PowerCount >= 32) {
        PowerCount = 0;
        if (gc) gc->isAddPower = true;
    }
}

void EffectSpawner::EnergyInc() {
    if (!isEnergyInc) StartRoutine(IEEnergyInc());
}

engine::Routine EffectSpawner::IEEnergyInc() {
    isEnergyInc = true;
    const float step = 1.0f / 210.0f;
    bool first = true;
    for (;;) {
        // A full bar empties on the next step and fills again from nothing.
        if (!first && Energy && Energy->fillAmount() == 1.0f) Energy->SetFillAmount(0);
        first = false;
        if (EnergyStack <= 0) break;
        if (Energy) Energy->SetFillAmount(Energy->fillAmount() + step);
        EnergyStack -= step;
        co_await engine::NextFrame{};
    }
    isEnergyInc = false;
    EnergyStack = 0;
}

void EffectSpawner::SetScore(int _score) {
    if (Score) Score->text = "Score : " + std::to_string(_score);
}

void EffectSpawner::SetLevel(int lv) {
    if (level) level->text = "Level " + std::to_string(lv);
}

void EffectSpawner::SetBest(int bestscore) {
    if (best) best->text = std::to_string(bestscore);
}

void EffectSpawner::ScoreEff(int score, engine::Vec3 pos) {
    engine::GameObject* popup = Make(4, parent.get());
    if (!popup) return;
    popup->transform().SetPosition({pos.x, pos.y, popup->transform().position().z});
    if (engine::GameObject* label = popup->Child(0))
        if (auto* t = label->GetComponent<engine::TextMesh>()) t->text = std::to_string(score);
    engine::Destroy(popup, SCORESHOW_TIME);
}

// The flying star and the boss hit come with their effects; the score is already counted.
void EffectSpawner::MiniStar(engine::Vec3 /*startpos*/) {}
void EffectSpawner::HitBoss(engine::Vec3 /*pos*/) {}

void EffectSpawner::StarWinEffect(engine::Vec3 pos) {
    engine::GameObject* burst = Make(8, parent.get());
    if (!burst) return;
    burst->transform().SetPosition({pos.x, pos.y, burst->transform().position().z});
    engine::Destroy(burst, 1.0f);
}

} // namespace game
