/*
 * Shrinks both axes by one remembered factor, which Unfit divides out before a refit.
 */
#include "game/screen/Resolution.hpp"

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "game/screen/ScreenRatio.hpp"

namespace game {

void Resolution::Unfit() {
    engine::Vec3& s = m_tranform->localScale;
    if (applied_ > 0) s = {s.x / applied_, s.y / applied_, 1};
}

void Resolution::setScale() {
    ScreenRatio r =
        ScreenRatio::Of(BASE_WIDTH, BASE_HEIGHT, engine::Screen::width, engine::Screen::height);
    baseRatio = r.baseRatio;
    percentScale = r.percentScale;
    // Reset first, so that after a fit on a wide screen Unfit divides by 1 and not by an older
    // factor.
    applied_ = 1;
    if (percentScale < 1) {
        engine::Vec3& s = m_tranform->localScale;
        s = {s.x * percentScale, s.y * percentScale, 1};
        applied_ = percentScale;
    }
    MarkFitted();
}

} // namespace game
