#pragma once
// The pieces the play screen is assembled from: drawing order, small helpers and one builder
// per panel, effect set and character. Each builder lives in the file of its name.

#include "engine/Animation.hpp"
#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "game/art/SpriteBank.hpp"

#include <memory>
#include <string>

namespace game {
class CameraFit;
class EffectSpawner;
class GameController;
class Timer;
} // namespace game

namespace scenes::play {

inline constexpr float PI = 3.14159265f;

// Drawing order of the play screen, back to front.
enum Order {
    ORDER_BACKGROUND = -100,
    ORDER_CELL = 0,
    ORDER_OVERLAY = 2,
    ORDER_FRAME = 3,
    ORDER_CRASH = 6,
    ORDER_JEWEL = 10,
    ORDER_POWER_MARK = 11,
    ORDER_SELECTOR = 15,
    ORDER_EFFECT = 20,
    ORDER_BLOCKER = 50,
};

// What the camera keeps in view: the board's frame with the player's character under it, and
// on boss fights the boss above it as well (scene units).
inline constexpr engine::Vec2 PLAY_REGION{7.8f, 10.6f};
inline constexpr engine::Vec2 PLAY_REGION_CENTRE{0, 0};
inline constexpr engine::Vec2 BOSS_REGION{7.8f, 12.2f};
inline constexpr engine::Vec2 BOSS_REGION_CENTRE{0, 0.75f};
// How far the top bar and the booster row reach in from the screen's edges (canvas units).
inline constexpr float TOP_BAR_INSET = 92;
inline constexpr float BOOSTER_ROW_INSET = 134;

// Ease out with a small overshoot past 1 before settling.
float OutBack(float t);
engine::SpriteRenderer* AddSprite(engine::GameObject* obj, const engine::Sprite& s, int order);
// A looping clip that breathes its object's scale around base by amplitude, once a period.
std::shared_ptr<engine::AnimationClip> ScalePulse(float period, float base, float amplitude);

// Plays a clip each time its object is shown (scene wiring for effects).
class PlayOnEnable : public engine::Component {
public:
    std::string clip;
    void OnEnable() override;
};

// EffectPrefabs.cpp: the effect templates the effect spawner instantiates by index.
void InstallEffectPrefabs(game::EffectSpawner* fx);
engine::GameObject* MakeGlassFlash();

// One builder per part of the screen.
void BuildTopBar(game::Timer* timer, game::GameController* gc, game::EffectSpawner* fx);
void BuildFirstLevelPopup(game::GameController* gc);
// The first-level popup's words for the mode and level being started.
std::string FirstLevelText();
engine::GameObject* BuildStarEffect(engine::GameObject* effects, engine::GameObject* board);
void BuildCharacters(game::EffectSpawner* fx, game::CameraFit* fit);
void BuildBossInfoPopup(game::EffectSpawner* fx);
void BuildPausePanel(game::Timer* timer);
void BuildResults(game::Timer* timer);
// The three extras' buttons in the top bar's booster row, and the booster hint.
void BuildBoosterRow(game::Timer* timer, game::GameController* gc);
// The offer popup for rewarded extras.
void BuildWatchAdPopup(game::Timer* timer);
// The native ad panel of the pause panel and the result screens.
void BuildNativeAdSlot(game::Timer* timer);
// The win screen's share button.
void BuildWinShareButton(game::Timer* timer, game::GameController* gc);

} // namespace scenes::play
