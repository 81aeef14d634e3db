#pragma once
// The map's remembered place: "LASTPOS" (the y of the level button last chosen, plus 0.5) and
// "LASTPOSX" (its x). Both come from the store, which anything can have written, so a value is
// taken only when it is a number that lies on the map.

#include <optional>

namespace game {

class LastPos {
public:
    // The stored value when it is finite and within the span of the map's buttons (from level
    // 720's row to level 1's, each plus 0.5; from the first column to the last); else nullopt.
    static std::optional<float> CheckY(float y);
    static std::optional<float> CheckX(float x);

    // The stored "LASTPOS" / "LASTPOSX", or its default when there is none. A stored value that
    // CheckY / CheckX refuses reads as the default, is logged once and is replaced in the store
    // by the default, so it is never reported again.
    static float Y();
    static float X();
};

} // namespace game
