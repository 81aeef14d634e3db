#include "game/flow/Timer.hpp"

#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "game/ads/AdController.hpp"
#include "game/audio/SoundController.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"

#include <cstdio>

namespace game {

void Timer::Awake() {
    timer = this;
}

void Timer::OnDestroy() {
    if (timer == this) timer = nullptr;
}

void Timer::Start() {
    _time = float(GameTime);
    if (Timebar) Timebar->SetFillAmount(1);
}

std::string Timer::ClockText(int32_t seconds) {
    int32_t minutes = seconds / 60;
    int32_t rest = seconds - 60 * minutes;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", minutes, rest);
    return buf;
}

void Timer::TimeTick(bool /*b*/) {
    // The countdown is the one clock of a level; nothing else ticks.
    TimerRoutine = StartRoutine(Countdown());
}

engine::Routine Timer::Countdown() {
    for (;;) {
        if (GameTime <= 0) {
            engine::Log("Game over: time is up");
            TimeUp();
            if (timerText) timerText->gameObject().SetActive(false);
            GameTime = 0;
            co_return;
        }
        GameController* gc = GameController::action;
        bool info = EffectSpawner::effect && EffectSpawner::effect->isInfoShowing;
        bool reward = AdController::controller && AdController::controller->isRewardAd;
        if (!info && !reward && gc && gc->GameState == PLAYING) GameTime -= 1;
        std::string clock = ClockText(GameTime);
        timebarprocess(float(GameTime));
        if (timerText) {
            timerText->text = "Time : " + clock;
            if (!timerText->gameObject().activeSelf()) timerText->gameObject().SetActive(true);
        }
        if (watchAdTimeText) watchAdTimeText->text = clock;
        co_await engine::WaitForSeconds{1.0f};
    }
}

void Timer::TimeUp() {
    GameController* gc = GameController::action;
    if (!gc || gc->GameState != PLAYING) return;
    gc->GameState = LOST;
    GameTime = 0;
    Lost();
}

void Timer::Lost() {
    if (GameController* gc = GameController::action) gc->GameState = LOST;
    if (NoSelect) NoSelect->SetActive(true);
    engine::Log("LOSE");
}

void Timer::Win() {
    if (GameController* gc = GameController::action) {
        gc->isWin = true;
        gc->GameState = WIN;
    }
    if (NoSelect) NoSelect->SetActive(true);
    engine::Log("WIN");
}

void Timer::ScoreBarProcess(int score) {
    ScoreStack += score;
    if (!startplus) {
        startplus = true;
        StartRoutine(IEScoreBarProcess());
    }
}

engine::Routine Timer::IEScoreBarProcess() {
    for (;;) {
        GameController* gc = GameController::action;
        PLayerInfo* info = PLayerInfo::Info;
        if (ScoreStack < 1 || !gc || gc->GameState != PLAYING || !info || !PLayerInfo::MapPlayer)
            break;
        ScoreStack -= 10;
        int target = PLayerInfo::MapPlayer->Level * ClassicBaseScore;
        if (info->Score + 10 < target) {
            info->Score += 10;
            co_await engine::NextFrame{};
        } else {
            info->Score = target;
            break;
        }
    }
    startplus = false;
}

void Timer::ClassicLvUp() {
    if (GameController* gc = GameController::action) gc->GameState = WIN;
    if (NoSelect) NoSelect->SetActive(true);
}

void Timer::timebarprocess(float time) {
    if (Timebar && _time > 0) Timebar->SetFillAmount(time / _time);
}

void Timer::DisableJewel(bool b) {
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp) return;
    GameController* gc = GameController::action;
    JewelObj* star = gc ? gc->JewelStar.get() : nullptr;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            if (JewelObj* j = sp->JewelGribScript[size_t(x)][size_t(y)].get();
                j && !(b && j == star))
                j->JewelDisable();
}

void Timer::hideTopPart() {
    if (TopUIParent) TopUIParent->SetActive(false);
}

void Timer::ShowTopPart() {
    if (TopUIParent) TopUIParent->SetActive(true);
}

void Timer::SetCanvasOrder(engine::Component* c, int order) {
    if (!c) return;
    for (engine::Transform* t = &c->transform(); t; t = t->parent())
        if (auto* canvas = t->gameObject().GetComponent<engine::Canvas>()) {
            canvas->sortingOrder = order;
            return;
        }
}

void Timer::CanvasUp() {
    SetCanvasOrder(timerText.get(), 5);
    SetCanvasOrder(Timebar.get(), 5);
}

void Timer::ResetCanvas() {
    SetCanvasOrder(timerText.get(), 1);
    SetCanvasOrder(Timebar.get(), 1);
}

void Timer::Pause() {
    if (SoundController::Sound) SoundController::Sound->Click();
    GameController* gc = GameController::action;
    if (!gc || gc->GameState != PLAYING) return;
    gc->GameState = PAUSE;
    if (FadePanel) FadePanel->SetActive(true);
    if (TopUIParent) TopUIParent->SetActive(false);
    if (NoSelect) NoSelect->SetActive(true);
    if (PauseUI) PauseUI->SetActive(true);
    InPause();
}

void Timer::Resume() {
    if (SoundController::Sound) SoundController::Sound->Click();
    GameController* gc = GameController::action;
    if (!gc || gc->GameState != PAUSE) return;
    gc->GameState = PLAYING;
    engine::Time::timeScale = 1;
    ShowTopPart();
    if (FadePanel) FadePanel->SetActive(false);
    if (NoSelect) NoSelect->SetActive(false);
    if (PauseUI) PauseUI->SetActive(false);
}

void Timer::InPause() {
    engine::Time::timeScale = 0;
}

} // namespace game
