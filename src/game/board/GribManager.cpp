/*
 * Builds the play board from a level file, spread over several frames. GribMapCreate runs the
 * steps in order: MapReader parses the file and sets up the boss fight or the timer, GribCreate
 * makes the cell objects, BorderCreate lays the frame round them, EffectCrash sets the crash
 * effects, and JewelSpawner takes over for the jewels. The steps share Map, GribCell and
 * loadError, and a refused file ends the run after the first of them. The frame is worked out from
 * neighbouring codes: edges and outer corners for cells, inner corners for squares without one.
 */
#include "game/board/GribManager.hpp"

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/LevelFile.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"

namespace game {

void GribManager::Awake() {
    cell = this;
}

// The newest instance takes the handle in Awake, so an older one destroyed after that must leave
// it alone; hence the comparison.
void GribManager::OnDestroy() {
    if (cell == this) cell = nullptr;
}

// The name is taken by value so that the coroutine owns its copy, however long the caller's string
// lives.
engine::Routine GribManager::GribMapCreate(std::string MapName) {
    GribCell = {};
    Map = MapReader(MapName);
    co_await engine::WaitForEndOfFrame{};
    if (!loadError.empty()) co_return; // a refused file builds no board
    GribCreate(Map);
    co_await engine::WaitForEndOfFrame{};
    // Has to follow GribCreate: the frame takes its positions from the objects in GribCell.
    BorderCreate(Map);
    co_await engine::WaitForEndOfFrame{};
    EffectCrash(Map);
    co_await engine::WaitForSeconds{1.0f};
    if (JewelSpawner::spawn) JewelSpawner::spawn->JewelMapCreate(Map);
    co_await engine::WaitForEndOfFrame{};
    if (JewelSpawner::spawn) JewelSpawner::spawn->EnableAllJewel();
}

Grid<int> GribManager::MapReader(std::string mapName) {
    // Cleared first, so that a refusal left from an earlier level can't stop this one;
    // GribMapCreate goes on only while it is empty.
    loadError.clear();
    engine::Resources::Loaded loaded =
        engine::Resources::Load("Maps/" + mapName, LevelFile::MAX_BYTES);
    LevelFile file = LevelFile::Parse(mapName, loaded.text);
    // A file that could not be read says so, rather than that it is empty.
    if (!loaded.error.empty()) file.error = loaded.error;
    if (!file.error.empty()) {
        loadError = file.error;
        engine::Log("Level file \"Maps/" + engine::Echo(mapName) + "\" refused: " + file.error);
        // An empty grid holds code 0 on every square, which means no cell anywhere.
        return Grid<int>{};
    }
    if (file.levelNumber) engine::Log("Level number - " + std::to_string(*file.levelNumber));
    GameController* gc = GameController::action;
    if (file.bossBranch) {
        engine::Log("Boss Level");
        engine::Log("P - " + engine::Echo(file.rawPower) + " ---- Time - " +
                    engine::Echo(file.rawTime));
        // Every third level is a boss fight, won by landing the boss power in hits.
        if (gc) gc->isBossLevel = true;
        if (gc) gc->SetLevelParams(file.bossNumber, file.bossPower, 270);
    } else {
        engine::Log("Boy Player Level");
        if (gc) gc->isBossLevel = false;
        if (Timer::timer) Timer::timer->GameTime = 270;
    }
    // The characters follow the boss flag, which is now decided.
    if (EffectSpawner::effect) EffectSpawner::effect->CharacterSetup();
    return file.map;
}

void GribManager::GribCreate(const Grid<int>& map) {
    // Counted afresh for each board; CellObj::CelltypeProcess lowers it as layered cells become
    // plain.
    if (GameController::action) GameController::action->CellNotEmpty = 0;
    GribCellObj = {};
    for (int x = 0; x < BOARD_W; ++x) {
        for (int y = 0; y < BOARD_H; ++y) {
            // Code 25 is type 2 with effect 5 and is counted, as is code 3; code 1 gets a cell but
            // isn't counted, and 0 gets none.
            int code = map[size_t(x)][size_t(y)];
            // Only layered cells count: codes such as 14 or 15 are plain cells that no clear
            // could ever count down, and the star would never come.
            if (code > PLAIN_CELL && SetCell(code, x, y).CellType > PLAIN_CELL &&
                GameController::action)
                ++GameController::action->CellNotEmpty;
            if (code > 0) CellInstantiate(x, y, code);
            if (EffectSpawner* fx = EffectSpawner::effect)
                fx->JewelCrashArray[size_t(x)][size_t(y)] = fx->JewelCash({float(x), float(y), 0});
        }
    }
}

void GribManager::CellInstantiate(int x, int y, int type) {
    engine::GameObject* obj = engine::Instantiate(CellObject);
    ObjTmp = obj;
    if (GribParent) obj->transform().SetParent(&GribParent->transform(), false);
    // One unit per square. The frame pieces read this position back as their square, so it must
    // stay in these units.
    obj->transform().localPosition = {float(x), float(y), 0};
    CellObj* script = obj->GetComponent<CellObj>();
    cellscript = script;
    script->CellCode = type;
    script->cell = SetCell(type, x, y);
    // Type 1 takes sprite 0. The cell must be filled in before this call, as SetSprite reads its
    // CellEffect for the overlay.
    script->SetSprite(script->cell.CellType - 1);
    GribCell[size_t(x)][size_t(y)] = obj;
    GribCellObj[size_t(x)][size_t(y)] = script;
}

// Only decodes and makes no object, which lets GribCreate call it just to learn a code's type.
Cell GribManager::SetCell(int type, int x, int y) {
    Cell c;
    c.CellPosition = {float(x), float(y)};
    c.CellType = CellTypeOfCode(type);
    c.CellEffect = CellEffectOfCode(type);
    return c;
}

void GribManager::EffectCrash(const Grid<int>& map) {
    EffectSpawner* fx = EffectSpawner::effect;
    if (!fx) return;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            if (map[size_t(x)][size_t(y)] > 0) {
                // The first effect object of the square is replaced, not destroyed.
                fx->JewelCrashArray[size_t(x)][size_t(y)] = fx->JewelCash({float(x), float(y), 0});
            }
}

// ---------------------------------------------------------------- frame

int GribManager::CodeAt(int x, int y) const {
    return OnBoard(x, y) ? Map[size_t(x)][size_t(y)] : 0;
}

// This test and the seven after it are true when that neighbour is off the board or has code 0, so
// a cell at x = 0 is open on its left.
bool GribManager::left(int x, int y) const {
    return x == 0 || CodeAt(x - 1, y) == 0;
}
bool GribManager::right(int x, int y) const {
    return x == BOARD_W - 1 || CodeAt(x + 1, y) == 0;
}
bool GribManager::top(int x, int y) const {
    return y == BOARD_H - 1 || CodeAt(x, y + 1) == 0;
}
bool GribManager::bot(int x, int y) const {
    return y == 0 || CodeAt(x, y - 1) == 0;
}
bool GribManager::topleft(int x, int y) const {
    return !OnBoard(x - 1, y + 1) || CodeAt(x - 1, y + 1) == 0;
}
bool GribManager::topright(int x, int y) const {
    return !OnBoard(x + 1, y + 1) || CodeAt(x + 1, y + 1) == 0;
}
bool GribManager::botleft(int x, int y) const {
    return !OnBoard(x - 1, y - 1) || CodeAt(x - 1, y - 1) == 0;
}
bool GribManager::botright(int x, int y) const {
    return !OnBoard(x + 1, y - 1) || CodeAt(x + 1, y - 1) == 0;
}

void GribManager::BorderCreate(const Grid<int>& map) {
    // The side and corner tests read Map through CodeAt, not the parameter, so both must hold the
    // same grid before the loop starts.
    Map = map;
    for (int x = 0; x < BOARD_W; ++x) {
        for (int y = 0; y < BOARD_H; ++y) {
            if (map[size_t(x)][size_t(y)] < 1) {
                boderInChecker(map, x, y);
            } else {
                engine::GameObject* c = GribCell[size_t(x)][size_t(y)].get();
                borderins(c, left(x, y), right(x, y), top(x, y), bot(x, y));
                CornerOutChecker(c, topleft(x, y), topright(x, y), botleft(x, y), botright(x, y), x,
                                 y);
            }
        }
    }
}

void GribManager::PlacePiece(const engine::Template& tmpl, engine::Vec2 square) {
    if (!tmpl) return;
    engine::GameObject* piece = engine::Instantiate(tmpl);
    ObjTmp = piece;
    if (BorderParent) piece->transform().SetParent(&BorderParent->transform(), false);
    // The template's own position serves as the offset from the square: an offset of (0.5, 0) on
    // square (2, 3) gives (2.5, 3), with z kept.
    engine::Vec3 offset = piece->transform().localPosition;
    piece->transform().localPosition = {offset.x + square.x, offset.y + square.y, offset.z};
}

void GribManager::borderins(engine::GameObject* parent, bool isLeft, bool isRight, bool isTop,
                            bool isBot) {
    if (!parent) return;
    engine::Vec2 at = parent->transform().localPosition.xy();
    if (isLeft) PlacePiece(border[2], at);
    if (isRight) PlacePiece(border[3], at);
    if (isTop) PlacePiece(border[1], at);
    if (isBot) PlacePiece(border[0], at);
}

void GribManager::CornerOutChecker(engine::GameObject* parent, bool isTopleft, bool isTopright,
                                   bool isBotleft, bool isBotright, int x, int y) {
    if (!parent) return;
    engine::Vec2 at = parent->transform().localPosition.xy();
    bool t = top(x, y), b = bot(x, y), l = left(x, y), r = right(x, y);
    // An outer corner needs both sides and the diagonal open. Cell (0, 8) has all three off the
    // board at its top left and gets corner[0]; with a cell on the diagonal the piece would be
    // left out.
    if (t && isTopleft && l) PlacePiece(corner[0], at);
    if (t && isTopright && r) PlacePiece(corner[1], at);
    if (b && isBotleft && l) PlacePiece(corner[2], at);
    if (b && isBotright && r) PlacePiece(corner[3], at);
}

void GribManager::boderInChecker(const Grid<int>& map, int x, int y) {
    auto isCell = [&](int cx, int cy) {
        return OnBoard(cx, cy) && map[size_t(cx)][size_t(cy)] >= 1;
    };
    auto both = [&](int ax, int ay, int bx, int by) {
        return OnBoard(ax, ay) && OnBoard(bx, by) && isCell(ax, ay) && isCell(bx, by);
    };
    auto sq = [](int sx, int sy) { return engine::Vec2{float(sx), float(sy)}; };
    // An inner corner goes where two cells meet round this empty square. It is placed on the lower
    // left of the four squares that share that corner point: for a hole at (3, 4) with cells on
    // its left and below, that is (2, 3). A hole with cells on all four sides gets all four
    // pieces.
    if (both(x - 1, y, x, y - 1)) PlacePiece(corner[6], sq(x - 1, y - 1));
    if (both(x - 1, y, x, y + 1)) PlacePiece(corner[4], sq(x - 1, y));
    if (both(x + 1, y, x, y - 1)) PlacePiece(corner[7], sq(x, y - 1));
    if (both(x + 1, y, x, y + 1)) PlacePiece(corner[5], sq(x, y));
}

} // namespace game
