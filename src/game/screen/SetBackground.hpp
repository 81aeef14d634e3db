#pragma once
// Shows the play screen's backdrop of the level being played (its background number 0..3).

#include "engine/Component.hpp"
#include "engine/Sprite.hpp"

#include <array>
#include <functional>

namespace game {

class SetBackground : public engine::Component {
public:
    // One picture per background number; each is made only when a level shows it.
    std::array<std::function<engine::Sprite()>, 4> Background;

    void Start() override;
};

} // namespace game
