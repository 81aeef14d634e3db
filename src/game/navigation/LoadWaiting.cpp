#include "game/navigation/LoadWaiting.hpp"

#include "engine/Log.hpp"
#include "engine/Renderer.hpp"
#include "engine/SceneManager.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/progress/PLayerInfo.hpp"

#include <algorithm>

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
        const float done = workDone ? std::clamp(workDone(), 0.0f, 1.0f) : 1.0f;
        if (loadbar) loadbar->SetFillAmount(std::min(float(i + 1) / float(STEPS), done));
        co_await engine::WaitForEndOfFrame{};
        if (i + 1 < STEPS) {
            ++i;
        } else if (done >= 1.0f) {
            // The bar was full on screen.
            break;
        }
    }
    engine::SceneManager::LoadScene("HomeScene");
}

} // namespace game
