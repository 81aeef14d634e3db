#pragma once
// One level button on the map: its look from the level's record, and a tap that opens the
// level's popup (a press that turns into a scroll opens nothing).

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "game/progress/Player.hpp"

namespace game {

class Map : public engine::Component {
public:
    // The level number's place on an open button, and under the padlock of a locked one.
    static constexpr engine::Vec3 OPEN_LABEL{0, 0.02f, 0};
    static constexpr engine::Vec3 LOCKED_LABEL{0, -0.15f, 0};
    static constexpr float LOCKED_LABEL_ALPHA = 0.5f;
    // A tap on a locked level: the face swings side to side, dying away.
    static constexpr float SHAKE_TIME = 0.3f;
    static constexpr float SHAKE_REACH = 0.08f;
    static constexpr float SHAKE_SWINGS = 3;

    // The level's record in the progress list.
    Player* map = nullptr;

    // Face, star slots, collider and label from the record: locked (number dimmed under the
    // padlock), open or won with 0-3 stars.
    void SetMapInfo();

    void OnMouseDown() override;
    // A tap on an open level opens its popup; on a locked one it clicks and shakes the face.
    void OnMouseUp() override;

private:
    engine::Routine Shake();
    engine::RoutineHandle shake;
};

} // namespace game
