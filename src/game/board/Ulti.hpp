#pragma once
// Motion helpers: linear moves by a run-time "Moveto" clip, the fall of a jewel, and joining
// two half-lines of jewels into one line.

#include "engine/GameObject.hpp"
#include "engine/Routine.hpp"
#include "game/board/JewelObj.hpp"

namespace game {

class Ulti {
public:
    // Activates obj and slides its local x, y to NewPos over duration seconds, linearly; z kept.
    // The object's Animation switches itself off at the end.
    static void MoveTo(engine::GameObject* obj, engine::Vec2 NewPos, float duration);
    // As above without activating, and holding local z at z.
    static void MoveTo(engine::GameObject* obj, engine::Vec2 NewPos, float duration, float z);
    // As above, starting from startpos instead of the current position.
    static void MoveTo(engine::GameObject* obj, engine::Vec2 startpos, engine::Vec2 NewPos,
                       float duration, float z);
    // The fall of a jewel at `speed` units per second; lands, bounces and checks for lines.
    // Start it as a routine of a component that outlives the fall. It gives way, without
    // landing, to a later fall of the same jewel toward another square.
    static engine::Routine IEDrop(engine::Ref<engine::GameObject> obj, engine::Vec2 NewPos,
                                  float speed);
    // l1 from last to first, then bonus (if any), then l2 in order.
    static JewelList ListPlus(const JewelList& l1, const JewelList& l2, JewelObj* bonus);
};

} // namespace game
