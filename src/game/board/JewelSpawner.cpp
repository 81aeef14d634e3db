/*
 * Draws boards on a model without objects, turns the draw that is kept into jewel objects and
 * maintains the two jewel grids. The first fill and the reshuffle share one path: a snapshot of
 * cells and jewels is filled, then objects are made for the squares that were empty before. Refill
 * jewels, power jewels and the star are instantiated directly into the same grids. Both grids must
 * change together, because RemakeGrib finds objects through one and matching reads the other. Fill
 * jewels start invisible, so EnableAllJewel has to follow a fill.
 */
#include "game/board/JewelSpawner.hpp"

#include "engine/Log.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Random.hpp"
#include "game/board/BoardModel.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/Supporter.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"

namespace game {

namespace {
int ColourCount() {
    return PLayerInfo::MODE == 1 ? LEVEL_COLOURS : CLASSIC_COLOURS;
}

// A random colour of the mode.
auto ColourDraw() {
    // The colour count is taken once, when the generator is made, so all draws of one fill use the
    // same range.
    return [k = ColourCount()] { return engine::Random::Range(0, k); };
}
} // namespace

void JewelSpawner::Awake() {
    spawn = this;
}

void JewelSpawner::OnDestroy() {
    // Cleared only while it still points here, so a spawner that has since taken its place stays
    // registered.
    if (spawn == this) spawn = nullptr;
}

void JewelSpawner::ShowSprite(JewelObj& j, int type) {
    // A type outside the sprite list leaves the template's sprite as it is.
    if (type >= 0 && type < int(JewelSprite.size()) && j.render)
        j.render->sprite = JewelSprite[size_t(type)];
}

BoardModel JewelSpawner::Board() const {
    // The result is a copy: drawing on it changes no grid. Squares without a cell or a jewel keep
    // the model's default values.
    BoardModel board;
    GribManager* gm = GribManager::cell;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y) {
            BoardSquare& square = board.At(x, y);
            if (CellObj* c = gm ? gm->GribCellObj[size_t(x)][size_t(y)].get() : nullptr) {
                square.cellType = c->cell.CellType;
                square.effect = c->cell.CellEffect;
            }
            if (JewelObj* j = JewelGribScript[size_t(x)][size_t(y)].get()) {
                square.jewel = j->jewel.JewelType;
                square.power = j->jewel.JewelPower;
            }
        }
    return board;
}

void JewelSpawner::FillAndMake(const Grid<int>* map, const char* what) {
    BoardModel board = Board();
    // Kept so that the last loop can tell newly drawn squares from those that already held a
    // jewel.
    const BoardModel before = board;
    // The squares drawn are the model's fill squares; a map given narrows them to its cells.
    Grid<bool> filled = board.FillSquares();
    if (map)
        for (int x = 0; x < BOARD_W; ++x)
            for (int y = 0; y < BOARD_H; ++y)
                filled[size_t(x)][size_t(y)] =
                    filled[size_t(x)][size_t(y)] && (*map)[size_t(x)][size_t(y)] > 0;
    Grid<bool> open{};
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            open[size_t(x)][size_t(y)] = board.Open(x, y);
    // Without a move finder there is nothing to check a fill against: the first one stands.
    const bool check = Supporter::sp != nullptr;
    // Asks whether any colouring of the fill squares could hold a move, so a hopeless board is not
    // drawn again and again.
    const bool possible = BoardModel::MovePossible(filled, open);
    // With a move finder and a possible move the bound is 1000 draws; if either is lacking it is
    // 1.
    const int bound = check && possible ? MAX_FILL_ATTEMPTS : 1;
    // With a map, only the narrowed squares are filled; without one, the model's reshuffle works
    // on the whole board.
    const BoardModel::FillResult result =
        map ? board.Fill(filled, bound, ColourDraw()) : board.Reshuffle(bound, ColourDraw());
    if (check && !result.hasMove)
        engine::Log(std::string(what) +
                    (possible ? ": no move after " + std::to_string(result.attempts) +
                                    " attempts; keeping the last board"
                              : ": no move is possible on this board; "
                                "filled once"));
    // A square that already held a jewel, such as the star's after RemakeGrib, gets no second
    // object.
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            if (!before.HasJewel(x, y) && board.HasJewel(x, y))
                MakeFillJewel(x, y, board.At(x, y).jewel);
    // The move finder keeps the move of the board that stands, as its last search left it.
    if (check) Supporter::sp->isNoMoreMove();
}

void JewelSpawner::JewelMapCreate(const Grid<int>& Map) {
    // Entries left here would count as jewels already in place, and their squares would get none.
    // Nothing is destroyed, unlike in RemakeGrib, so this is for a board that has no jewels yet.
    JewelGrib = {};
    JewelGribScript = {};
    FillAndMake(&Map, "Fill");
}

engine::GameObject* JewelSpawner::RJewelInstantiate(int x, int y) {
    return MakeFillJewel(x, y, randomjewel(x, y));
}

engine::GameObject* JewelSpawner::MakeFillJewel(int x, int y, int t) {
    engine::GameObject* obj = engine::Instantiate(JewelObject);
    ObjTmp = obj;
    JewelObj* j = obj->GetComponent<JewelObj>();
    JewelScript = j;
    if (JewelParent) obj->transform().SetParent(&JewelParent->transform(), false);
    // Set after the parent, so the square's coordinates are taken in the parent's space.
    obj->transform().localPosition = {float(x), float(y), 0};
    // Only the visual child is shrunk; the jewel object keeps its own scale.
    if (engine::GameObject* v = obj->Child(0)) v->transform().localScale = {0, 0, 1};
    JewelGrib[size_t(x)][size_t(y)] = obj;
    JewelGribScript[size_t(x)][size_t(y)] = j;
    ShowSprite(*j, t);
    j->jewel.JewelPosition = {float(x), float(y)};
    j->jewel.JewelType = t;
    return obj;
}

int JewelSpawner::randomjewel(int x, int y) {
    Grid<int> types;
    for (int sx = 0; sx < BOARD_W; ++sx)
        for (int sy = 0; sy < BOARD_H; ++sy) {
            JewelObj* j = JewelGribScript[size_t(sx)][size_t(sy)].get();
            // Empty squares get NO_JEWEL, so they are not taken for a colour when the neighbours
            // are compared.
            types[size_t(sx)][size_t(sy)] = j ? j->jewel.JewelType : BoardModel::NO_JEWEL;
        }
    return BoardModel::DrawColour(types, x, y, ColourDraw());
}

engine::GameObject* JewelSpawner::JewelInstantiate(int x, int y) {
    engine::GameObject* obj = engine::Instantiate(JewelObject);
    ObjTmp = obj;
    JewelObj* j = obj->GetComponent<JewelObj>();
    JewelScript = j;
    if (JewelParent) obj->transform().SetParent(&JewelParent->transform(), false);
    engine::Vec3 p = obj->transform().localPosition;
    // The square is added to the template's own offset, whereas MakeFillJewel overwrites it: an
    // offset of 0.5 in y would put square (2,7) at 7.5. The visual child keeps its scale, so the
    // jewel shows at once.
    obj->transform().localPosition = {p.x + float(x), p.y + float(y), 0};
    JewelGrib[size_t(x)][size_t(y)] = obj;
    JewelGribScript[size_t(x)][size_t(y)] = j;
    // Neighbours are not looked at, so a refill may complete a line; JewelObj::RuleChecker is what
    // finds it.
    int t = engine::Random::Range(0, ColourCount());
    ShowSprite(*j, t);
    j->jewel.JewelPosition = {float(x), float(y)};
    j->jewel.JewelType = t;
    return obj;
}

void JewelSpawner::EnableAllJewel() {
    // The star is known by the controller's reference, not by its type, and does not play the
    // clip.
    JewelObj* star = GameController::action ? GameController::action->JewelStar.get() : nullptr;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            if (JewelObj* j = JewelGribScript[size_t(x)][size_t(y)].get(); j && j != star)
                j->JewelEnable();
}

engine::GameObject* JewelSpawner::SpawnJewelPower(int type, int power, engine::Vec3 pos) {
    int x = Idx(pos.x), y = Idx(pos.y);
    // The old object is destroyed directly, not through JewelObj::Destroy, so it fires no power
    // and adds no score.
    if (engine::GameObject* old = JewelGrib[size_t(x)][size_t(y)].get()) engine::Destroy(old);
    engine::GameObject* obj = engine::Instantiate(type == MULTI_COLOUR ? JewelColor : JewelObject);
    JewelObj* j = obj->GetComponent<JewelObj>();
    JewelScript = j;
    if (j->render) j->render->SetEnabled(true);
    if (JewelParent) obj->transform().SetParent(&JewelParent->transform(), false);
    obj->transform().localPosition = {float(x), float(y), pos.z};
    JewelGrib[size_t(x)][size_t(y)] = obj;
    JewelGribScript[size_t(x)][size_t(y)] = j;
    // The multi-colour template keeps the sprite it came with.
    if (type != MULTI_COLOUR) ShowSprite(*j, type);
    j->jewel.JewelPosition = {float(x), float(y)};
    j->jewel.JewelType = type;
    j->jewel.JewelPower = power;
    if (auto* col = j->Collider()) col->SetEnabled(false);
    if (power == BOOM && EffectSpawner::effect) {
        EffectSpawner::effect->Enchant(j->Visual());
        // The sparkle alone reads as a plain jewel: the bomb shows what it will do.
        EffectSpawner::effect->BombMark(j->Visual());
    }
    return obj;
}

void JewelSpawner::SpawnStar(engine::Vec2 pos) {
    GameController* gc = GameController::action;
    // On a boss level nothing is created and the controller's JewelStar is left untouched.
    if (gc && gc->isBossLevel) {
        engine::Log("Boss level no need to show star");
        return;
    }
    int x = Idx(pos.x), y = Idx(pos.y);
    if (JewelGribScript[size_t(x)][size_t(y)])
        if (engine::GameObject* old = JewelGrib[size_t(x)][size_t(y)].get()) engine::Destroy(old);
    engine::GameObject* obj = engine::Instantiate(Star);
    obj->name = "JewelStar";
    if (JewelParent) obj->transform().SetParent(&JewelParent->transform(), false);
    obj->transform().localPosition = {pos.x, pos.y, 0};
    if (engine::GameObject* v = obj->Child(0)) v->SetActive(false);
    JewelObj* j = obj->GetComponent<JewelObj>();
    JewelScript = j;
    // The type is not written here: RuleChecker's star branch depends on the template carrying
    // STAR.
    j->jewel.JewelPosition = pos;
    JewelGribScript[size_t(x)][size_t(y)] = j;
    JewelGrib[size_t(x)][size_t(y)] = obj;
    // EnableAllJewel and RemakeGrib pass over the star by this reference; without it they would
    // treat it as an ordinary jewel.
    if (gc) gc->JewelStar = j;
    if (StarEffect) StarEffect->SetActive(true);
}

void JewelSpawner::RemakeGrib() {
    JewelObj* star = GameController::action ? GameController::action->JewelStar.get() : nullptr;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y) {
            engine::GameObject* obj = JewelGrib[size_t(x)][size_t(y)].get();
            if (!obj || (star && JewelGribScript[size_t(x)][size_t(y)].get() == star)) continue;
            engine::Destroy(obj);
            // Emptied at once, because Reshuffle reads the grids again within the same call and
            // must see these squares as free.
            JewelGrib[size_t(x)][size_t(y)].reset();
            JewelGribScript[size_t(x)][size_t(y)].reset();
        }
}

void JewelSpawner::Reshuffle() {
    // This has to come first: a jewel still in the grids when the snapshot is taken would keep its
    // square and not be redrawn.
    RemakeGrib();
    // Only the star is left: it keeps its square, and the fill draws around it.
    FillAndMake(nullptr, "Reshuffle");
}

engine::Routine JewelSpawner::Respawn() {
    Reshuffle();
    EnableAllJewel();
    // NoSelect and Nomove are switched off only after this wait, which gives the new jewels 0.75
    // seconds to appear.
    co_await engine::WaitForSeconds{0.75f};
    // Read after the wait, so it is the timer registered at that moment, if there is one.
    if (Timer* t = Timer::timer) {
        if (t->NoSelect) t->NoSelect->SetActive(false);
        if (t->Nomove) t->Nomove->SetActive(false);
    }
}

} // namespace game
