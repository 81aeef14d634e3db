/*
 * Runs a level from its ticking clock to its result screen. A coroutine takes a second off
 * GameTime per tick while the GameController's state is PLAYING, and hands over to the loss
 * sequence once nothing is left. Level wins and losses set the state first, cover the board, and
 * bring up their result screen and an interstitial after timed waits. Pause, the offer popup and
 * these endings share NoSelect, the top bar and the native ad panel, so what one switches on
 * another may have to leave alone. Start has to come before the popup is used, because it fetches
 * the popup's component.
 */
#include "game/flow/Timer.hpp"

#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Time.hpp"
#include "game/ads/AdController.hpp"
#include "game/ads/NativeAdManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/BoosterInstruction.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/WatchAdBooster.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/navigation/ButtonActionController.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/rules/GameController.hpp"
#include "game/sound/SoundController.hpp"

#include <algorithm>
#include <cstdio>

namespace game {

void Timer::Awake() {
    timer = this;
}

void Timer::OnDestroy() {
    // A newer Timer may already have put itself here in Awake; clearing the pointer without this
    // check would drop the live one.
    if (timer == this) timer = nullptr;
}

void Timer::Start() {
    // The bar is scaled to whatever GameTime holds at this moment, so a different level time has
    // to be set before Start runs.
    _time = float(GameTime);
    if (Timebar) Timebar->SetFillAmount(1);
    if (watchAdUI) watchAdBooster = watchAdUI->GetComponent<WatchAdBooster>();
}

void Timer::OnEnable() {
    // The handler holds a reference it can test rather than a bare this, so a payout is passed on
    // only while the reference still holds.
    engine::Ref<Timer> self(this);
    rewardToken = AdController::onVideoCompleted.Subscribe([self](int32_t boosterNumber) {
        if (self) self->BoosterReward(boosterNumber);
    });
}

void Timer::OnDisable() {
    // Pairs with OnEnable: without it, enabling the Timer again would leave two handlers and pay
    // one video out twice.
    AdController::onVideoCompleted.Unsubscribe(rewardToken);
    rewardToken = 0;
}

std::string Timer::ClockText(int32_t seconds) {
    // 270 seconds give 4 minutes and 270 - 240 = 30, so "4:30"; 65 gives "1:05", the zero coming
    // from the padded format.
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
        // The check comes before the decrement, so a clock that has just reached 0 is still drawn
        // as "0:00" for one wait, and the level ends on the pass after it. Time added during that
        // wait keeps the level going.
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
        // The offer popup holds the clock for as long as it is open, whatever becomes of the
        // ad controller's flag meanwhile (its reset 3 s after a video may land while the
        // popup still waits for the player).
        bool offer = watchAdUI && watchAdUI->activeSelf();
        // While something holds the clock the loop keeps running and only skips the subtraction,
        // so the labels stay current and the time moves again by itself once the last hold is
        // gone. A missing GameController holds it as well.
        if (!info && !reward && !offer && gc && gc->GameState == PLAYING) GameTime -= 1;
        std::string clock = ClockText(GameTime);
        timebarprocess(float(GameTime));
        if (timerText) {
            timerText->text = "Time : " + clock;
            if (!timerText->gameObject().activeSelf()) timerText->gameObject().SetActive(true);
        }
        if (watchAdTimeText) watchAdTimeText->text = clock;
        // The wait runs on scaled time, so after InPause sets timeScale to 0 the loop stays
        // suspended here until Resume sets it back to 1.
        co_await engine::WaitForSeconds{1.0f};
    }
}

void Timer::TimeUp() {
    GameController* gc = GameController::action;
    // Only a level in play can be lost on time. If a win lands during the last second, the state
    // is already WIN and the countdown just ends without touching the result.
    if (!gc || gc->GameState != PLAYING) return;
    gc->GameState = LOST;
    GameTime = 0;
    Lost();
}

void Timer::Lost() {
    // Set here as well as in TimeUp, so Lost also works when called directly. LOST must be in
    // place before ILose reaches showFullAds, which picks the routine to stop by this state.
    if (GameController* gc = GameController::action) gc->GameState = LOST;
    if (NoSelect) NoSelect->SetActive(true);
    if (EffectSpawner::effect && PLayerInfo::Info)
        EffectSpawner::effect->SetScore(PLayerInfo::Info->Score);
    StartRoutine(DisableAll());
    if (SoundController::Sound) SoundController::Sound->Lose();
    engine::Log("LOSE");
    LoseAnimateviewRoutine = StartRoutine(ILose());
}

engine::Routine Timer::DisableAll() {
    // With false the star is disabled along with the rest; a win passes true because IEWin gives
    // the star an ending of its own.
    DisableJewel(false);
    co_await engine::WaitForSeconds{0.75f};
}

engine::Routine Timer::ILose() {
    engine::Log("ILOSE");
    hideTopPart();
    CreateNativePanel();
    if (StarsUILose) StarsUILose->SetActive(true);
    co_await engine::WaitForSeconds{2.0f};
    if (LoseUI) LoseUI->SetActive(true);
    // This has to stay the last step: showFullAds stops the routine held in
    // LoseAnimateviewRoutine, which is this one, so nothing placed after it could be relied on to
    // run.
    showFullAds();
}

void Timer::Win() {
    if (GameController* gc = GameController::action) {
        gc->isWin = true;
        // Leaving PLAYING stops the countdown from subtracting, so GameTime keeps the seconds left
        // at the moment of the win. The win screen turns that remainder into the time bonus
        // seconds later.
        gc->GameState = WIN;
    }
    if (NoSelect) NoSelect->SetActive(true);
    StartRoutine(IEWin());
    engine::Log("WIN");
}

engine::Routine Timer::IEWin() {
    DisableJewel(true);
    GameController* gc = GameController::action;
    // The star bursts where it stands (boss fights have no star).
    if (gc && !gc->isBossLevel)
        if (JewelObj* star = gc->JewelStar.get()) {
            if (EffectSpawner::effect)
                EffectSpawner::effect->StarWinEffect(star->transform().position());
            // Only the star's visual is hidden, after its position has been read for the burst;
            // the jewel object itself is not switched off here.
            if (engine::GameObject* v = star->Visual()) v->SetActive(false);
        }
    if (SoundController::Sound) SoundController::Sound->Win();
    co_await engine::WaitForSeconds{3.0f};
    // The second half runs as a routine of its own, so that AnimateView names it and showFullAds
    // can stop it. With the 3 seconds above and its own 2, the win screen appears about 5 seconds
    // after the win.
    AnimateView = StartRoutine(WinCharacterAnimation());
}

engine::Routine Timer::WinCharacterAnimation() {
    hideTopPart();
    CreateNativePanel();
    if (StarsUIWin) StarsUIWin->SetActive(true);
    co_await engine::WaitForSeconds{2.0f};
    // Showing the screen makes it compute and save the result, so this must come before the
    // interstitial is requested.
    if (WinUI) WinUI->SetActive(true);
    showFullAds();
}

engine::Routine Timer::UpLevel() {
    DisableJewel(true);
    co_await engine::WaitForSeconds{1.0f};
    // ClassicLvUp has set WIN, so showFullAds looks at AnimateView and not at this routine, which
    // therefore goes on to load the next stage.
    showFullAds();
    // Stage 3 leads to ClassicScene(4); without a current record the stage counts as 1 and stage 2
    // follows.
    int stage = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 1;
    ButtonActionController::ClassicScene(stage + 1);
}

void Timer::showFullAds() {
    GameController* gc = GameController::action;
    // A reference, not a copy: the state decides which ending's handle is stopped. LOST means the
    // one started by Lost, and any other state, or no GameController, means the one started by
    // IEWin.
    engine::RoutineHandle& running =
        gc && gc->GameState == LOST ? LoseAnimateviewRoutine : AnimateView;
    if (running.Running()) StopRoutine(running);
    if (AdController::controller) AdController::controller->ShowAdmobInterstitial();
}

void Timer::Restart() {
    if (SoundController::Sound) SoundController::Sound->Click();
    if (PLayerInfo::MODE == 1) {
        // The score lives in PLayerInfo rather than in this component, so it is cleared by hand
        // before the level is loaded again.
        if (PLayerInfo::Info) PLayerInfo::Info->Score = 0;
        ButtonActionController::ArcadeScene(PLayerInfo::MapPlayer);
        if (AdController::controller) {
            AdController::controller->HideNativeAdmob();
            AdController::controller->HideAdmobBanner();
        }
    } else {
        // Classic mode starts over from stage 1, whatever stage had been reached.
        ButtonActionController::ClassicScene(1);
    }
    GameController* gc = GameController::action;
    if (gc && gc->isBossLevel && EffectSpawner::effect)
        engine::PlayerPrefs::SetInt(keys::BN, EffectSpawner::effect->bossNumber);
}

void Timer::Home() {
    if (SoundController::Sound) SoundController::Sound->Click();
    // Goes back to the map of the current mode, whereas Next asks for map 1 whatever the mode.
    ButtonActionController::SelectMap(PLayerInfo::MODE);
    if (AdController::controller) {
        AdController::controller->HideNativeAdmob();
        AdController::controller->HideAdmobBanner();
        AdController::controller->ShowAdmobInterstitial();
    }
}

void Timer::Next() {
    if (SoundController::Sound) SoundController::Sound->Click();
    if (AdController::controller) {
        AdController::controller->HideNativeAdmob();
        AdController::controller->HideAdmobBanner();
    }
    int won = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 0;
    ButtonActionController::SelectMap(1);
    // Winning level 12 stores 12. Level 720 is the last, so from there on -1 is stored, as there
    // is no further level to move to.
    CameraMovement::StarPointMoveIndex = won >= 720 ? -1 : won;
}

void Timer::Music() {
    if (SoundController::Sound) SoundController::Sound->Click();
    ButtonActionController::BMusic();
}

void Timer::Sound() {
    if (SoundController::Sound) SoundController::Sound->Click();
    // The setting holds 1 for muted, and an absent entry reads as 0, sound on. A stored 1 becomes
    // 0 and any other value becomes 1; the click above is requested before the change.
    int muted = engine::PlayerPrefs::GetInt(keys::SOUND, 0) == 1 ? 0 : 1;
    engine::PlayerPrefs::SetInt(keys::SOUND, muted);
    if (SoundController::Sound) {
        if (muted == 1)
            SoundController::Sound->SoundOFF();
        else
            SoundController::Sound->SoundON();
    }
}

void Timer::ScoreBarProcess(int score) {
    ScoreStack += score;
    // One routine at a time drains ScoreStack. Points that arrive while it runs only raise the
    // stack, and the running routine picks them up; a second one would double the speed of the
    // count.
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
        // Points go out in tens, and an overshoot stays as a debt. A stack of 25 runs 15, 5, -5
        // and pays 30; the next 25 then starts at 20 and pays 20, so 50 earned gives 50 paid.
        ScoreStack -= 10;
        int target = PLayerInfo::MapPlayer->Level * ClassicBaseScore;
        // The score never steps past the stage target here. For stage 2 the target is 10000: 9985
        // becomes 9995, and the next step would give 10005, so the score is set to 10000 and the
        // loop ends.
        if (info->Score + 10 < target) {
            info->Score += 10;
            co_await engine::NextFrame{};
        } else {
            info->Score = target;
            break;
        }
    }
    // Each way out of the loop passes here; otherwise ScoreBarProcess would take the routine for
    // running and never start another.
    startplus = false;
}

void Timer::ClassicLvUp() {
    // WIN halts both the countdown and the score feed, which test for PLAYING, before UpLevel
    // waits and changes the scene.
    if (GameController* gc = GameController::action) gc->GameState = WIN;
    if (NoSelect) NoSelect->SetActive(true);
    StartRoutine(UpLevel());
}

void Timer::timebarprocess(float time) {
    // The fill is the share of the starting time: 135 of 270 seconds gives 0.5. The check on _time
    // keeps the division away from zero.
    if (Timebar && _time > 0) Timebar->SetFillAmount(time / _time);
}

void Timer::DisableJewel(bool b) {
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp) return;
    GameController* gc = GameController::action;
    // Without a GameController or a star this is null, and then no jewel is spared even when b is
    // true, since empty cells are skipped first.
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
    // The native ad panel takes the top bar's place during a pause, so it is removed before the
    // bar comes back.
    if (nativeManager) nativeManager->DestroyingNativeAd();
    if (TopUIParent) TopUIParent->SetActive(true);
}

void Timer::CreateNativePanel() {
    if (nativeManager) nativeManager->CreateNativeAd();
}

engine::Canvas* Timer::CanvasOf(engine::Component* c) {
    if (!c) return nullptr;
    // The search starts at the component's own object and climbs, so the nearest canvas wins; null
    // means there is none up to the root.
    for (engine::Transform* t = &c->transform(); t; t = t->parent())
        if (auto* canvas = t->gameObject().GetComponent<engine::Canvas>()) return canvas;
    return nullptr;
}

void Timer::SetCanvasOrder(engine::Component* c, int order) {
    if (engine::Canvas* canvas = CanvasOf(c)) canvas->sortingOrder = order;
}

void Timer::CanvasUp() {
    SetCanvasOrder(timerText.get(), 5);
    SetCanvasOrder(Timebar.get(), 5);
}

void Timer::ResetCanvas() {
    SetCanvasOrder(timerText.get(), 1);
    SetCanvasOrder(Timebar.get(), 1);
    // Off and on again, the clock's canvas first, so both are redrawn in their new order.
    for (engine::Component* c : {static_cast<engine::Component*>(timerText.get()),
                                 static_cast<engine::Component*>(Timebar.get())})
        if (engine::Canvas* canvas = CanvasOf(c)) {
            canvas->SetEnabled(false);
            canvas->SetEnabled(true);
        }
}

void Timer::Pause() {
    if (SoundController::Sound) SoundController::Sound->Click();
    GameController* gc = GameController::action;
    // Pausing is accepted only from PLAYING, so PAUSE can never overwrite WIN or LOST and let
    // Resume revive a finished level.
    if (!gc || gc->GameState != PLAYING) return;
    gc->GameState = PAUSE;
    CreateNativePanel();
    if (FadePanel) FadePanel->SetActive(true);
    if (TopUIParent) TopUIParent->SetActive(false);
    if (NoSelect) NoSelect->SetActive(true);
    // The panel freezes the clock itself once it is shown.
    if (PauseUI) PauseUI->SetActive(true);
}

void Timer::Resume() {
    if (SoundController::Sound) SoundController::Sound->Click();
    GameController* gc = GameController::action;
    if (!gc || gc->GameState != PAUSE) return;
    // The star instruction holds a pause of its own that only its button ends; resuming it
    // here would leave that dialog up with no way to close it.
    if (PauseUI && !PauseUI->activeSelf()) return;
    gc->GameState = PLAYING;
    // Undoes InPause; with the scale left at 0 the countdown's wait would never finish.
    engine::Time::timeScale = 1;
    ShowTopPart();
    if (FadePanel) FadePanel->SetActive(false);
    // A popup the panel was opened over (first-level, boss or offer) still covers the board.
    bool info = EffectSpawner::effect && EffectSpawner::effect->isInfoShowing;
    bool offer = watchAdUI && watchAdUI->activeSelf();
    if (NoSelect && !info && !offer) NoSelect->SetActive(false);
    if (PauseUI) PauseUI->SetActive(false);
}

void Timer::InPause() {
    engine::Time::timeScale = 0;
}

// ---------------------------------------------------------------- rewarded extras

void Timer::ShowWatchVideoPopup(int boosterType) {
    GameController* gc = GameController::action;
    if (!gc || gc->GameState != PLAYING || gc->currentBooster != GameController::BoosterType::None)
        return;
    if (NoSelect) NoSelect->SetActive(true);
    if (watchAdUI) watchAdUI->SetActive(true);
    // The flag holds the clock alongside the open popup, so the offer costs the player no time.
    if (AdController::controller) AdController::controller->isRewardAd = true;
    if (watchAdBooster) watchAdBooster->SetBoosterRewardType(boosterType);
}

void Timer::HideWatchVid() {
    // Reverses ShowWatchVideoPopup piece by piece. With both the flag and the popup off, the
    // countdown subtracts again at its next tick, unless an info popup still holds it.
    if (NoSelect) NoSelect->SetActive(false);
    if (watchAdUI) watchAdUI->SetActive(false);
    if (AdController::controller) AdController::controller->isRewardAd = false;
    if (watchAdBooster) watchAdBooster->whichBoosterType = WatchAdBooster::REWARD_NONE;
}

void Timer::ShowRewardAd(int boosterNumber) {
    if (AdController::controller) AdController::controller->showRewardVideo(boosterNumber);
}

void Timer::BoosterReward(int boosterNumber) {
    GameController* gc = GameController::action;
    BoosterInstruction* hints = gc ? gc->boosterInstruction.get() : nullptr;
    if (boosterNumber == WatchAdBooster::REWARD_RAW) {
        if (gc) gc->isRawAvailable = true;
        if (hints) hints->ShowRawBoosterArrow();
        HideWatchVid();
    } else if (boosterNumber == WatchAdBooster::REWARD_MULTI_COLOR) {
        if (gc) gc->isMultiColorAvailable = true;
        if (hints) hints->ShowMultiBoosterArrow();
        HideWatchVid();
    } else if (boosterNumber == WatchAdBooster::REWARD_EXTRA_TIME) {
        // Unlike the two boosters, extra time leaves the popup open, so the clock stays held until
        // the popup is closed. Codes other than these three change nothing.
        AddTime(5);
    }
}

void Timer::AddTime(int timeToAdd) {
    // _time stays as it was, so the bar still measures against the starting time: 100 seconds
    // become 105, the label reads "1:45" and a 270-second bar fills to about 0.39.
    GameTime += timeToAdd;
    engine::Log("Gametime after watch ad " + std::to_string(GameTime));
    if (GameController* gc = GameController::action)
        gc->currentBooster = GameController::BoosterType::None;
    // The open popup shows the new time at once rather than at the next tick.
    if (watchAdTimeText) watchAdTimeText->text = ClockText(GameTime);
    timebarprocess(float(GameTime));
}

} // namespace game
