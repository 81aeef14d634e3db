#pragma once
// The booster tutorial of level 1: arrows and hints pointing at the two boosters.

#include "engine/Component.hpp"

namespace game {

class BoosterInstruction : public engine::Component {
public:
    int shown = 0; // tutorial steps started so far

    void UseMultiColorBooster() { ++shown; }
    void UseRawBooster() { ++shown; }
    void HideInstruction() {}
};

} // namespace game
