#pragma once
// The play screen's level controller: the level state, the one-second countdown with its
// clock text and time bar, pause and resume, and the sequences that end a level.

#include "engine/GameObject.hpp"
#include "engine/Routine.hpp"
#include "engine/UI.hpp"

#include "game/ads/VideoCompleteEvent.hpp"

#include <cstdint>
#include <string>

namespace game {

class NativeAdManager;
class WatchAdBooster;

class Timer : public engine::Component {
public:
    enum GameState : int32_t { PLAYING = 0, PAUSE = 1, WIN = 2, LOST = 3 };
    static constexpr int32_t ClassicBaseScore = 5000;
    static inline constinit Timer* timer = nullptr;

    int32_t GameTime = 270;
    float _time = 270; // the time bar is full at this value
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> watchAdTimeText;
    engine::Ref<engine::Image> Timebar;
    engine::Ref<engine::GameObject> NoSelect;
    engine::Ref<engine::GameObject> FadePanel;
    engine::Ref<engine::GameObject> PauseUI;
    engine::Ref<engine::GameObject> WinUI;
    engine::Ref<engine::GameObject> LoseUI;
    engine::Ref<engine::GameObject> StarsUIWin;
    engine::Ref<engine::GameObject> StarsUILose;
    engine::Ref<engine::GameObject> TopUIParent;
    engine::Ref<engine::GameObject> Nomove;
    // The offer popup for rewarded extras and its component (fetched at the start step).
    engine::Ref<engine::GameObject> watchAdUI;
    engine::Ref<WatchAdBooster> watchAdBooster;
    // The native ad panel of the pause panel and the result screens.
    engine::Ref<NativeAdManager> nativeManager;
    engine::RoutineHandle TimerRoutine;
    engine::RoutineHandle LoseAnimateviewRoutine;
    engine::RoutineHandle AnimateView;
    int32_t ScoreStack = 0;
    bool startplus = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // While enabled, BoosterReward receives the rewarded videos' payouts.
    void OnEnable() override;
    void OnDisable() override;

    // Starts the countdown (once per scene, from the play controller's start).
    void TimeTick(bool b);
    void TimeUp();
    void Win();
    void Lost();
    void timebarprocess(float time);
    // Classic mode: feeds earned points into the score, 10 per frame, up to the stage target.
    void ScoreBarProcess(int score);
    // Classic stage target reached.
    void ClassicLvUp();
    // Every jewel plays its disabled clip; the star is left alone when b is true.
    void DisableJewel(bool b);
    void hideTopPart();
    void ShowTopPart();
    // The clock and its bar drawn above popups (5), and back (1).
    void CanvasUp();
    void ResetCanvas();
    void Pause();
    void Resume();
    // Bound to the pause panel: freezes every scaled wait.
    void InPause();
    // Result-screen buttons.
    void Restart();
    void Home();
    void Next();
    void Music();
    // The sound toggle flips the sound setting, as the home screen's does.
    void Sound();
    void showFullAds();

    // ---- Rewarded extras.
    // Opens the offer popup for a reward code, only while playing with no booster armed.
    void ShowWatchVideoPopup(int boosterType);
    // Closes the offer popup (also its close button).
    void HideWatchVid();
    // Plays a rewarded video for a reward code, for a button that names its own.
    void ShowRewardAd(int boosterNumber);
    // A video paid out: 0 five more seconds, 1 a multi-colour booster, 2 a row booster.
    void BoosterReward(int boosterNumber);
    void AddTime(int timeToAdd);

    // "m:ss" from seconds.
    static std::string ClockText(int32_t seconds);

private:
    engine::Routine Countdown();
    engine::Routine DisableAll();
    engine::Routine ILose();
    engine::Routine IEWin();
    engine::Routine WinCharacterAnimation();
    engine::Routine UpLevel();
    engine::Routine IEScoreBarProcess();
    static engine::Canvas* CanvasOf(engine::Component* c);
    void CreateNativePanel();
    VideoCompleteEvent::Token rewardToken = 0;
    void SetCanvasOrder(engine::Component* c, int order);
};

} // namespace game
