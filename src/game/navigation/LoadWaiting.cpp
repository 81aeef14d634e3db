#include "game/navigation/LoadWaiting.hpp"

#include "engine/Log.hpp"
#include "engine/Renderer.hpp"
#include "engine/SceneManager.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/progress/PLayerInfo.hpp"

namespace game {

void LoadWaiting::Awake() {
    engine::Camera* cam = engine::Camera::main;
    if (cam && PLayerInfo::IsTallScreen(engine::Screen::width, engine::Screen::height)) {
        engine::Log("aspect ration before " + std::to_string(cam->aspect()));
        cam->SetAspect(PLayerInfo::TALL_ASPECT);
    }
}

void LoadWaiting::Start() {
    StartRoutine(Fill());
}

engine::Routine LoadWaiting::Fill() {
    for (int i = 0;;) {
        // One 120th more each frame, counted rather than summed so the last step is exactly full.
        if (loadbar) loadbar->SetFillAmount(float(i + 1) / float(STEPS));
        co_await engine::WaitForEndOfFrame{};
        if (++i == STEPS) break;
    }
    engine::SceneManager::LoadScene("HomeScene");
}

} // namespace game
