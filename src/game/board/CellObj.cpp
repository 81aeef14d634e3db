/*
 * Updates a cell's picture and state as jewels are cleared on or beside it. CelltypeProcess takes
 * off one layer and starts the animation, whose clip calls SetSpriteEvent to swap the sprite;
 * RemoveEffect breaks the obstacle and has the jewel there checked again. Layers and obstacles
 * take their sprites from one list, GribManager's CellSprite.
 */
#include "game/board/CellObj.hpp"

#include "engine/Animation.hpp"
#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelObj.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/rules/GameController.hpp"
#include "game/sound/SoundController.hpp"

namespace game {

namespace {
const engine::Sprite* CellSpriteAt(int index) {
    GribManager* g = GribManager::cell;
    // An index outside the list gives null, and the callers then keep the sprite they have.
    if (!g || index < 0 || index >= int(g->CellSprite.size())) return nullptr;
    return &g->CellSprite[size_t(index)];
}
} // namespace

void CellObj::SetSprite(int type) {
    if (auto* r = GetComponent<engine::SpriteRenderer>())
        if (const engine::Sprite* s = CellSpriteAt(type)) r->sprite = *s;
    setChilEffectSprite(cell.CellEffect);
}

void CellObj::setChilEffectSprite(int celleffect) {
    engine::GameObject* overlay = gameObject().Child(0);
    if (!overlay) return;
    if (celleffect > NO_EFFECT) {
        if (auto* r = overlay->GetComponent<engine::SpriteRenderer>())
            if (const engine::Sprite* s = CellSpriteAt(celleffect)) r->sprite = *s;
    } else {
        overlay->SetActive(false);
    }
}

void CellObj::SetSpriteEvent() {
    // The list counts from 0 and CellType from 1: a cell of type 3 shows sprite 2, a plain one
    // sprite 0.
    if (auto* r = GetComponent<engine::SpriteRenderer>())
        if (const engine::Sprite* s = CellSpriteAt(cell.CellType - 1)) r->sprite = *s;
}

void CellObj::runAnim() {
    if (auto* anim = GetComponent<engine::Animation>()) {
        anim->SetEnabled(true);
        anim->Play("CellChangeSprite");
    }
}

void CellObj::CelltypeProcess() {
    if (cell.CellType <= PLAIN_CELL) return;
    --cell.CellType;
    runAnim();
    // Reached once per layered cell, on its step from 2 to 1, since plain cells return early;
    // CellNotEmpty therefore drops by one for each such cell.
    if (cell.CellType == PLAIN_CELL && GameController::action) {
        GameController& gc = *GameController::action;
        --gc.CellNotEmpty;
        if (gc.CellNotEmpty == 0) gc.isShowStar = true;
    }
}

void CellObj::RemoveEffect() {
    if (cell.CellEffect <= NO_EFFECT) return;
    if (engine::GameObject* overlay = gameObject().Child(0)) overlay->SetActive(false);
    int x = Idx(cell.CellPosition.x), y = Idx(cell.CellPosition.y);
    EffectSpawner* fx = EffectSpawner::effect;
    SoundController* sound = SoundController::Sound;
    if (cell.CellEffect == ICE) {
        if (fx) fx->IceCrash(x, y);
        if (sound) sound->IceCrash();
    } else if (cell.CellEffect == LOCK) {
        if (fx) fx->LockCrash(x, y);
        if (sound) sound->LockCrash();
    }
    // Reset after the effect and sound are chosen from it, and before RuleChecker runs, since a
    // square with an obstacle joins no line in BoardModel.
    cell.CellEffect = NO_EFFECT;
    // The freed jewel may now complete a line with its neighbours.
    if (JewelSpawner* sp = JewelSpawner::spawn)
        if (JewelObj* j = sp->JewelGribScript[size_t(x)][size_t(y)].get()) j->RuleChecker();
}

} // namespace game
