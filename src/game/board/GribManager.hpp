#pragma once
// The grid builder: reads a level file, builds the cell objects, the board frame and the
// per-square clear effects, then has the jewel grid owner fill the board.

#include "engine/GameObject.hpp"
#include "engine/Routine.hpp"
#include "engine/Sprite.hpp"
#include "game/board/Board.hpp"
#include "game/board/Cell.hpp"
#include "game/board/CellObj.hpp"

#include <array>
#include <string>
#include <vector>

namespace game {

class GribManager : public engine::Component {
public:
    static inline constinit GribManager* cell = nullptr;

    Grid<engine::Ref<engine::GameObject>> GribCell{};
    Grid<engine::Ref<CellObj>> GribCellObj{};
    engine::Ref<engine::GameObject> GribParent;
    engine::Template CellObject; // the cell template
    // Base sprites at CellType - 1, overlays at CellEffect (one shared array).
    std::vector<engine::Sprite> CellSprite;
    // Side pieces: [0] bottom, [1] top, [2] left, [3] right.
    std::array<engine::Template, 4> border;
    // [0]..[3] outer top-left, top-right, bottom-left, bottom-right; [4]..[7] inner corners.
    std::array<engine::Template, 8> corner;
    engine::Ref<engine::GameObject> BorderParent;
    Grid<int> Map{};
    engine::Ref<engine::GameObject> ObjTmp;
    engine::Ref<CellObj> cellscript;
    // Why the last level file was refused; empty when it was read.
    std::string loadError;

    void Awake() override;
    void OnDestroy() override;

    // The whole board build; the play controller starts it.
    engine::Routine GribMapCreate(std::string MapName);
    // Reads and parses "Maps/<mapName>"; sets the boss flag and the level time. A refused file
    // gives an all-zero grid, one log line and loadError.
    Grid<int> MapReader(std::string mapName);
    void GribCreate(const Grid<int>& map);
    void CellInstantiate(int x, int y, int type);
    Cell SetCell(int type, int x, int y);
    void EffectCrash(const Grid<int>& map);

    // ---- The board frame.
    void BorderCreate(const Grid<int>& map);
    // Whether that side of (x, y) is open: off the board or code 0 beyond it.
    bool left(int x, int y) const;
    bool right(int x, int y) const;
    bool top(int x, int y) const;
    bool bot(int x, int y) const;
    // Whether that diagonal square is off the board or has code 0.
    bool topleft(int x, int y) const;
    bool topright(int x, int y) const;
    bool botleft(int x, int y) const;
    bool botright(int x, int y) const;
    void borderins(engine::GameObject* parent, bool isLeft, bool isRight, bool isTop, bool isBot);
    void CornerOutChecker(engine::GameObject* parent, bool isTopleft, bool isTopright,
                          bool isBotleft, bool isBotright, int x, int y);
    void boderInChecker(const Grid<int>& map, int x, int y);

private:
    int CodeAt(int x, int y) const;
    void PlacePiece(const engine::Template& tmpl, engine::Vec2 square);
};

} // namespace game
