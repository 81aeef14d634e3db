/*
 * Scales x alone and remembers the factor, so that Unfit can divide it out before the next fit.
 */
#include "game/screen/MultiResolution.hpp"

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "game/screen/ScreenRatio.hpp"

#include <algorithm>

namespace game {

void MultiResolution::Unfit() {
    if (applied_ > 0) m_tranform->localScale.x /= applied_;
}

void MultiResolution::setScale() {
    ScreenRatio r =
        ScreenRatio::Of(BASE_WIDTH, BASE_HEIGHT, engine::Screen::width, engine::Screen::height);
    baseRatio = r.baseRatio;
    percentScale = r.percentScale;
    engine::Vec3& s = m_tranform->localScale;
    // At 400 x 800 the factor is 400 / 480, about 0.83; at 600 x 800 it is 1.25, or 1 without
    // widens.
    applied_ = widens ? percentScale : std::min(percentScale, 1.0f);
    s = {s.x * applied_, s.y, 1};
    MarkFitted();
}

} // namespace game
