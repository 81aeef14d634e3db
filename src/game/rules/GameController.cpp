#include "game/rules/GameController.hpp"

#include "engine/Application.hpp"
#include "engine/Input.hpp"
#include "game/ads/AdController.hpp"
#include "game/audio/MusicController.hpp"
#include "game/audio/SoundController.hpp"
#include "game/board/GribManager.hpp"
#include "game/flow/BoosterInstruction.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"

namespace game {

void GameController::Awake() {
    action = this;
    if (MusicController::Music) MusicController::Music->resetPosition();
    if (SoundController::Sound) SoundController::Sound->resetPosition();
    isWin = false;
}

void GameController::OnDestroy() {
    if (action == this) action = nullptr;
}

void GameController::Start() {
    StartRoutine(StartSequence());
}

engine::Routine GameController::StartSequence() {
    std::string name = PLayerInfo::MODE == 1 && PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Name
                                                                      : std::string("classic");
    if (GribManager::cell) StartRoutine(GribManager::cell->GribMapCreate(name));
    co_await engine::WaitForSeconds{1.5f};
    if (EffectSpawner::effect) StartRoutine(EffectSpawner::effect->ComboTick());
    Timer* timer = Timer::timer;
    int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 0;
    if (level == 1 || level == 2) {
        if (EffectSpawner::effect) EffectSpawner::effect->isInfoShowing = true;
        if (FirstLevelPopup) FirstLevelPopup->SetActive(true);
        if (timer && timer->NoSelect) timer->NoSelect->SetActive(true);
        if (timer) timer->CanvasUp();
    } else if (timer && timer->NoSelect) {
        timer->NoSelect->SetActive(false);
    }
    if (timer) timer->TimeTick(true);
    GameState = Timer::PLAYING;
    std::string product(engine::Application::productName);
    subject = product;
    shareText = "Play with me with new free game " + product;
    Sharelink = engine::Application::StoreAppPage();
    gameLink = "Download the game on play store at  " + Sharelink;
    if (AdController::controller) AdController::controller->ShowAdmobBanner();
}

void GameController::Update() {
    JewelSelecter();
    backpress();
}

void GameController::backpress() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || !Timer::timer) return;
    if (GameState == Timer::PLAYING)
        Timer::timer->Pause();
    else if (GameState == Timer::PAUSE)
        Timer::timer->Resume();
}

void GameController::HideFirstLevelPopup() {
    Timer* timer = Timer::timer;
    if (FirstLevelPopup) FirstLevelPopup->SetActive(false);
    if (timer && timer->NoSelect) timer->NoSelect->SetActive(false);
    if (EffectSpawner::effect) EffectSpawner::effect->isInfoShowing = false;
    if (timer) timer->ResetCanvas();
    int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 0;
    if (level == 1 && boosterInstruction) {
        boosterInstruction->UseMultiColorBooster();
        boosterInstruction->UseRawBooster();
    }
}

void GameController::SetLevelParams(int bNumber, int bossPower, int timer) {
    if (EffectSpawner::effect) EffectSpawner::effect->bossNumber = bNumber;
    bossHealth = bossPower;
    if (healthSlider) healthSlider->SetMaxValue(float(bossPower));
    healthOnText = bossPower;
    if (healthBarText) healthBarText->text = std::to_string(bossPower);
    if (Timer::timer) Timer::timer->GameTime = timer;
}

// Touch input and match resolution arrive with the playing rules; until then the board is
// built, filled and shown but does not react.
void GameController::JewelSelecter() {}
void GameController::JewelProcess(const JewelList&, engine::GameObject*) {}
void GameController::JewelProcess(const JewelList&, const JewelList&, engine::GameObject*,
                                  engine::GameObject*) {}
void GameController::WinChecker() {}
void GameController::DestroyRandom() {}

} // namespace game
