/*
 * Makes the play screen's effects, scores cleared jewels and drives the characters' animations.
 * ScoreInc is the centre: it values a jewel by the running combo, then feeds the score, the energy
 * and bonus counters, a flying star or a hit on the boss, and the popup. Most effects go through
 * Make, are placed at a world position and are scheduled for destruction at once. Missing
 * templates, labels or managers are skipped, so play goes on without the picture. Timed work, such
 * as the combo clock, the energy bar and the cracked glass, runs in routines that share this
 * object's counters.
 */
#include "game/flow/EffectSpawner.hpp"

#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/LevelFile.hpp"
#include "game/board/Ulti.hpp"
#include "game/flow/BossIdentity.hpp"
#include "game/flow/NormalPlayerProperties.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/rules/GameController.hpp"
#include "game/sound/MusicController.hpp"
#include "game/sound/SoundController.hpp"

#include <cmath>

namespace game {

void EffectSpawner::Awake() {
    effect = this;
    JewelCrashArray = {};
}

void EffectSpawner::Start() {
    if (MusicController::Music) MusicController::Music->BG_play();
}

// Leaves the pointer alone if another instance has replaced this one in the meantime.
void EffectSpawner::OnDestroy() {
    if (effect == this) effect = nullptr;
}

// Gives null for an index out of range or an empty template slot, so each caller that touches the
// result has to test it first.
engine::GameObject* EffectSpawner::Make(size_t index, engine::GameObject* under) {
    if (index >= EffectPrefabs.size() || !EffectPrefabs[index]) return nullptr;
    return engine::Instantiate(EffectPrefabs[index], under);
}

// Unlike most effects here, the burst is not scheduled for destruction; it is returned to the
// caller. The position is local to JewelCrashParent, not a world position.
engine::GameObject* EffectSpawner::JewelCash(engine::Vec3 pos) {
    engine::GameObject* burst = Make(0, JewelCrashParent.get());
    if (burst) burst->transform().localPosition = {pos.x, pos.y, -0.2f};
    return burst;
}

void EffectSpawner::BreakAt(size_t index, int x, int y) {
    GribManager* gm = GribManager::cell;
    if (!gm || !OnBoard(x, y)) return;
    engine::GameObject* cellObj = gm->GribCell[size_t(x)][size_t(y)].get();
    engine::GameObject* fx = Make(index, parent.get());
    if (!fx) return;
    // Takes x and y from the cell's object but keeps the effect's own z, which decides its depth.
    // Without a cell object the effect stays where its template put it.
    if (cellObj) {
        engine::Vec3 world = cellObj->transform().position();
        fx->transform().SetPosition({world.x, world.y, fx->transform().position().z});
    }
    engine::Destroy(fx, ICECRASH_TIME);
}

void EffectSpawner::IceCrash(int x, int y) {
    BreakAt(9, x, y);
}

void EffectSpawner::LockCrash(int x, int y) {
    BreakAt(10, x, y);
}

void EffectSpawner::Enchant(engine::GameObject* obj) {
    if (obj) Make(2, obj);
}

// Scoring, the power effects' pictures and the flash come with the level flow and the powers;
// until then these mark where they happen.
void EffectSpawner::boom(engine::Vec3 pos) {
    engine::GameObject* fx = Make(1, parent.get());
    // Played before the null test, so the explosion is heard even without a picture.
    if (SoundController::Sound) SoundController::Sound->Boom();
    if (!fx) return;
    fx->transform().SetPosition({pos.x, pos.y, fx->transform().position().z});
    engine::Destroy(fx, BOOM_TIME);
}

void EffectSpawner::FireArrow(engine::Vec3 pos, bool c) {
    engine::GameObject* fx = Make(6, parent.get());
    if (!fx) return;
    fx->transform().SetPosition({pos.x, pos.y, -2.2f});
    if (c) fx->transform().localRotation = 90;
    engine::Destroy(fx, FILEARROW_TIME);
}

engine::GameObject* EffectSpawner::MGE(engine::Vec3 pos, engine::Vec3 target) {
    engine::GameObject* bolt = Make(11, parent.get());
    if (bolt) {
        bolt->transform().SetPosition({pos.x, pos.y, -0.22f});
        // 57.295776 turns radians into degrees: a target straight above gives atan2(1, 0), about
        // 1.5708, and so a rotation of 90.
        bolt->transform().localRotation =
            std::atan2(target.y - pos.y, target.x - pos.x) * 57.295776f;
        // The move is in the parent's space; the effects' parent sits at the world origin.
        Ulti::MoveTo(bolt, target.xy(), THUNDER_TIME);
        // The same time as the move, so the bolt goes as it arrives.
        engine::Destroy(bolt, THUNDER_TIME);
    }
    if (SoundController::Sound) SoundController::Sound->Gun();
    return bolt;
}

engine::GameObject* EffectSpawner::MGE(engine::Vec3 pos, engine::Vec3 target, float z) {
    engine::GameObject* bolt = MGE(pos, target);
    if (bolt)
        bolt->transform().localPosition =
            bolt->transform().localPosition + engine::Vec3{pos.x, pos.y, z};
    return bolt;
}

// The bolt starts at the energy bar. Without a bar it comes from (0, 6); a bar that cannot be
// placed in the world gives EnergyWorld's own fallback, (0, -6).
void EffectSpawner::Thunder(engine::Vec3 pos) {
    engine::Vec3 from = Energy ? engine::Vec3{EnergyWorld(), 0} : engine::Vec3{0, 6, 0};
    MGE(from, pos, -0.4f);
}

// The mark hangs under the jewel's first child, so it moves with the picture; a jewel without one
// gets no mark. It is turned for the column power and left as the template has it for any other
// value.
void EffectSpawner::ThunderRow(engine::GameObject* obj, int power) {
    engine::GameObject* under = obj ? obj->Child(0) : nullptr;
    if (!under) return;
    engine::GameObject* mark = Make(5, under);
    if (mark && power == COLLUMN_LIGHTING) mark->transform().localRotation = 90;
}

void EffectSpawner::Clock(engine::GameObject* obj) {
    engine::GameObject* under = obj ? obj->Child(0) : nullptr;
    if (under) Make(7, under);
}

void EffectSpawner::BombMark(engine::GameObject* obj) {
    if (obj) Make(3, obj);
}

// The object is activated and its Animation enabled before Play, as either may be off from before.
void EffectSpawner::glass() {
    if (PLayerInfo::MODE != 1 || !redglass) return;
    redglass->gameObject().SetActive(true);
    redglass->SetEnabled(true);
    redglass->Play("Flash");
}

// Counts the combo window down and clears ComboCount on the first pass that finds it used up.
// ComBoInc alone does not keep a combo alive: without ContinueCombo, which sets the window to
// REFRESH_COMBO_TIME, the next pass with no time left resets the count.
engine::Routine EffectSpawner::ComboTick() {
    for (;;) {
        if (ComboCountdown > 0)
            ComboCountdown -= engine::Time::deltaTime;
        else
            ComboCount = 0;
        // With no combo running a frame would find nothing to do.
        co_await engine::WaitUntil{[this] { return ComboCountdown > 0 || ComboCount != 0; }};
    }
}

void EffectSpawner::ScoreInc(engine::Vec3 pos) {
    // The first jewel of a chain is worth 10, and with ComboCount at 3 each is worth 40.
    int worth = 10 + 10 * ComboCount;
    PLayerInfo* info = PLayerInfo::Info;
    GameController* gc = GameController::action;
    if (PLayerInfo::MODE == 1) {
        // Points count only during play, but the bonus counters and the star or boss hit below run
        // in any state.
        if (info && gc && gc->GameState == Timer::PLAYING) info->Score += worth;
        BonusEffect();
        if (gc && gc->isBossLevel)
            HitBoss(pos);
        else
            MiniStar(pos);
    } else if (info && PLayerInfo::MapPlayer) {
        // In the other mode nothing is added to Score here: below the target the worth goes to the
        // timer's score bar, and from the target on a level-up is requested while playing. At
        // Level 2 the target is twice ClassicBaseScore.
        int target = PLayerInfo::MapPlayer->Level * Timer::ClassicBaseScore;
        if (info->Score < target) {
            if (Timer::timer) Timer::timer->ScoreBarProcess(worth);
        } else if (gc && gc->GameState == Timer::PLAYING && Timer::timer) {
            Timer::timer->ClassicLvUp();
        }
    }
    ScoreEff(worth, pos);
    // Comes last so that the label shows the total after this jewel's points.
    if (info) SetScore(info->Score);
}

void EffectSpawner::BonusEffect() {
    ++ThunderCount;
    ++PowerCount;
    // One jewel is worth a 21st of the bar, matching the 21 jewels that set off the boss level
    // strike below.
    EnergyStack += 1.0f / 21.0f;
    EnergyInc();
    GameController* gc = GameController::action;
    // On boss levels the strike empties the bar and drops the energy still waiting, so bar and
    // counter start again together. Elsewhere ThunderCount just goes on rising.
    if (ThunderCount >= 21 && gc && gc->isBossLevel) {
        gc->DestroyRandom();
        ThunderCount = 0;
        if (Energy) Energy->SetFillAmount(0);
        EnergyStack = 0;
    }
    if (PowerCount >= 32) {
        PowerCount = 0;
        // Only raises a flag on the controller; no power is made here.
        if (gc) gc->isAddPower = true;
    }
}

void EffectSpawner::EnergyInc() {
    // One routine at a time moves the bar. Energy added while it runs lands in EnergyStack, and
    // the running loop picks it up.
    if (!isEnergyInc) StartRoutine(IEEnergyInc());
}

engine::Routine EffectSpawner::IEEnergyInc() {
    isEnergyInc = true;
    // A 210th per frame, so one jewel's 21st takes about ten frames to fill in.
    const float step = 1.0f / 210.0f;
    bool first = true;
    for (;;) {
        // A full bar empties on the next step and fills again from nothing.
        if (!first && Energy && Energy->fillAmount() == 1.0f) Energy->SetFillAmount(0);
        first = false;
        // Tested after the emptying above, so a bar that becomes full with its last step is still
        // emptied on the next frame before the routine ends.
        if (EnergyStack <= 0) break;
        if (Energy) Energy->SetFillAmount(Energy->fillAmount() + step);
        EnergyStack -= step;
        co_await engine::NextFrame{};
    }
    isEnergyInc = false;
    // Clears the small negative rest that the last subtraction can leave, which would otherwise be
    // taken from the next jewel's energy.
    EnergyStack = 0;
}

void EffectSpawner::SetScore(int _score) {
    if (Score) Score->text = "Score : " + std::to_string(_score);
}

void EffectSpawner::SetLevel(int lv) {
    if (level) level->text = "Level " + std::to_string(lv);
}

void EffectSpawner::SetBest(int bestscore) {
    if (best) best->text = std::to_string(bestscore);
}

void EffectSpawner::ScoreEff(int score, engine::Vec3 pos) {
    engine::GameObject* popup = Make(4, parent.get());
    if (!popup) return;
    popup->transform().SetPosition({pos.x, pos.y, popup->transform().position().z});
    // The number belongs to the popup's first child; a popup without that child or its TextMesh
    // still appears, with its text unchanged.
    if (engine::GameObject* label = popup->Child(0))
        if (auto* t = label->GetComponent<engine::TextMesh>()) t->text = std::to_string(score);
    engine::Destroy(popup, SCORESHOW_TIME);
}

namespace {
// The world point under the centre of a UI element, or `fallback` without camera or element.
engine::Vec2 WorldUnder(const engine::Component* element, engine::Vec2 fallback) {
    engine::Camera* cam = engine::Camera::main;
    auto* rt = element ? element->GetComponent<engine::RectTransform>() : nullptr;
    if (!cam || !rt) return fallback;
    engine::Rect r = rt->ScreenRect();
    // The rectangle counts y down from the top, the camera up from the bottom, hence the flip: on
    // a screen 800 high, y 100 and h 40 put the centre at 120 from the top, which is 680 here.
    engine::Vec2 centre{r.x + r.w / 2, float(engine::Screen::height) - (r.y + r.h / 2)};
    return cam->ScreenToWorldPoint(centre).xy();
}
} // namespace

engine::Vec2 EffectSpawner::StarsDestination() const {
    return WorldUnder(Score.get(), {0, 6});
}

engine::Vec2 EffectSpawner::EnergyWorld() const {
    return WorldUnder(Energy.get(), {0, -6});
}

void EffectSpawner::MiniStar(engine::Vec3 startpos) {
    engine::GameObject* star = Make(12, StarParents.get());
    if (!star) return;
    if (auto* r = star->GetComponent<engine::SpriteRenderer>()) r->sortingOrder = 1 + 30;
    Ulti::MoveTo(star, startpos.xy(), StarsDestination(), 1.0f, -3.2f);
    // Slightly longer than the 1 s flight, so the star reaches the label before it goes.
    engine::Destroy(star, 1.01f);
}

void EffectSpawner::HitBoss(engine::Vec3 pos) {
    engine::GameObject* hit = Make(2, parent.get());
    if (hit) {
        engine::Vec2 target = currentBossIdentity ? currentBossIdentity->transform().position().xy()
                                                  : engine::Vec2{0, 4.418f};
        Ulti::MoveTo(hit, pos.xy(), target, 1.2f, -2.2f);
        engine::Destroy(hit, 1.2f);
    }
    // The damage is timed apart from the picture: it lands 1 s after the clear, 0.2 s before the
    // flying hit disappears, and also when no hit could be made. Each scored jewel queues its own.
    Invoke([this] { HideHitEffect(); }, 1.0f);
}

void EffectSpawner::HideHitEffect() {
    GameController* gc = GameController::action;
    if (!gc) return;
    gc->ReduceHealth(gc->reduceHealth);
    // Read after the health is reduced, so that a win brought about by this very hit shows "Dizzy"
    // and not "Hit".
    if (!gc->isWin)
        BossGetHitAnimation();
    else
        BossDieAnimation();
}

// Picks one of two casts and hides the other. On a boss level the number is settled first, from
// the resume key or as already set, because ShowPlayer runs right after it is handed to the boss.
// No controller counts as a normal level.
void EffectSpawner::CharacterSetup() {
    GameController* gc = GameController::action;
    if (gc && gc->isBossLevel) {
        if (engine::PlayerPrefs::HasKey(keys::BN)) {
            engine::Log("Bossnumber From Resume");
            const int kept = engine::PlayerPrefs::GetInt(keys::BN, bossNumber);
            // The key serves one resume only. It is removed even if its number is then refused, so
            // the next start without it shows the boss information again.
            engine::PlayerPrefs::DeleteKey(keys::BN);
            // A stored number the level file could not hold is damage: the file's stands.
            if (LevelFile::IsBossNumber(kept))
                bossNumber = kept;
            else
                engine::Log("Boss number " + std::to_string(kept) + " under \"BN\" ignored");
        } else {
            engine::Log("Bossnumber Fron NOT Resume");
            ShowBossLevelInfo();
        }
        if (staticNormal1) staticNormal1->SetActive(false);
        if (sliderObject) sliderObject->SetActive(true);
        if (NormalPlayersParent) NormalPlayersParent->SetActive(false);
        if (BossIdentity* boss = currentBossIdentity.get()) {
            boss->BossNumber = bossNumber;
            boss->ShowPlayer();
        }
        BossIdleMoveMent();
    } else {
        if (gc) gc->isBossLevel = false;
        if (sliderObject) sliderObject->SetActive(false);
        if (NormalPlayersParent) NormalPlayersParent->SetActive(true);
        if (NormalPlayerProperties* p = p1Properties.get()) {
            // The scale is read before ShowPlayer gets to work on the character.
            p->GetOriginalScale();
            p->ShowPlayer(-1);
        }
        if (staticNormal1) staticNormal1->SetActive(true);
        Player1Idle();
    }
}

void EffectSpawner::ShowBossLevelInfo() {
    isInfoShowing = true;
    if (Timer::timer && Timer::timer->NoSelect) Timer::timer->NoSelect->SetActive(true);
    if (bossInfo) bossInfo->SetActive(true);
}

void EffectSpawner::HideBossLevelInfo() {
    isInfoShowing = false;
    if (Timer::timer && Timer::timer->NoSelect) Timer::timer->NoSelect->SetActive(false);
    if (bossInfo) bossInfo->SetActive(false);
}

// The crack follows the attack after breaktime and stays for 0.8 s; with a breaktime of 0.4 the
// whole takes 1.2 s. The boss is tested again after each wait, as it may be gone by then.
engine::Routine EffectSpawner::GlassBreak(float breaktime) {
    co_await engine::WaitForSeconds{breaktime};
    if (SoundController::Sound) SoundController::Sound->GlassBreak();
    if (currentBossIdentity) currentBossIdentity->ShowCrackScreen();
    BossIdleMoveMent();
    co_await engine::WaitForSeconds{0.8f};
    if (currentBossIdentity) currentBossIdentity->HideCrackScreen();
}

namespace {
engine::Animation* CharacterAnimation(engine::Component* c) {
    if (!c) return nullptr;
    auto* a = c->GetComponent<engine::Animation>();
    // Enabled on each use, because an Animation may have been switched off, as a finished
    // Ulti::MoveTo does.
    if (a) a->SetEnabled(true);
    return a;
}
} // namespace

void EffectSpawner::Player1Idle() {
    if (auto* a = CharacterAnimation(p1Properties.get())) a->Play("Idle");
}

void EffectSpawner::BossIdleMoveMent() {
    if (auto* a = CharacterAnimation(currentBossIdentity.get())) a->Play("Idle");
}

void EffectSpawner::BossGetHitAnimation() {
    if (auto* a = CharacterAnimation(currentBossIdentity.get())) a->Play("Hit");
}

void EffectSpawner::BossDieAnimation() {
    if (auto* a = CharacterAnimation(currentBossIdentity.get())) a->Play("Dizzy");
}

void EffectSpawner::BossAttackAnimation() {
    BossIdentity* boss = currentBossIdentity.get();
    // A missing or hidden boss neither attacks nor cracks the glass. A visible one without an
    // Animation still does the latter.
    if (!boss || !boss->gameObject().activeInHierarchy()) return;
    if (auto* a = CharacterAnimation(boss)) a->Play("Attack");
    StartRoutine(GlassBreak(boss->BreakTime));
}

void EffectSpawner::StarWinEffect(engine::Vec3 pos) {
    engine::GameObject* burst = Make(8, parent.get());
    if (!burst) return;
    burst->transform().SetPosition({pos.x, pos.y, burst->transform().position().z});
    auto* anim = burst->GetComponent<engine::Animation>();
    if (!anim) anim = burst->AddComponent<engine::Animation>();
    // Must follow the placing above, since the clip takes its starting values from the transform
    // as it is now.
    StarEffectAnim(anim, burst);
    engine::Destroy(burst, 1.0f);
}

void EffectSpawner::StarEffectAnim(engine::Animation* anim, engine::GameObject* tmp) {
    using engine::AnimationClip;
    using engine::AnimProperty;
    anim->SetEnabled(true);
    engine::Transform& t = tmp->transform();
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1.0f;
    clip->wrapMode = engine::WrapMode::Once;
    // The burst grows to scale 3 while sliding to its parent's origin in x and y; the constant z
    // curve holds its depth.
    clip->curves = {
        AnimationClip::Linear(AnimProperty::ScaleX, 1, t.localScale.x, 3),
        AnimationClip::Linear(AnimProperty::ScaleY, 1, t.localScale.x, 3),
        AnimationClip::Linear(AnimProperty::LocalX, 1, t.localPosition.x, 0),
        AnimationClip::Linear(AnimProperty::LocalY, 1, t.localPosition.y, 0),
        AnimationClip::Linear(AnimProperty::LocalZ, 1, t.localPosition.z, t.localPosition.z)};
    // The burst's first child carries the picture; it fades out over the clip.
    std::string childName = tmp->Child(0) ? tmp->Child(0)->name : "";
    // The clip outlives this call, so it keeps a copy of the name and looks the child up at each
    // sample instead of holding a pointer. The alpha is 1 - time, 0.75 after a quarter second, and
    // reaches 0 at the end only because the length is 1; another length needs time divided by it.
    clip->sample = [childName](engine::GameObject& g, float time) {
        if (engine::GameObject* c = g.FindChild(childName))
            if (auto* r = c->GetComponent<engine::SpriteRenderer>()) r->color.a = 1 - time;
    };
    anim->AddClip(clip, "Startwin");
    anim->Play("Startwin");
}

} // namespace game
