#pragma once
// Visual effects of the play screen (clear bursts, obstacle breaks, sparkles) and the combo
// clock. Effects are made from templates by index and live for fixed times.

#include "engine/Animation.hpp"
#include "engine/GameObject.hpp"
#include "engine/Routine.hpp"
#include "engine/UI.hpp"
#include "game/board/Board.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace game {

class EffectSpawner : public engine::Component {
public:
    static inline constinit EffectSpawner* effect = nullptr;
    static constexpr float BOOM_TIME = 0.5f;
    static constexpr float ICECRASH_TIME = 0.5f;
    static constexpr float JEWELCASH_TIME = 0.35f;
    static constexpr float SCORESHOW_TIME = 0.5f;
    static constexpr float THUNDER_TIME = 0.4f;
    static constexpr float FILEARROW_TIME = 0.4f;

    // Effect templates by index: 0 crash burst, 2 sparkle, 3 bomb mark, 9 ice break, 10 lock
    // break, ...
    std::vector<engine::Template> EffectPrefabs;
    engine::Ref<engine::GameObject> parent;
    engine::Ref<engine::GameObject> JewelCrashParent;
    engine::Ref<engine::GameObject> StarParents;
    // The red-glass flash overlay (its Animation plays the flash once when enabled).
    engine::Ref<engine::Animation> redglass;
    Grid<engine::Ref<engine::GameObject>> JewelCrashArray{};
    int32_t bossNumber = 1;
    engine::Ref<class BossIdentity> currentBossIdentity;
    engine::Ref<engine::GameObject> sliderObject;
    engine::Ref<engine::GameObject> staticNormal1;
    engine::Ref<engine::GameObject> NormalPlayersParent;
    engine::Ref<class NormalPlayerProperties> p1Properties;
    engine::Ref<class NormalPlayerProperties> p2Properties;
    // The boss information popup.
    engine::Ref<engine::GameObject> bossInfo;
    // An information popup is on screen: the countdown stands still.
    bool isInfoShowing = false;
    int32_t ComboCount = 0;
    float ComboCountdown = 0;
    float REFRESH_COMBO_TIME = 2.0f;
    int32_t ThunderCount = 0;
    int32_t PowerCount = 0;
    float EnergyStack = 0;
    bool isEnergyInc = false;
    engine::Ref<engine::Image> Energy;
    engine::Ref<engine::Text> Score;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> best;

    void Awake() override;
    // The play track starts from its beginning.
    void Start() override;
    void OnDestroy() override;

    // A crash burst for a square, kept for the whole level; local (pos.x, pos.y, -0.2).
    engine::GameObject* JewelCash(engine::Vec3 pos);
    void IceCrash(int x, int y);
    void LockCrash(int x, int y);
    // A sparkle under a new power jewel's visual child.
    void Enchant(engine::GameObject* obj);
    // The combo clock, started by the play controller 1.5 s into the level.
    engine::Routine ComboTick();
    // ---- Characters: the boss on boss levels, the player's character on the others.
    // Runs once, as soon as the level reader has decided the boss flag.
    void CharacterSetup();
    void ShowBossLevelInfo();
    void HideBossLevelInfo();
    void HideHitEffect();
    engine::Routine GlassBreak(float breaktime);
    // Moments of the characters' animations.
    void AnimComplete() {}
    void Player1Idle();
    void Player2Idle() {}
    void PlayersMovement() {}
    void BubblePlayerAnimation() {}
    void BossDieAnimation();
    void BossAttackAnimation();
    void BossIdleMoveMent();
    void BossGetHitAnimation();

    // ---- Scoring: a cleared jewel at a world position.
    void ScoreInc(engine::Vec3 pos);
    void ContinueCombo() { ComboCountdown = REFRESH_COMBO_TIME; }
    void ComBoInc() { ++ComboCount; }
    // Energy and the bonus counters of one scored jewel (level mode).
    void BonusEffect();
    void EnergyInc();
    void SetScore(int _score);
    void SetLevel(int lv);
    void SetBest(int bestscore);
    // The score popup at a world position.
    void ScoreEff(int score, engine::Vec3 pos);
    // A mini star flying from a world position to the score bar.
    void MiniStar(engine::Vec3 startpos);
    void HitBoss(engine::Vec3 pos);

    // ---- Power effects; positions are world positions.
    void boom(engine::Vec3 pos);
    // Column power when c is true (turned 90 degrees).
    void FireArrow(engine::Vec3 pos, bool c);
    // A lightning bolt from pos flying to target; the second form shifts it by (pos.x, pos.y, z).
    engine::GameObject* MGE(engine::Vec3 pos, engine::Vec3 target);
    engine::GameObject* MGE(engine::Vec3 pos, engine::Vec3 target, float z);
    void Thunder(engine::Vec3 pos);
    // Marks a jewel's power on its visual child.
    void ThunderRow(engine::GameObject* obj, int power);
    void Clock(engine::GameObject* obj);
    // The bomb's mark, under the visual child `obj` of a jewel made by a line of four.
    void BombMark(engine::GameObject* obj);
    // The red-glass flash of a clear (level mode).
    void glass();
    // The star's burst when the level is won.
    void StarWinEffect(engine::Vec3 pos);
    void StarEffectAnim(engine::Animation* anim, engine::GameObject* tmp);

private:
    engine::Routine IEEnergyInc();
    engine::GameObject* Make(size_t index, engine::GameObject* under);
    void BreakAt(size_t index, int x, int y);
    // Where the mini stars fly: the score label's place in the world.
    engine::Vec2 StarsDestination() const;
    engine::Vec2 EnergyWorld() const;
};

} // namespace game
