#include "game/ads/AdController.hpp"

#include "engine/GameObject.hpp"

namespace game {

void AdController::Awake() {
    if (controller && controller != this) {
        engine::Destroy(&gameObject());
        return;
    }
    controller = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void AdController::OnDestroy() {
    if (controller == this) controller = nullptr;
}

// The house-ad banner comes with the advertising work; for now the request is only noted.
void AdController::ShowAdmobBanner() {
    bannerShown = true;
}
void AdController::HideAdmobBanner() {
    bannerShown = false;
}

} // namespace game
