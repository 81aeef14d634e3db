#include "game/screen/SetBackground.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Renderer.hpp"
#include "game/progress/PLayerInfo.hpp"

namespace game {

void SetBackground::Start() {
    auto* r = GetComponent<engine::SpriteRenderer>();
    if (!r) return;
    int index = PLayerInfo::BACKGROUND;
    // A damaged progress text may hold any number: show the first backdrop rather than none.
    if (index < 0 || index >= int(Background.size())) {
        engine::Log("SetBackground: no background " + std::to_string(index) + ", showing 0");
        index = 0;
    }
    if (const auto& make = Background[size_t(index)]) r->sprite = make();
}

} // namespace game
