#include "game/scenes/Scenes.hpp"

#include "engine/Engine.hpp"
#include "game/ads/AdController.hpp"
#include "game/ads/AdSdk.hpp"
#include "game/ads/IntentBridge.hpp"
#include "game/ads/NativeAdMultiResolution.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/map/DataLoader.hpp"
#include "game/navigation/ButtonActionController.hpp"
#include "game/product/Product.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PlayerUtils.hpp"
#include "game/rules/GameController.hpp"
#include "game/scenes/HomeScene.hpp"
#include "game/scenes/MapScene.hpp"
#include "game/scenes/PlayScene.hpp"
#include "game/scenes/ShowcaseScene.hpp"
#include "game/scenes/SplashScene.hpp"
#include "game/sound/MusicController.hpp"
#include "game/sound/SoundController.hpp"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
    engine.RegisterScene(SPLASH_SCENE, BuildSplashScene);
    engine.RegisterScene("HomeScene", BuildHomeScene);
    engine.RegisterScene("MapScene", BuildMapScene);
    engine.RegisterScene("PlayScene", BuildPlayScene);
    engine.RegisterScene("Showcase", BuildShowcaseScene);
}

void ResetProcessState() {
    engine::Engine::ResetProcessState();
    // What the game gives the engine at start, as a fresh run has it.
    game::Product::Install();
    art::SpriteBank::Reset();
    // The single-instance handles: each instance clears its own when destroyed, so these are
    // empty already unless a test built one outside an engine.
    game::GameController::action = nullptr;
    game::GribManager::cell = nullptr;
    game::JewelSpawner::spawn = nullptr;
    game::Supporter::sp = nullptr;
    game::Timer::timer = nullptr;
    game::EffectSpawner::effect = nullptr;
    game::PLayerInfo::Info = nullptr;
    game::DataLoader::Data = nullptr;
    game::CameraMovement::mcamera = nullptr;
    game::ButtonActionController::Click = nullptr;
    game::MusicController::Music = nullptr;
    game::SoundController::Sound = nullptr;
    game::AdController::controller = nullptr;
    game::AdController::onVideoCompleted.Clear();
    // What the game hands from scene to scene.
    game::GameController::DROP_SPEED = 8.0f;
    game::GameController::DROP_DELAY = 0.5f;
    game::NativeAdMultiResolution::BASE_WIDTH = 480;
    game::NativeAdMultiResolution::BASE_HEIGHT = 800;
    if (game::DataLoader::MyData) game::DataLoader::MyData->clear();
    game::DataLoader::enableclick = false;
    game::PlayerUtils::ForgetUnsaved();
    game::PLayerInfo::ResetLevel();
    game::CameraMovement::StarPointMoveIndex = 0;
    game::CameraMovement::movement = false;
    game::CameraMovement::setstate = false;
    // The platform's ad SDK and share bridge belong to whoever installed them.
    game::AdSdk::Install(nullptr);
    game::IntentBridge::Install(nullptr);
}

unsigned PicturesOf(std::string_view scene) {
    if (scene == SPLASH_SCENE || scene == "HomeScene") return art::SpriteBank::MENU;
    if (scene == "MapScene") return art::SpriteBank::MAP;
    if (scene == "PlayScene" || scene == "Showcase") return art::SpriteBank::PLAY;
    return art::SpriteBank::KIT;
}

} // namespace scenes
