/*
 * Settles the board after clears. While enabled, Update counts DELAY down, then disables the
 * component and starts one pass: Drop moves the jewels, and at the end of the frame Spawn fills
 * the gaps before the pending bonus and star requests are served. Spawn also starts a delayed
 * search for a move, which may lead to a reshuffle or a loss. Board and controller are reached
 * through static pointers, which are tested before use.
 */
#include "game/rules/SpawnController.hpp"

#include "engine/GameObject.hpp"
#include "engine/Random.hpp"
#include "engine/Time.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/board/Ulti.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"

#include <array>

namespace game {

void SpawnController::Update() {
    DELAY -= engine::Time::deltaTime;
    if (DELAY > 0) return;
    // Idle first: a jewel landing during the pass may arm the driver again.
    SetEnabled(false);
    StartRoutine(DropAndSpawn());
}

engine::Routine SpawnController::DropAndSpawn() {
    Drop();
    // Spawn fills whatever squares it finds empty, so it must come after Drop; run earlier, it
    // would fill gaps that the jewels above should fall into.
    co_await engine::WaitForEndOfFrame{};
    Spawn();
    BonusPower();
    ShowStar();
}

void SpawnController::Drop() {
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    if (!sp || !gm) return;
    // Bottom row first, so every jewel below the current one has already settled.
    for (int y = 0; y < BOARD_H; ++y)
        for (int x = 0; x < BOARD_W; ++x) {
            JewelObj* j = sp->JewelGribScript[size_t(x)][size_t(y)].get();
            CellObj* c = gm->GribCellObj[size_t(x)][size_t(y)].get();
            // A jewel on a lock keeps its square; one on a square without a cell object counts as
            // unlocked.
            if (j && !(c && c->cell.CellEffect == LOCK)) j->getNewPosition();
        }
}

void SpawnController::Spawn() {
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    GameController* gc = GameController::action;
    if (!sp || !gm || !gc) return;
    // New jewels so far in each column. Three gaps in one column start at heights 10, 11 and 12,
    // the lowest gap's jewel lowest, so they fall in order.
    std::array<int, BOARD_W> counter{};
    for (int x = 0; x < BOARD_W; ++x) {
        // Nothing falls past a lock: the column refills above its topmost one.
        int start = 0;
        // Each lock found overwrites the last, so the highest decides: locks at y = 1 and y = 3
        // give start 4, and no lock gives 0.
        for (int y = 0; y < BOARD_H; ++y)
            if (CellObj* c = gm->GribCellObj[size_t(x)][size_t(y)].get();
                c && c->cell.CellEffect == LOCK)
                start = y + 1;
        for (int y = start; y < BOARD_H; ++y) {
            if (gc->GameState != Timer::PLAYING) continue;
            // A square without a cell is a hole in the board and stays empty; an occupied one
            // needs nothing.
            if (!gm->GribCellObj[size_t(x)][size_t(y)] || sp->JewelGribScript[size_t(x)][size_t(y)])
                continue;
            engine::GameObject* obj = sp->JewelInstantiate(x, y);
            JewelObj* j = obj->GetComponent<JewelObj>();
            // Only a random value above 0.99 gives a time jewel, about one in a hundred if the
            // values spread evenly from 0 to 1.
            if (PLayerInfo::MODE == 1 && engine::Random::value() > 0.99f) {
                j->jewel.JewelPower = GameController::TIME;
                if (EffectSpawner::effect) EffectSpawner::effect->Clock(obj);
            }
            engine::Transform& t = obj->transform();
            t.localPosition.y = REFILL_HEIGHT + float(counter[size_t(x)]);
            ++counter[size_t(x)];
            StartRoutine(Ulti::IEDrop(obj, {float(x), float(y)}, GameController::DROP_SPEED));
            if (j->render) j->render->SetEnabled(true);
        }
    }
    // Started even when the pass filled nothing, since the drop alone can change which moves
    // exist.
    StartRoutine(checkNomoremove());
}

void SpawnController::BonusPower() {
    GameController* gc = GameController::action;
    if (!gc || !gc->isAddPower) return;
    gc->AddBonusPower();
    // The request is a flag, not a count: several raised before one pass earn a single bonus.
    gc->isAddPower = false;
}

void SpawnController::ShowStar() {
    GameController* gc = GameController::action;
    if (!gc || !gc->isShowStar) return;
    gc->isShowStar = false;
    gc->ShowStar();
    // Raised only after the controller's own ShowStar has returned, so isStar does not announce a
    // star still to be placed.
    gc->isStar = true;
}

engine::Routine SpawnController::checkNomoremove() {
    co_await engine::WaitForSeconds{NOMOVE_CHECK_DELAY};
    GameController* gc = GameController::action;
    // A level that has ended meanwhile keeps its board as it is.
    if (!gc || gc->GameState == Timer::WIN || gc->GameState == Timer::LOST) co_return;
    // Without a Supporter the search cannot be made, and the board is left alone as if a move
    // existed.
    if (!Supporter::sp || Supporter::sp->isNoMoreMove()) co_return;
    Timer* timer = Timer::timer;
    if (timer && timer->NoSelect) timer->NoSelect->SetActive(true);
    if (PLayerInfo::MODE == 1)
        StartRoutine(ReSpawnGrib());
    else if (timer)
        timer->Lost();
}

engine::Routine SpawnController::ReSpawnGrib() {
    if (Timer* timer = Timer::timer; timer && timer->Nomove) timer->Nomove->SetActive(true);
    JewelSpawner* sp = JewelSpawner::spawn;
    GameController* gc = GameController::action;
    // The star is left out of the fade; with no star this is null and every jewel fades.
    JewelObj* star = gc ? gc->JewelStar.get() : nullptr;
    if (sp)
        for (int x = 0; x < BOARD_W; ++x)
            for (int y = 0; y < BOARD_H; ++y)
                if (JewelObj* j = sp->JewelGribScript[size_t(x)][size_t(y)].get(); j && j != star)
                    j->JewelDisable();
    co_await engine::WaitForSeconds{RESHUFFLE_DELAY};
    // Read again, because the spawner may have changed or gone during the wait.
    sp = JewelSpawner::spawn;
    if (sp) StartRoutine(sp->Respawn());
}

} // namespace game
