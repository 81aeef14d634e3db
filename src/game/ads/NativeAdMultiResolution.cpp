/*
 * Scales a panel's x axis to the screen's shape and can take that scaling off again. setScale
 * records in applied_ and fittedOnMap_ what it did, and Unfit inverts exactly that, so both
 * formulas must change together.
 */
#include "game/ads/NativeAdMultiResolution.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/SceneManager.hpp"
#include "engine/Time.hpp"

#include <algorithm>

namespace game {

void NativeAdMultiResolution::Unfit() {
    engine::Vec3& s = m_tranform->localScale;
    // Dividing by zero is avoided here: a factor that is not positive counts as 1.
    float k = applied_ > 0 ? applied_ : 1;
    if (fittedOnMap_)
        s = {(s.x + 0.05f) / k, s.y + 0.05f, 1};
    else
        s = {s.x / k, s.y, 1};
}

void NativeAdMultiResolution::setScale() {
    if (!m_tranform) return;
    // At 480 x 960 this is 0.6 * 960 = 576, so percentScale is 480 / 576, about 0.83.
    baseRatio = BASE_WIDTH / BASE_HEIGHT * float(engine::Screen::height);
    percentScale = baseRatio > 0 ? float(engine::Screen::width) / baseRatio : 1;
    // Wider than the design, the smaller factor (the height's, 1) holds for both axes.
    applied_ = std::min(percentScale, 1.0f);
    engine::Vec3 s = m_tranform->localScale;
    MarkFitted();
    fittedOnMap_ = engine::SceneManager::ActiveScene() == "MapScene";
    if (fittedOnMap_) {
        engine::Log("its a map scene");
        m_tranform->localScale = {s.x * applied_ - 0.05f, s.y - 0.05f, 1};
    } else {
        m_tranform->localScale = {s.x * applied_, s.y, 1};
    }
}

} // namespace game
