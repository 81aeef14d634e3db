/*
 * Fits the camera to tall screens and starts the menu's slide in Awake, then fills the texts,
 * hides the banner and starts the home music in Start. The back key only opens the dialog; the app
 * quits through ExitOK alone.
 */
#include "game/navigation/Home.hpp"

#include "engine/Application.hpp"
#include "engine/Input.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "engine/Tween.hpp"
#include "engine/UI.hpp"
#include "game/ads/AdController.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/sound/MusicController.hpp"
#include "game/sound/SoundController.hpp"

namespace game {

void Home::Awake() {
    engine::Camera* cam = engine::Camera::main;
    if (cam && PLayerInfo::IsTallScreen(engine::Screen::width, engine::Screen::height))
        cam->SetAspect(PLayerInfo::TALL_ASPECT);
    if (menuPanel) {
        // Only x is given a new target: the panel travels from where the scene places it to x 0,
        // keeping its own y and z.
        engine::Vec3 p = menuPanel->transform().localPosition;
        engine::Tween::Move(menuPanel.get(), {0, p.y, p.z}, MENU_SLIDE_TIME);
    }
}

void Home::Start() {
    DialogTitle = std::string(engine::Application::Identity().productName);
    if (Titletext) Titletext->text = DialogTitle;
    if (MessageText) MessageText->text = DialogMsg;
    if (AdController* ads = AdController::controller; ads && ads->admobOn) ads->HideAdmobBanner();
    if (MusicController::Music) MusicController::Music->PlayHomeMusic();
}

void Home::Update() {
    // While the dialog is showing, another press does nothing; it neither closes the dialog nor
    // quits.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && PopupAlert &&
        !PopupAlert->activeSelf())
        ShowPopup();
}

void Home::ShowPopup() {
    if (PopupAlert) PopupAlert->SetActive(true);
}

void Home::ExitOK() {
    if (PopupAlert) PopupAlert->SetActive(false);
    engine::Application::Quit();
}

void Home::ClosePopup() {
    if (PopupAlert) PopupAlert->SetActive(false);
}

void Home::OpenPolicy() {
    if (SoundController::Sound) SoundController::Sound->Click();
    engine::Application::OpenURL(PolicyUrl);
}

} // namespace game
