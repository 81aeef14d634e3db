/*
 * Fills the splash bar a little each frame, then opens the home screen.
 */
#include "game/progress/LoadWaiting.hpp"

#include "engine/Log.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "engine/SceneManager.hpp"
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
        // Adds about 1/120 to what the bar already shows, so an empty bar is full after 120
        // frames.
        if (loadbar) loadbar->SetFillAmount(loadbar->fillAmount() + 0.008333334f);
        co_await engine::WaitForEndOfFrame{};
        // The frame count ends the loop, not the fill, so a missing bar cannot block the home
        // screen.
        if (++i == STEPS) break;
    }
    engine::SceneManager::LoadScene("HomeScene");
}

} // namespace game
