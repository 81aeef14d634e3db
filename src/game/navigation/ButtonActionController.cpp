/*
 * Prepares the level in PLayerInfo before requesting the play scene, so that scene finds its mode,
 * record and background already set. The moves are static and work without an instance. The one
 * instance held in Click survives scene loads and serves two purposes: it runs the delayed load of
 * ArcadeScene and supplies the faces for the sound button.
 */
#include "game/navigation/ButtonActionController.hpp"

#include "engine/GameObject.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/SceneManager.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/ads/AdController.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/sound/SoundController.hpp"

namespace game {

namespace {

void ClickSound() {
    if (SoundController::Sound) SoundController::Sound->Click();
}

} // namespace

void ButtonActionController::Awake() {
    if (!Click) {
        engine::DontDestroyOnLoad(&gameObject());
        Click = this;
    } else if (Click != this) {
        // A later scene's copy removes its whole game object, so Click stays on the first one.
        engine::Destroy(&gameObject());
    }
}

void ButtonActionController::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the pointer to the surviving controller.
    if (Click == this) Click = nullptr;
}

void ButtonActionController::Load(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
}

void ButtonActionController::ClassicScene(int level) {
    ClickSound();
    engine::Time::timeScale = 1;
    PLayerInfo::PlayClassic(level);
    Load("PlayScene");
}

void ButtonActionController::ArcadeScene(Player* player) {
    ClickSound();
    engine::Time::timeScale = 1;
    PLayerInfo::MODE = 1;
    // With a null player, MapPlayer and BACKGROUND keep the previous level's values, and that
    // level is played again.
    if (player) {
        PLayerInfo::MapPlayer = player;
        PLayerInfo::BACKGROUND = player->Background;
    }
    if (AdController* ads = AdController::controller; ads && ads->admobOn)
        ads->ShowAdmobInterstitial();
    if (Click && Click->isActiveAndEnabled())
        Click->StartRoutine(Click->GotoScreen("PlayScene"));
    else
        Load("PlayScene"); // no persistent controller (a bare test scene): load after this frame
}

engine::Routine ButtonActionController::GotoScreen(std::string screen) {
    co_await engine::WaitForSeconds{0};
    Load(screen);
}

void ButtonActionController::SelectMap(int mode) {
    ClickSound();
    if (mode == 1)
        Load("MapScene");
    else
        HomeScene();
    CameraMovement::StarPointMoveIndex = -1;
}

void ButtonActionController::HomeScene() {
    ClickSound();
    engine::Time::timeScale = 1;
    Load("HomeScene");
}

void ButtonActionController::BackHomeScene() {
    ClickSound();
    engine::Time::timeScale = 1;
    if (AdController::controller) AdController::controller->ShowAdmobInterstitial();
    Load("HomeScene");
}

void ButtonActionController::BMusic(engine::Image* /*button*/) {
    // Only a stored 1 means off. A missing key reads as 0, so the first flip stores 1 and the next
    // one 0.
    int off = engine::PlayerPrefs::GetInt(keys::MUSIC, 0) == 1 ? 0 : 1;
    engine::PlayerPrefs::SetInt(keys::MUSIC, off);
}

void ButtonActionController::BSound(engine::Image* button) {
    int off = engine::PlayerPrefs::GetInt(keys::SOUND, 0) == 1 ? 0 : 1;
    engine::PlayerPrefs::SetInt(keys::SOUND, off);
    // An off value of 0 picks face 2, and 1 picks face 3. An empty sprite leaves the button's face
    // as it was.
    if (button && Click)
        if (const engine::Sprite& face = Click->ButtonSprite[off == 0 ? 2 : 3])
            button->sprite = face;
}

} // namespace game
