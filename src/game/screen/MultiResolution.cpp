#include "game/screen/MultiResolution.hpp"

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "game/screen/ScreenRatio.hpp"

#include <algorithm>

namespace game {

void MultiResolution::Start() {
    m_tranform = &transform();
    setScale();
}

void MultiResolution::Update() {
    if (!m_tranform) return;
    if (engine::Screen::width == fittedWidth_ && engine::Screen::height == fittedHeight_) return;
    // Take the old factor back out first, so a resize never compounds.
    if (applied_ > 0) m_tranform->localScale.x /= applied_;
    setScale();
}

void MultiResolution::setScale() {
    ScreenRatio r =
        ScreenRatio::Of(BASE_WIDTH, BASE_HEIGHT, engine::Screen::width, engine::Screen::height);
    baseRatio = r.baseRatio;
    percentScale = r.percentScale;
    engine::Vec3& s = m_tranform->localScale;
    applied_ = widens ? percentScale : std::min(percentScale, 1.0f);
    s = {s.x * applied_, s.y, 1};
    fittedWidth_ = engine::Screen::width;
    fittedHeight_ = engine::Screen::height;
}

} // namespace game
