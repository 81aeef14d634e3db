#pragma once
// One level button on the map: its look from the level's record, and a tap that opens the
// level's popup (a press that turns into a scroll opens nothing).

#include "engine/Component.hpp"
#include "game/progress/Player.hpp"

namespace game {

class Map : public engine::Component {
public:
    // The level's record in the progress list.
    Player* map = nullptr;

    // Face, star slots, collider and label from the record: locked, open or won with 0-3 stars.
    void SetMapInfo();

    void OnMouseDown() override;
    void OnMouseUp() override;
};

} // namespace game
