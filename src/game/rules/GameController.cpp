/*
 * Runs a level on the play screen, from the opening wait through touches, swaps and matches to the
 * win. Update reads the pointer each frame; a drag or a second tap reaches RuleChecker, which
 * either sends the two jewels back or swaps them in the spawner's grids and hands their lines to
 * JewelProcess and ListProcess. Those clear jewels, order special ones and call dropjewel to
 * switch the SpawnController on. While currentBooster is set, a press goes to that booster first.
 * A level is won here by the star reaching the bottom of its column or by the boss's health
 * running out. The board is reached through static pointers that may be null, so they are tested
 * before use.
 */
#include "game/rules/GameController.hpp"

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Random.hpp"
#include "engine/Renderer.hpp"
#include "game/ads/AdController.hpp"
#include "game/ads/NativeShare.hpp"
#include "game/board/BoardModel.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/board/Ulti.hpp"
#include "game/flow/BoosterInstruction.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/WatchAdBooster.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/SpawnController.hpp"
#include "game/sound/MusicController.hpp"
#include "game/sound/SoundController.hpp"

#include <algorithm>
#include <utility>

namespace game {

void GameController::Awake() {
    action = this;
    if (MusicController::Music) MusicController::Music->resetPosition();
    if (SoundController::Sound) SoundController::Sound->resetPosition();
    isWin = false;
}

void GameController::OnDestroy() {
    // Only the registered controller clears the pointer, so if the next one has already run Awake,
    // destroying the old one leaves the new registration alone.
    if (action == this) action = nullptr;
}

void GameController::Start() {
    StartRoutine(StartSequence());
}

// Starts the board's creation, waits 1.5 seconds, then opens the level for play. GameState becomes
// PLAYING only after that wait, whichever popup is showing.
engine::Routine GameController::StartSequence() {
    // Outside the campaign, or with no map record chosen, the board is built under the name
    // "classic".
    std::string name = PLayerInfo::MODE == 1 && PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Name
                                                                      : std::string("classic");
    if (GribManager::cell) StartRoutine(GribManager::cell->GribMapCreate(name));
    co_await engine::WaitForSeconds{1.5f};
    if (EffectSpawner::effect) StartRoutine(EffectSpawner::effect->ComboTick());
    Timer* timer = Timer::timer;
    int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 0;
    // Levels 1 and 2 open with a popup and the blocker up. The four things set here are undone
    // together by HideFirstLevelPopup, so a change to one side needs the same change on the other.
    if (level == 1 || level == 2) {
        if (EffectSpawner::effect) EffectSpawner::effect->isInfoShowing = true;
        if (FirstLevelPopup) FirstLevelPopup->SetActive(true);
        if (timer && timer->NoSelect) timer->NoSelect->SetActive(true);
        if (timer) timer->CanvasUp();
    } else if (timer && timer->NoSelect) {
        // The boss popup, up since the board was read, keeps the board covered (and the clock
        // held) until its close button.
        EffectSpawner* fx = EffectSpawner::effect;
        if (!fx || !fx->bossInfo || !fx->bossInfo->activeSelf()) timer->NoSelect->SetActive(false);
    }
    if (timer) timer->TimeTick(true);
    GameState = Timer::PLAYING;
    ShareTexts texts = ShareTexts::FromApplication();
    subject = texts.subject;
    shareText = texts.shareText;
    Sharelink = texts.Sharelink;
    gameLink = texts.gameLink;
    if (AdController::controller) AdController::controller->ShowAdmobBanner();
}

void GameController::Update() {
    JewelSelecter();
    backpress();
}

// Escape toggles between playing and paused. In any other state, such as WIN or LOST, the key does
// nothing, so an ended level cannot be resumed with it.
void GameController::backpress() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || !Timer::timer) return;
    if (GameState == Timer::PLAYING)
        Timer::timer->Pause();
    else if (GameState == Timer::PAUSE)
        Timer::timer->Resume();
}

// Takes back what StartSequence set up for levels 1 and 2, then starts the booster lesson on
// campaign level 1 only.
void GameController::HideFirstLevelPopup() {
    Timer* timer = Timer::timer;
    if (FirstLevelPopup) FirstLevelPopup->SetActive(false);
    if (timer && timer->NoSelect) timer->NoSelect->SetActive(false);
    if (EffectSpawner::effect) EffectSpawner::effect->isInfoShowing = false;
    if (timer) timer->ResetCanvas();
    int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 0;
    // The free boosters are the campaign's first lesson; classic stage 1 is not level 1.
    if (PLayerInfo::MODE == 1 && level == 1 && boosterInstruction) {
        boosterInstruction->UseMultiColorBooster();
        boosterInstruction->UseRawBooster();
    }
}

// Sets the two health counters that ReduceHealth moves in opposite directions: the slider climbs
// towards bossPower as damage is dealt, while healthOnText starts at bossPower and falls to 0.
void GameController::SetLevelParams(int bNumber, int bossPower, int timer) {
    if (EffectSpawner::effect) EffectSpawner::effect->bossNumber = bNumber;
    bossHealth = bossPower;
    if (healthSlider) healthSlider->SetMaxValue(float(bossPower));
    healthOnText = bossPower;
    if (healthBarText) healthBarText->text = std::to_string(bossPower);
    if (Timer::timer) Timer::timer->GameTime = timer;
}

namespace {

// Jewel objects are told apart from the blocker and everything else by their names.
bool IsJewelObject(const engine::GameObject* obj) {
    return obj && obj->name.find("Jewel") != std::string::npos;
}

JewelObj* JewelOf(engine::GameObject* obj) {
    return obj ? obj->GetComponent<JewelObj>() : nullptr;
}

engine::Vec3 PointerPosition() {
    engine::Vec2 p = engine::Input::mousePosition();
    return {p.x, p.y, 0};
}

// Gives null for a square off the board as well as for a gap in it, so callers may pass neighbours
// of an edge square without checking the range themselves.
CellObj* CellAt(int x, int y) {
    GribManager* gm = GribManager::cell;
    return gm && OnBoard(x, y) ? gm->GribCellObj[size_t(x)][size_t(y)].get() : nullptr;
}

// The lines a jewel of `j`'s type would stand in on square p, the jewel itself included. A
// square with an obstacle keeps its jewel out of every line, the moving one too.
JewelList LinesOn(JewelObj& j, engine::Vec2 p) {
    CellObj* c = CellAt(Idx(p.x), Idx(p.y));
    // A list of one counts as no line, because RuleChecker and JewelProcess both need more than
    // two jewels.
    if (c && c->cell.CellEffect != NO_EFFECT) return {engine::Ref<JewelObj>(&j)};
    int t = j.jewel.JewelType;
    return Ulti::ListPlus(j.GetCollumn(p, t, nullptr), j.GetRow(p, t, nullptr), &j);
}

} // namespace

// ---------------------------------------------------------------- touch input and swapping

void GameController::JewelSelecter() {
    using engine::Input;
    // A press the UI took (a popup's button, a dialog's dimmer) is no touch on the board, even
    // when its click closed the popup within the same frame.
    if (Input::GetMouseButtonDown(0) && !Input::PointerOverUI()) {
        // Set only by a press the board accepted, so holding the button after a press on the UI
        // does not start a drag.
        ishold = true;
        // A press never replaces a selection: tap-then-tap swaps with the second jewel.
        if (!Pointer) Pointer = JewelTouchChecker(PointerPosition());
        if (Supporter::sp) Supporter::sp->StopSuggestionAnim();
        engine::Log("Inside  GetMouse ButtonDown");
        if (currentBooster == BoosterType::Raw) {
            // A refused booster press leaves this frame's handling at once and the booster stays
            // armed, so the player can try another jewel.
            if (!RawBoosterPress()) return;
        } else if (currentBooster == BoosterType::MultiColor) {
            if (!MultiColorBoosterPress()) return;
        }
        // Done after the booster handling: a press on the blocker or on some other non-jewel
        // object drops the selection instead of holding it.
        if (Pointer && !IsJewelObject(Pointer.get())) Pointer = nullptr;
    } else if (Input::GetMouseButton(0) && ishold && Pointer) {
        JewelObj* held = PointerJewel();
        if (held) {
            EnableSelector(Pointer->transform().position());
            // The object under the pointer is read again each frame while the button is down, so
            // dragging and tapping twice share this path. With two taps, Pointer survives the
            // first release, and the second press finds the other jewel here on a following frame.
            Selected = JewelTouchChecker(PointerPosition());
            engine::GameObject* over = Selected.get();
            if (over && over != Pointer.get() && IsJewelObject(over)) {
                // A jewel that is not a direct neighbour becomes the new selection instead of a
                // swap partner.
                if (!DistanceChecker(Pointer.get(), over)) {
                    Pointer = over;
                    Selected = nullptr;
                    EnableSelector(Pointer->transform().position());
                } else if (!held->isMove) {
                    // A selected jewel that has started to fall swaps once it has landed:
                    // its fall would otherwise carry it back to its old square.
                    RuleChecker(Pointer.get(), over);
                    // The selection ends even when RuleChecker refused the swap. With Pointer
                    // empty, the rest of the same hold does nothing, so one drag makes at most one
                    // swap attempt.
                    Pointer = nullptr;
                    Selected = nullptr;
                    HideSelector();
                }
            }
        }
    } else if (Input::GetMouseButtonUp(0)) {
        ishold = false;
    }
    // A selection that ended by a clear, a booster or a press beside the jewels leaves no
    // marker behind on whatever jewel has taken the square.
    if (!PointerJewel()) {
        Pointer = nullptr;
        HideSelector();
    }
}

// Returns false only when the touched jewel is refused, which makes JewelSelecter stop for this
// frame. A press that hits no jewel returns true and keeps the booster armed.
bool GameController::RawBoosterPress() {
    if (boosterInstruction) boosterInstruction->HideInstruction();
    if (!Pointer) {
        engine::Log("Point is null");
        return true;
    }
    EnableSelector(Pointer->transform().position());
    // The booster acts on the jewel under the pointer now, not on Pointer, which may still be a
    // jewel selected by an earlier press.
    Selected = JewelTouchChecker(PointerPosition());
    engine::GameObject* over = Selected.get();
    JewelObj* j = IsJewelObject(over) ? JewelOf(over) : nullptr;
    // A jewel under ice or a lock takes the booster too: the row clear breaks the row's
    // obstacles as a row power does.
    if (!j) return true;
    // The star is refused like a jewel that already has the power: clearing it would leave
    // the level without its goal.
    if (j->jewel.JewelType == MULTI_COLOUR || j->jewel.JewelType == STAR ||
        j->jewel.JewelPower == ROW_LIGHTING) {
        engine::Log("Already has multicolor candy - ");
        return false;
    }
    // The row clear passes over a jewel that stood on an obstacle, so the touched jewel gets its
    // own Destroy afterwards. Where the row has already cleared it, the second call does no harm,
    // since the clearing sequence runs once per jewel.
    PDestroyRow(Idx(j->jewel.JewelPosition.x), Idx(j->jewel.JewelPosition.y));
    j->Destroy();
    currentBooster = BoosterType::None;
    Pointer = nullptr;
    Selected = nullptr;
    return true;
}

// Replaces the touched jewel with a multi-colour one on the same square. It returns false only for
// a jewel that is already multi-colour or is the star; a press that finds no jewel leaves the
// booster armed for the next one.
bool GameController::MultiColorBoosterPress() {
    engine::Log("Inside booster ");
    // The press is used up by the booster, so holding on and moving must not turn into a drag.
    ishold = false;
    if (boosterInstruction) boosterInstruction->HideInstruction();
    if (Pointer) {
        EnableSelector(Pointer->transform().position());
        Selected = JewelTouchChecker(PointerPosition());
        engine::GameObject* over = Selected.get();
        if (JewelObj* j = IsJewelObject(over) ? JewelOf(over) : nullptr) {
            if (j->jewel.JewelType == MULTI_COLOUR || j->jewel.JewelType == STAR) {
                engine::Log("Already has multicolor candy - ");
                return false;
            }
            engine::Log("jewel 1 name colour " + std::to_string(j->jewel.JewelType));
            MultiColorBoosterReGroup(j, MULTI_COLOUR, MAGIC, j->jewel.JewelPosition);
            Pointer = nullptr;
            Selected = nullptr;
            currentBooster = BoosterType::None;
        }
    }
    engine::Log("Point is null");
    return true;
}

// The selected jewel while it can still be used: null when nothing is selected, when the object is
// gone or is no jewel, and when the jewel is being cleared.
JewelObj* GameController::PointerJewel() {
    JewelObj* j = IsJewelObject(Pointer.get()) ? JewelOf(Pointer.get()) : nullptr;
    return j && !j->Clearing() ? j : nullptr;
}

void GameController::HideSelector() {
    // JewelSelecter calls this on frames without a selection, so an already hidden marker is left
    // alone.
    if (Selector && Selector->activeSelf()) Selector->SetActive(false);
}

// Finds whatever collider lies under the screen point, which may be the blocker, so callers check
// the name. A jewel whose collider is switched off, such as one still falling, is not found.
engine::GameObject* GameController::JewelTouchChecker(engine::Vec3 mouseposition) {
    engine::Camera* cam = engine::Camera::main;
    if (!cam) return nullptr;
    engine::Vec3 world = cam->ScreenToWorldPoint({mouseposition.x, mouseposition.y});
    engine::BoxCollider2D* hit = engine::Physics2D::OverlapPoint(world.xy());
    return hit ? &hit->gameObject() : nullptr;
}

void GameController::EnableSelector(engine::Vec3 pos) {
    if (!Selector) return;
    engine::Transform& t = Selector->transform();
    // Only x and y follow the jewel; the marker keeps its own z and with it its depth relative to
    // the board.
    t.SetPosition({pos.x, pos.y, t.position().z});
    Selector->SetActive(true);
}

bool GameController::DistanceChecker(engine::GameObject* obj1, engine::GameObject* obj2) {
    JewelObj* a = JewelOf(obj1);
    JewelObj* b = JewelOf(obj2);
    if (!a || !b) return false;
    // Positions are board squares, so a limit of 1 accepts side neighbours and rejects diagonals:
    // (2,3) and (2,4) are 1 apart, while (2,3) and (3,4) are about 1.41 apart.
    return (a->jewel.JewelPosition - b->jewel.JewelPosition).Length() <= 1.0f;
}

// Decides whether two neighbouring jewels may change places. The swap goes ahead when either would
// stand in a line of three or more, or when one is multi-colour; otherwise both play the move back
// and the grids stay as they were.
void GameController::RuleChecker(engine::GameObject* obj1, engine::GameObject* obj2) {
    JewelObj* j1 = JewelOf(obj1);
    JewelObj* j2 = JewelOf(obj2);
    if (!j1 || !j2) return;
    int t1 = j1->jewel.JewelType, t2 = j2->jewel.JewelType;
    engine::Vec2 p1 = j1->jewel.JewelPosition, p2 = j2->jewel.JewelPosition;
    // Each jewel is tried on the other's square while the grids still hold the old layout, so both
    // lists have to be taken before SwapJewelPosition.
    JewelList l1 = LinesOn(*j1, p2);
    JewelList l2 = LinesOn(*j2, p1);
    // This pair is refused even if a line would form, because the multi-colour side destroys its
    // partner in JewelProcess, and the level would lose its star.
    bool starWithMulti = (t1 == STAR || t2 == STAR) && (t1 == MULTI_COLOUR || t2 == MULTI_COLOUR);
    // The lists include the moved jewel itself, so a size of 2 means one matching neighbour, which
    // is not enough. A multi-colour jewel needs no line.
    bool noLine = l1.size() <= 2 && l2.size() <= 2 && t1 != MULTI_COLOUR && t2 != MULTI_COLOUR;
    if (starWithMulti || noLine) {
        j1->SetBackAnimation(obj2);
        j2->SetBackAnimation(obj1);
        return;
    }
    // Each glides to the other's square; the grids change at once.
    Ulti::MoveTo(obj1, p2, SWAP_TIME);
    Ulti::MoveTo(obj2, p1, SWAP_TIME);
    // Has to come before JewelProcess: ListProcess takes the special jewel's square from the moved
    // jewel's JewelPosition, which must already be the new one.
    SwapJewelPosition(obj1, obj2);
    JewelProcess(l1, l2, obj1, obj2);
}

// Exchanges the two jewels' positions, then writes each into both grids at its new square.
// JewelGrib and JewelGribScript describe the same square and have to change together.
void GameController::SwapJewelPosition(engine::GameObject* jewel1, engine::GameObject* jewel2) {
    JewelObj* a = JewelOf(jewel1);
    JewelObj* b = JewelOf(jewel2);
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!a || !b || !sp) return;
    std::swap(a->jewel.JewelPosition, b->jewel.JewelPosition);
    auto put = [&](JewelObj* j, engine::GameObject* obj) {
        size_t x = size_t(Idx(j->jewel.JewelPosition.x)), y = size_t(Idx(j->jewel.JewelPosition.y));
        sp->JewelGrib[x][y] = obj;
        sp->JewelGribScript[x][y] = j;
    };
    put(a, jewel1);
    put(b, jewel2);
    // A swap can put the star on its goal square by itself, so the win is tested here without
    // waiting for a fall.
    if (a->jewel.JewelType == STAR || b->jewel.JewelType == STAR) WinChecker();
}

// ---------------------------------------------------------------- match processing

void GameController::JewelProcess(const JewelList& list1, engine::GameObject* obj1) {
    JewelObj* j = JewelOf(obj1);
    if (j && list1.size() > 2) ListProcess(list1, obj1, nullptr, j->jewel.JewelType);
}

void GameController::JewelProcess(const JewelList& list1, const JewelList& list2,
                                  engine::GameObject* obj1, engine::GameObject* obj2) {
    // Both sides run even when the first has already cleared the second: two multi-colour
    // jewels swapped clear from each side, and the clearing sequence runs once per jewel.
    const struct {
        const JewelList& list;
        engine::GameObject* own;
        engine::GameObject* other;
    } sides[] = {{list1, obj1, obj2}, {list2, obj2, obj1}};
    for (const auto& side : sides) {
        JewelObj* me = JewelOf(side.own);
        if (!me) continue;
        // A line comes before the multi-colour effect. ListProcess gets the side's own jewel as
        // its anchor, so a special appears where that jewel was moved to.
        if (side.list.size() > 2) {
            ListProcess(side.list, side.other, side.own, me->jewel.JewelType);
        } else if (me->jewel.JewelType == MULTI_COLOUR) {
            // The partner's type chooses what is cleared: swapped with a jewel of type 3, it
            // clears the jewels of type 3 on the board. If the partner is multi-colour too, the
            // multi-colour jewels are the ones cleared.
            if (JewelObj* partner = JewelOf(side.other)) {
                partner->Destroy();
                // The partner still stands on its old square: the swap move has just begun.
                PDestroyType(partner->jewel.JewelType, side.other->transform().position());
            }
            me->Destroy();
        }
    }
}

// The size of the line sets the reward: three jewels are just cleared, four leave a BOOM jewel of
// the same type and earn one bonus strike, five or more leave a multi-colour jewel and earn two
// strikes. Each case adds to the combo.
void GameController::ListProcess(const JewelList& list, engine::GameObject* obj,
                                 engine::GameObject* obj1, int type) {
    JewelObj* anchor = JewelOf(obj1 ? obj1 : obj);
    if (!anchor) return;
    // Copied before anything is cleared, because the anchor is normally part of the list and goes
    // away with it.
    engine::Vec2 pos = anchor->jewel.JewelPosition;
    EffectSpawner* fx = EffectSpawner::effect;
    size_t count = list.size();
    if (count == 3) {
        DestroyJewel(list);
        if (fx) fx->ComBoInc();
        dropjewel();
    } else if (count == 4) {
        ReGroup(list, type, BOOM, pos);
        DestroyRandom();
        if (fx) fx->ComBoInc();
        dropjewel();
    } else if (count >= 5) {
        engine::Log("multi Color Booster created ");
        ReGroup(list, MULTI_COLOUR, MAGIC, pos);
        if (fx) fx->ComBoInc();
        DestroyRandom();
        DestroyRandom();
        dropjewel();
    }
}

// ---------------------------------------------------------------- clearing and special jewels

void GameController::DestroyJewel(const JewelList& list) {
    // The sound and the glass effect play once for the group, not once per jewel.
    if (SoundController::Sound) SoundController::Sound->JewelCrash();
    if (EffectSpawner::effect) EffectSpawner::effect->glass();
    for (const auto& ref : list)
        if (JewelObj* j = ref.get()) j->Destroy();
}

// Sends the listed jewels to pos, where one special takes their place after SPECIAL_DELAY. The
// routine gets its type, power and square by value, so it does not depend on the list or its
// jewels.
void GameController::ReGroup(const JewelList& list, int type, int power, engine::Vec2 pos) {
    if (SoundController::Sound) SoundController::Sound->JewelCrash();
    if (EffectSpawner::effect) EffectSpawner::effect->glass();
    for (const auto& ref : list)
        if (JewelObj* j = ref.get()) j->ReGroup(pos);
    StartRoutine(SpawnJewelPower(type, power, pos));
}

engine::Routine GameController::SpawnJewelPower(int type, int power, engine::Vec2 pos) {
    co_await engine::WaitForSeconds{SPECIAL_DELAY};
    // Looked up after the wait, because the spawner may have gone in the meantime.
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp) co_return;
    engine::Ref<engine::GameObject> made = sp->SpawnJewelPower(type, power, {pos.x, pos.y, 0});
    // A special made after the level has ended fades out with the rest of the board.
    if (made && (GameState == Timer::WIN || GameState == Timer::LOST))
        if (JewelObj* j = made->GetComponent<JewelObj>()) j->JewelDisable();
    co_await engine::WaitForSeconds{UNTOUCHABLE_TIME};
    // The reference is tested again because the new jewel may have been destroyed during the wait.
    if (!made) co_return;
    // A special that has begun to fall or to clear keeps its collider off: the fall switches
    // it on when it lands, and a clearing jewel is never touched again.
    JewelObj* j = made->GetComponent<JewelObj>();
    if (j && (j->isMove || j->Clearing())) co_return;
    // The special becomes touchable only after UNTOUCHABLE_TIME, so the touch that made it does
    // not pick it up at once.
    if (auto* col = made->GetComponent<engine::BoxCollider2D>()) col->SetEnabled(true);
}

void GameController::PDestroyType(int type, engine::Vec3 pos) {
    StartRoutine(DestroyType(type, pos));
}

// Clears the jewels of one type over the whole board, with an effect running from pos to each. The
// blocker stays up for UNTOUCHABLE_TIME so that no swap starts meanwhile.
engine::Routine GameController::DestroyType(int type, engine::Vec3 pos) {
    if (Timer* timer = Timer::timer; timer && timer->NoSelect) timer->NoSelect->SetActive(true);
    dropjewel();
    if (JewelSpawner* sp = JewelSpawner::spawn) {
        for (int x = 0; x < BOARD_W; ++x)
            for (int y = 0; y < BOARD_H; ++y) {
                JewelObj* j = sp->JewelGribScript[size_t(x)][size_t(y)].get();
                if (!j || j->jewel.JewelType != type) continue;
                if (EffectSpawner* fx = EffectSpawner::effect)
                    fx->MGE(pos, j->transform().position());
                j->Destroy();
            }
    }
    co_await engine::WaitForSeconds{UNTOUCHABLE_TIME};
    // The blocker stays when something else has put it up meanwhile: the level has ended or
    // the board is being reshuffled.
    Timer* timer = Timer::timer;
    if (!timer || !timer->NoSelect || GameState != Timer::PLAYING) co_return;
    if (timer->Nomove && timer->Nomove->activeSelf()) co_return;
    timer->NoSelect->SetActive(false);
}

// Gives one random plain jewel a row or column power. It tries at most 62 random squares and then
// gives up, so a board with few or no suitable jewels may get nothing, but the loop still ends.
void GameController::AddBonusPower() {
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp) return;
    for (int attempt = 0; attempt < 62; ++attempt) {
        int x = engine::Random::Range(0, BOARD_W);
        int y = engine::Random::Range(0, BOARD_H);
        JewelObj* j = sp->JewelGribScript[size_t(x)][size_t(y)].get();
        CellObj* c = CellAt(x, y);
        if (!j || j->jewel.JewelType == MULTI_COLOUR || j->jewel.JewelPower != NO_POWER) continue;
        // A square with an obstacle is passed over, as is a gap in the board.
        if (!c || c->cell.CellEffect != NO_EFFECT) continue;
        int power = engine::Random::Range(0, 2) == 0 ? ROW_LIGHTING : COLLUMN_LIGHTING;
        j->jewel.JewelPower = power;
        if (EffectSpawner::effect) EffectSpawner::effect->ThunderRow(&j->gameObject(), power);
        return;
    }
}

// ---------------------------------------------------------------- gravity and obstacles

void GameController::dropjewel() {
    SpawnController* d = drop.get();
    if (!d) return;
    // Each call sets the same delay again, so the several calls made during one clear do not add
    // up.
    d->DELAY = DROP_DELAY;
    d->SetEnabled(true);
}

// Hits the four side neighbours of a square, not the square itself or its diagonals.
void GameController::CellRemoveEffect(int x, int y) {
    const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : around)
        if (CellObj* c = CellAt(n[0], n[1])) c->RemoveEffect();
}

std::vector<CellObj*> GameController::getListCellEffect() {
    std::vector<CellObj*> list;
    for (int y = 0; y < BOARD_H; ++y)
        for (int x = 0; x < BOARD_W; ++x)
            if (CellObj* c = CellAt(x, y); c && c->cell.CellEffect > NO_EFFECT) list.push_back(c);
    return list;
}

// ---------------------------------------------------------------- power effects

namespace {

// Clears one line of squares: obstacles break first, then the jewels not standing on one.
void ClearLine(const std::vector<std::pair<int, int>>& squares) {
    // Both lists are filled before anything breaks. If jewels were tested after the obstacles
    // went, one freed by this strike would be cleared by it too; this way it stays on the board.
    std::vector<CellObj*> obstacles;
    JewelList jewels;
    for (auto [x, y] : squares) {
        CellObj* c = CellAt(x, y);
        if (c && c->cell.CellEffect > NO_EFFECT) obstacles.push_back(c);
        // The jewel grid is indexed directly, unlike CellAt, so the squares passed in must lie on
        // the board.
        JewelObj* j = JewelSpawner::spawn
                          ? JewelSpawner::spawn->JewelGribScript[size_t(x)][size_t(y)].get()
                          : nullptr;
        // The star is left out, so no row or column power can remove the level's goal.
        if (j && j->jewel.JewelType != STAR && c && c->cell.CellEffect == NO_EFFECT)
            jewels.emplace_back(j);
    }
    for (CellObj* c : obstacles)
        c->RemoveEffect();
    // References are tested again here, since clearing one jewel may already have removed a later
    // one.
    for (auto& j : jewels)
        if (j) j->Destroy();
}

} // namespace

void GameController::PDestroyRow(int _x, int y) {
    dropjewel();
    if (SoundController::Sound) SoundController::Sound->Fire();
    std::vector<std::pair<int, int>> squares;
    BoardModel::PowerArea(ROW_LIGHTING, _x, y, [&](int i, int j) { squares.emplace_back(i, j); });
    ClearLine(squares);
}

void GameController::PDestroyCollumn(int x, int _y) {
    dropjewel();
    if (SoundController::Sound) SoundController::Sound->Fire();
    std::vector<std::pair<int, int>> squares;
    BoardModel::PowerArea(COLLUMN_LIGHTING, x, _y,
                          [&](int i, int j) { squares.emplace_back(i, j); });
    ClearLine(squares);
}

// Gathers its targets first and then clears them, so effects set off by one jewel cannot change
// which others are hit. Unlike ClearLine, it includes jewels on obstacles and breaks no obstacle
// itself; the star is spared.
void GameController::PBoom(int x, int y) {
    dropjewel();
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp) return;
    JewelList hit;
    BoardModel::PowerArea(BOOM, x, y, [&](int i, int j) {
        JewelObj* jw = sp->JewelGribScript[size_t(i)][size_t(j)].get();
        if (jw && jw->jewel.JewelType != STAR) hit.emplace_back(jw);
    });
    for (auto& j : hit)
        if (j) j->Destroy();
}

void GameController::PBonusTime() {
    StartRoutine(TimeInc());
}

// Adds up to 22 to the clock, one per frame, and stops at 270. From 100 it ends at 122; from 260
// the tenth step reaches 270 and the rest are dropped.
engine::Routine GameController::TimeInc() {
    for (int i = 0; i < 22; ++i) {
        Timer* t = Timer::timer;
        if (!t) co_return;
        t->GameTime += 1;
        if (t->GameTime >= 270) {
            t->GameTime = 270;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Lists the squares of a special cell type that hold a jewel at this moment; these are the targets
// of destroynotempty.
std::vector<CellObj*> GameController::getListNotEmpty() {
    std::vector<CellObj*> list;
    JewelSpawner* sp = JewelSpawner::spawn;
    for (int y = 0; y < BOARD_H && sp; ++y)
        for (int x = 0; x < BOARD_W; ++x)
            if (CellObj* c = CellAt(x, y);
                c && c->cell.CellType > PLAIN_CELL && sp->JewelGribScript[size_t(x)][size_t(y)])
                list.push_back(c);
    return list;
}

void GameController::destroynotempty() {
    std::vector<CellObj*> list = getListNotEmpty();
    // An empty list has to leave here, because the random index below needs at least one entry.
    if (list.empty() || !JewelSpawner::spawn) return;
    CellObj* c = list[size_t(engine::Random::Range(0, int(list.size())))];
    int x = Idx(c->cell.CellPosition.x), y = Idx(c->cell.CellPosition.y);
    if (JewelObj* j = JewelSpawner::spawn->JewelGribScript[size_t(x)][size_t(y)].get()) {
        j->Destroy();
        if (EffectSpawner::effect) EffectSpawner::effect->Thunder(c->transform().position());
    }
}

// ---------------------------------------------------------------- the star goal

void GameController::ShowStar() {
    // Looks for the highest row that has any squares and puts the star on a random one of them.
    // With an empty top row, the next row down is used.
    GribManager* gm = GribManager::cell;
    if (gm) {
        for (int y = BOARD_H - 1; y >= 0; --y) {
            std::vector<int> columns;
            for (int x = 0; x < BOARD_W; ++x)
                if (gm->GribCellObj[size_t(x)][size_t(y)]) columns.push_back(x);
            if (columns.empty()) continue;
            int x = columns[size_t(engine::Random::Range(0, int(columns.size())))];
            if (JewelSpawner::spawn) JewelSpawner::spawn->SpawnStar({float(x), float(y)});
            break;
        }
    }
    if (SoundController::Sound) SoundController::Sound->StarIn();
}

void GameController::WinChecker() {
    if (isBossLevel || !JewelStar) return;
    GribManager* gm = GribManager::cell;
    int sx = Idx(JewelStar->jewel.JewelPosition.x), sy = Idx(JewelStar->jewel.JewelPosition.y);
    // The goal is the lowest existing square of the star's own column, not always row 0: if the
    // column's squares begin at y = 2, the star wins at 2.
    int goal = 0;
    for (int y = 0; y < BOARD_H && gm; ++y)
        if (gm->GribCellObj[size_t(sx)][size_t(y)]) {
            goal = y;
            break;
        }
    if (sy != goal) return;
    // The star is tested again after Win, which runs other code that may already have removed it.
    if (Timer::timer) Timer::timer->Win();
    // The star leaves without a clearing sequence: it scores nothing and breaks nothing.
    if (JewelStar) engine::Destroy(&JewelStar->gameObject());
}

// Picks a random occupied square below the star. With nothing below, it returns the star's own
// square, which DestroyRandom recognises and skips.
engine::Vec2 GameController::posUnderStar() {
    if (!JewelStar) return {0, 0};
    engine::Vec2 star = JewelStar->jewel.JewelPosition;
    std::vector<engine::Vec2> under;
    JewelSpawner* sp = JewelSpawner::spawn;
    int sx = Idx(star.x);
    for (int y = 0; y < Idx(star.y) && sp; ++y)
        if (sp->JewelGribScript[size_t(sx)][size_t(y)]) under.push_back({float(sx), float(y)});
    if (under.empty()) return star;
    return under[size_t(engine::Random::Range(0, int(under.size())))];
}

// ---------------------------------------------------------------- bonus strike and boss

void GameController::DestroyRandom() {
    // The bonus strike for long lines, in the campaign only; classic play just gets the drop.
    // While isStar is set it clears a jewel under the star, and on a boss level it does nothing.
    // Before that it breaks a random obstacle or, when none is left, clears a jewel on a special
    // cell.
    dropjewel();
    if (PLayerInfo::MODE != 1) return;
    EffectSpawner* fx = EffectSpawner::effect;
    if (isStar) {
        if (isBossLevel) {
            engine::Log("Boss level");
            return;
        }
        engine::Vec2 p = posUnderStar();
        JewelSpawner* sp = JewelSpawner::spawn;
        JewelObj* j = sp ? sp->JewelGribScript[size_t(Idx(p.x))][size_t(Idx(p.y))].get() : nullptr;
        // Keeps the strike off the star itself when nothing lies beneath it.
        if (j && j != JewelStar.get()) {
            j->Destroy();
            if (CellObj* c = CellAt(Idx(p.x), Idx(p.y)); c && fx)
                fx->Thunder(c->transform().position());
        }
        return;
    }
    std::vector<CellObj*> list = getListCellEffect();
    if (list.empty()) {
        destroynotempty();
        return;
    }
    CellObj* c = list[size_t(engine::Random::Range(0, int(list.size())))];
    engine::Vec3 at = c->transform().position();
    c->RemoveEffect();
    if (fx) fx->Thunder(at);
}

// Moves both counters by one hit and wins once the slider reaches bossHealth. With bossHealth 50,
// hits of 30 and 20 take the slider to 30 and 50 and the text to 20 and 0. The isWin test keeps a
// further hit from winning twice.
void GameController::ReduceHealth(int health) {
    if (healthSlider) healthSlider->SetValue(healthSlider->value() + float(health));
    healthOnText = std::max(0, healthOnText - health);
    if (healthBarText) healthBarText->text = std::to_string(healthOnText);
    if (healthSlider && int(healthSlider->value()) == bossHealth && !isWin && Timer::timer)
        Timer::timer->Win();
}

// ---------------------------------------------------------------- boosters

void GameController::EnableExtraTimeBooster() {
    // One booster at a time: while another is armed and waiting for its jewel, the button does
    // nothing.
    if (currentBooster != BoosterType::None) return;
    if (Timer::timer) Timer::timer->ShowWatchVideoPopup(WatchAdBooster::REWARD_EXTRA_TIME);
}

void GameController::EnableMultiColor() {
    if (currentBooster != BoosterType::None) return;
    if (!isMultiColorAvailable) {
        if (Timer::timer) Timer::timer->ShowWatchVideoPopup(WatchAdBooster::REWARD_MULTI_COLOR);
        return;
    }
    // The booster is spent when it is armed, not when it hits a jewel. Once spent, the button
    // offers the video popup until the flag is set again.
    isMultiColorAvailable = false;
    currentBooster = BoosterType::MultiColor;
    if (boosterInstruction) boosterInstruction->ShowInstrucion();
}

void GameController::EnableRawBooster() {
    if (currentBooster != BoosterType::None) return;
    if (!isRawAvailable) {
        if (Timer::timer) Timer::timer->ShowWatchVideoPopup(WatchAdBooster::REWARD_RAW);
        return;
    }
    // Spent on arming, as with the multi-colour booster; currentBooster then sends the next board
    // press to RawBoosterPress.
    isRawAvailable = false;
    currentBooster = BoosterType::Raw;
    if (boosterInstruction) boosterInstruction->ShowInstrucion();
}

// The one-jewel form of ReGroup: the jewel gathers on its own square and the special follows after
// the same delay.
void GameController::MultiColorBoosterReGroup(JewelObj* item, int type, int power,
                                              engine::Vec2 pos) {
    if (SoundController::Sound) SoundController::Sound->JewelCrash();
    if (EffectSpawner::effect) EffectSpawner::effect->glass();
    if (item) item->ReGroup(pos);
    StartRoutine(SpawnJewelPower(type, power, pos));
}

// ---------------------------------------------------------------- sharing

void GameController::onShareTouched() {
    // The texts used here are filled near the end of StartSequence, after its opening wait.
    NativeShare::ShareTextViaChooser(shareText + gameLink, subject);
}

} // namespace game
