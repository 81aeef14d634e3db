#pragma once
// The component on every cell object: shows the cell's layers and obstacle, and updates them
// when jewels are cleared on or next to it.

#include "engine/Component.hpp"
#include "game/board/Cell.hpp"

#include <cstdint>

namespace game {

class CellObj : public engine::Component {
public:
    // The raw code of this position in the level file.
    int32_t CellCode = 0;
    Cell cell;

    // Base sprite = CellSprite[type], then the overlay for the cell's effect.
    void SetSprite(int type);
    // Shows the overlay for an effect >= 1 (its active state untouched), hides it otherwise.
    void setChilEffectSprite(int celleffect);
    // Base sprite for the current CellType; called by the "CellChangeSprite" clip.
    void SetSpriteEvent();
    void runAnim();
    // A jewel standing on this cell was cleared: one layer less.
    void CelltypeProcess();
    // Breaks the cell's obstacle.
    void RemoveEffect();
};

} // namespace game
