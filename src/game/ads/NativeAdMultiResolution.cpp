#include "game/ads/NativeAdMultiResolution.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/SceneManager.hpp"
#include "engine/Time.hpp"

namespace game {

void NativeAdMultiResolution::Start() {
    m_tranform = &transform();
    setScale();
}

void NativeAdMultiResolution::setScale() {
    if (!m_tranform) return;
    baseRatio = BASE_WIDTH / BASE_HEIGHT * float(engine::Screen::height);
    percentScale = baseRatio > 0 ? float(engine::Screen::width) / baseRatio : 1;
    engine::Vec3 s = m_tranform->localScale;
    if (engine::SceneManager::ActiveScene() == "MapScene") {
        engine::Log("its a map scene");
        m_tranform->localScale = {s.x * percentScale - 0.05f, s.y - 0.05f, 1};
    } else {
        m_tranform->localScale = {s.x * percentScale, s.y, 1};
    }
}

} // namespace game
