/*
 * Finds the lines a jewel stands in, drops it down the board and takes it off when it is cleared.
 * The landing check gathers the jewel's row and column through the directional scans, picks the
 * member with the largest shape and hands that list to the controller. Clearing empties the
 * jewel's grid entries first and then runs a routine through the cell, power, score and combo
 * steps. Matching, falling and clearing share the spawner's two jewel grids and the cell grid,
 * keyed by jewel.JewelPosition, so the record and the grids have to change together.
 */
#include "game/board/JewelObj.hpp"

#include "engine/Animation.hpp"
#include "engine/GameObject.hpp"
#include "engine/Physics2D.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardModel.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/board/Ulti.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "game/rules/SpawnController.hpp"

#include <algorithm>

namespace game {

namespace {

// The jewel at a square when it may join a line of `type`: right type, cell without obstacle.
JewelObj* Matching(int x, int y, int type) {
    // The grids are indexed without a bounds check, so x and y must already be on the board. While
    // either grid owner is missing, nothing matches.
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    if (!sp || !gm) return nullptr;
    JewelObj* j = sp->JewelGribScript[size_t(x)][size_t(y)].get();
    if (!j || j->jewel.JewelType != type) return nullptr;
    // A square without a cell object ends a line just as an obstacle does, even when the colour
    // fits.
    CellObj* c = gm->GribCellObj[size_t(x)][size_t(y)].get();
    if (!c || c->cell.CellEffect != NO_EFFECT) return nullptr;
    return j;
}

} // namespace

void JewelObj::Awake() {
    // A renderer that is already assigned is kept; only an empty one is looked up on child 0.
    if (!render)
        if (engine::GameObject* v = Visual()) render = v->GetComponent<engine::SpriteRenderer>();
}

engine::GameObject* JewelObj::Visual() const {
    return gameObject().Child(0);
}

engine::Animation* JewelObj::VisualAnimation() const {
    engine::GameObject* v = Visual();
    return v ? v->GetComponent<engine::Animation>() : nullptr;
}

engine::BoxCollider2D* JewelObj::Collider() const {
    return GetComponent<engine::BoxCollider2D>();
}

JewelList JewelObj::Scan(engine::Vec2 Pos, int type, int dx, int dy) const {
    JewelList list;
    JewelObj* found = nullptr;
    // The jewel's own square goes in as well, so that a scan from a neighbouring square does not
    // count the jewel where it stands now: for a jewel at (3,2) asked about (4,2), the left scan
    // stops at column 3. The first callback leaves the accepted jewel in found and the second
    // appends it, so each visit has to follow the test of the same square.
    BoardModel::Run(
        Idx(Pos.x), Idx(Pos.y), Idx(jewel.JewelPosition.x), Idx(jewel.JewelPosition.y), dx, dy,
        [&](int x, int y) { return (found = Matching(x, y, type)) != nullptr; },
        [&](int, int) { list.emplace_back(found); });
    return list;
}

JewelList JewelObj::GetLeft(engine::Vec2 Pos, int type) const {
    return Scan(Pos, type, -1, 0);
}

JewelList JewelObj::GetRight(engine::Vec2 Pos, int type) const {
    return Scan(Pos, type, 1, 0);
}

JewelList JewelObj::GetTop(engine::Vec2 Pos, int type) const {
    return Scan(Pos, type, 0, 1);
}

JewelList JewelObj::GetBot(engine::Vec2 Pos, int type) const {
    return Scan(Pos, type, 0, -1);
}

JewelList JewelObj::GetRow(engine::Vec2 Pos, int type, JewelObj* bonus) const {
    JewelList left = GetLeft(Pos, type), right = GetRight(Pos, type);
    // The jewel meant for Pos is not in either side, so two matches make a line of three: 1 left
    // and 1 right pass, 1 and 0 do not.
    if (left.size() + right.size() < 2) return {};
    return Ulti::ListPlus(left, right, bonus);
}

JewelList JewelObj::GetCollumn(engine::Vec2 Pos, int type, JewelObj* bonus) const {
    JewelList top = GetTop(Pos, type), bot = GetBot(Pos, type);
    if (top.size() + bot.size() < 2) return {};
    return Ulti::ListPlus(top, bot, bonus);
}

JewelList JewelObj::getList() {
    int x = Idx(jewel.JewelPosition.x), y = Idx(jewel.JewelPosition.y);
    if (GribManager* gm = GribManager::cell; gm && OnBoard(x, y))
        if (CellObj* c = gm->GribCellObj[size_t(x)][size_t(y)].get();
            c && c->cell.CellEffect != NO_EFFECT)
            return {engine::Ref<JewelObj>(this)};
    // Both calls pass no bonus because this jewel is added once, at the join below. Two matches on
    // the left and two above give 2 + 2 + 1 = 5; two on the left and one above give 2 + 0 + 1 = 3,
    // since the short column comes back empty.
    JewelList row = GetRow(jewel.JewelPosition, jewel.JewelType, nullptr);
    JewelList col = GetCollumn(jewel.JewelPosition, jewel.JewelType, nullptr);
    return Ulti::ListPlus(row, col, this);
}

int JewelObj::getListcount() {
    // Scans the grids afresh on every call. A result of 1 means no line, as the jewel is in its
    // own list.
    return int(getList().size());
}

void JewelObj::RuleChecker() {
    GameController* gc = GameController::action;
    // A clearing jewel is out of the grids; a fall that ends meanwhile must not match it again.
    if (!gc || clearing_) return;
    if (jewel.JewelType == STAR) {
        gc->WinChecker();
        return;
    }
    JewelList list = getList();
    if (list.size() >= 3) {
        listProcess(list);
        // Set after listProcess, so that during a first match this jewel is still scored there by
        // its own count.
        Checked = true;
    }
}

void JewelObj::listProcess(const JewelList& list) {
    int best = -1;
    JewelObj* chosen = nullptr;
    for (const auto& ref : list) {
        JewelObj* m = ref.get();
        if (!m) continue;
        // In a row A B C where C also has two matches above it, A and B score 3 and C scores 5, so
        // C's shape is the one sent on. A member already marked Checked counts as the size of the
        // list passed in.
        int score = m->Checked ? int(list.size()) : m->getListcount();
        if (score > best) { // a tie keeps the earlier member
            best = score;
            chosen = m;
        }
    }
    if (!chosen || !GameController::action) return;
    // The chosen member's list is scanned again here, while the second argument stays the jewel
    // that landed, whichever member was chosen.
    GameController::action->JewelProcess(chosen->getList(), &gameObject());
}

void JewelObj::PlayOnVisual(const char* clip) {
    if (engine::Animation* a = VisualAnimation()) {
        // JewelStopSuggesttion switches the component off, so it has to be on again before a clip
        // can play.
        a->SetEnabled(true);
        a->Play(clip);
    }
}

// ---------------------------------------------------------------- swaps and falls

void JewelObj::SetBackAnimation(engine::GameObject* Obj) {
    if (Supporter::sp && Supporter::sp->isNomove) return;
    JewelObj* other = Obj ? Obj->GetComponent<JewelObj>() : nullptr;
    if (!other) return;
    int x = Idx(jewel.JewelPosition.x), y = Idx(jewel.JewelPosition.y);
    int ox = Idx(other->jewel.JewelPosition.x), oy = Idx(other->jewel.JewelPosition.y);
    // Up is the larger y, as in GetTop. From (2,3), a partner at (2,4) gives the Up clip and one
    // at (1,3) the Left clip.
    if (x == ox)
        PlayOnVisual(y < oy ? "MoveBack_Up" : "MoveBack_Down");
    else
        PlayOnVisual(x < ox ? "MoveBack_Right" : "MoveBack_Left");
}

void JewelObj::Bounce() {
    GameController* gc = GameController::action;
    if (!gc || gc->GameState != Timer::PLAYING) return;
    if (Supporter::sp && Supporter::sp->isNomove) return;
    PlayOnVisual("bounce");
}

void JewelObj::getNewPosition() {
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    if (!sp || !gm) return;
    int x = Idx(jewel.JewelPosition.x), y0 = Idx(jewel.JewelPosition.y);
    // Holes in the board's shape are passed over; a lock ends the fall above it.
    const int c = BoardModel::LandingRow(
        x, y0,
        [&](int cx, int cy) {
            return gm->Map[size_t(cx)][size_t(cy)] > 0 && gm->GribCellObj[size_t(cx)][size_t(cy)];
        },
        [&](int cx, int cy) {
            // Reads the cell object without a null test, which relies on the square having passed
            // the callback above.
            return gm->GribCellObj[size_t(cx)][size_t(cy)]->cell.CellEffect == LOCK;
        },
        [&](int cx, int cy) { return !sp->JewelGribScript[size_t(cx)][size_t(cy)]; });
    // The old entry goes before the new one is written. When the jewel stays put both are the same
    // square, and the reverse order would wipe it from the grids.
    RemoveFromGrids(*sp, x, y0);
    // Record and grids name the landing square before the object gets there. A jewel at (2,5) that
    // lands on row 3 is found at (2,3) by scans while it is still falling.
    jewel.JewelPosition = {float(x), float(c)};
    sp->JewelGrib[size_t(x)][size_t(c)] = &gameObject();
    sp->JewelGribScript[size_t(x)][size_t(c)] = this;
    if (c != y0)
        StartRoutine(Ulti::IEDrop(&gameObject(), jewel.JewelPosition, GameController::DROP_SPEED));
    ResetRenderer();
}

void JewelObj::ResetRenderer() {
    if (engine::GameObject* v = Visual()) {
        v->transform().localPosition = {0, 0, 0};
        v->transform().localRotation = 0;
    }
}

// ---------------------------------------------------------------- clearing

void JewelObj::Destroy() {
    if (clearing_) return;
    clearing_ = true;
    // Leaving the grids before the routine starts makes the square read as empty during the
    // routine's waits.
    RemoveFromList(Idx(jewel.JewelPosition.x), Idx(jewel.JewelPosition.y));
    StartRoutine(_Destroy());
}

void JewelObj::RemoveFromList(int x, int y) {
    if (JewelSpawner* sp = JewelSpawner::spawn; sp && OnBoard(x, y)) RemoveFromGrids(*sp, x, y);
    // The collider goes off even when the square was off the board or held another jewel.
    if (engine::BoxCollider2D* col = Collider()) col->SetEnabled(false);
}

void JewelObj::RemoveFromGrids(JewelSpawner& sp, int x, int y) {
    // Only this jewel's own entry: another jewel may have taken the square meanwhile.
    if (sp.JewelGribScript[size_t(x)][size_t(y)].get() != this) return;
    sp.JewelGribScript[size_t(x)][size_t(y)].reset();
    sp.JewelGrib[size_t(x)][size_t(y)].reset();
}

engine::Routine JewelObj::_Destroy() {
    int x = Idx(jewel.JewelPosition.x), y = Idx(jewel.JewelPosition.y);
    if (GribManager* gm = GribManager::cell; gm && OnBoard(x, y))
        if (CellObj* c = gm->GribCellObj[size_t(x)][size_t(y)].get()) c->CelltypeProcess();
    if (GameController* gc = GameController::action) gc->CellRemoveEffect(x, y);
    // The power fires only after this wait. A power jewel that is cleared by another one's power
    // waits its own 0.2 seconds, so a chain goes off in steps.
    co_await engine::WaitForSeconds{DELAY};
    if (jewel.JewelPower > NO_POWER) PowerProcess(jewel.JewelPower);
    // Every power step pushes gravity back: a chain settles before anything falls.
    if (GameController* gc = GameController::action; gc && gc->drop)
        gc->drop->DELAY = GameController::DROP_DELAY;
    JewelCrash();
    co_await engine::WaitForEndOfFrame{};
    if (EffectSpawner* fx = EffectSpawner::effect) fx->ScoreInc(transform().position());
    co_await engine::WaitForEndOfFrame{};
    if (EffectSpawner* fx = EffectSpawner::effect) fx->ContinueCombo();
    co_await engine::WaitForEndOfFrame{};
    if (Supporter::sp) Supporter::sp->SP_DELAY = 2.5f;
    // Ends whatever still runs on this jewel, such as a drop begun by getNewPosition, before its
    // object goes.
    StopAllRoutines();
    engine::Destroy(&gameObject());
}

void JewelObj::PowerProcess(int power) {
    GameController* gc = GameController::action;
    EffectSpawner* fx = EffectSpawner::effect;
    if (!gc) return;
    // The controller gets the recorded square, while the effects start at the object's position;
    // after ReGroup the two can differ.
    int x = Idx(jewel.JewelPosition.x), y = Idx(jewel.JewelPosition.y);
    engine::Vec3 at = transform().position();
    switch (power) {
    case GameController::BOOM:
        gc->PBoom(x, y);
        if (fx) fx->boom(at);
        break;
    case GameController::ROW_LIGHTING:
        if (fx) fx->FireArrow(at, false);
        gc->PDestroyRow(x, y);
        break;
    case GameController::COLLUMN_LIGHTING:
        if (fx) fx->FireArrow(at, true);
        gc->PDestroyCollumn(x, y);
        break;
    case GameController::TIME:
        gc->PBonusTime();
        break;
    default:
        // The multi-colour jewel acts through its swap, not when it is cleared.
        break;
    }
}

void JewelObj::ReGroup(engine::Vec2 pos) {
    if (clearing_) return;
    clearing_ = true;
    RemoveFromList(Idx(jewel.JewelPosition.x), Idx(jewel.JewelPosition.y));
    StartRoutine(_ReGroup(pos));
}

engine::Routine JewelObj::_ReGroup(engine::Vec2 pos) {
    co_await engine::WaitForSeconds{GameController::GATHER_DELAY};
    // The glide is not awaited, so clearing begins right after this call. It goes straight to
    // _Destroy because Destroy would return at the clearing_ flag.
    Ulti::MoveTo(&gameObject(), pos, GameController::SWAP_TIME);
    // The record still names the jewel's own square: its own cell and neighbours are cleared.
    StartRoutine(_Destroy());
}

void JewelObj::JewelCrash() {
    EffectSpawner* fx = EffectSpawner::effect;
    int x = Idx(jewel.JewelPosition.x), y = Idx(jewel.JewelPosition.y);
    if (!fx || !OnBoard(x, y)) return;
    // Picked by the recorded square but placed where the object is, so jewels gathered onto one
    // square each replay an effect object of their own.
    engine::GameObject* crash = fx->JewelCrashArray[size_t(x)][size_t(y)].get();
    if (!crash) return;
    engine::Vec3 at = transform().position();
    crash->transform().SetPosition({at.x, at.y, -0.2f});
    // Off and on again: the effect replays from its start.
    crash->SetActive(false);
    crash->SetActive(true);
}

// ---------------------------------------------------------------- clips

void JewelObj::JewelEnable() {
    // Fill jewels are made with their visual child scaled to zero, and this clip brings them into
    // view.
    PlayOnVisual("Enable");
}

void JewelObj::JewelDisable() {
    PlayOnVisual("Disable");
}

void JewelObj::JewelSuggesttion() {
    PlayOnVisual("Suggesttion");
}

void JewelObj::JewelStopSuggesttion() {
    engine::Animation* a = VisualAnimation();
    // Only the hint clip is stopped; a bounce or a swap nudge plays on.
    if (!a || !a->IsPlaying("Suggesttion")) return;
    a->Stop();
    a->SetEnabled(false);
    // A hint cut off midway would otherwise leave the child shifted or tilted.
    if (engine::GameObject* v = Visual()) {
        v->transform().localPosition = {0, 0, 0};
        v->transform().localRotation = 0;
    }
}

} // namespace game
