#pragma once
// The component on every jewel object: its record, the line scans that matching and the move
// finder use, and the clips it plays.
//
// The jewel object carries a 2D collider and this component, and its name contains "Jewel";
// child 0 is the visual part with the sprite renderer and the animation component.

#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/Renderer.hpp"
#include "engine/Routine.hpp"
#include "game/board/Jewel.hpp"

#include <vector>

namespace engine {
class Animation;
class BoxCollider2D;
} // namespace engine

namespace game {

class JewelObj;
class JewelSpawner;
using JewelList = std::vector<engine::Ref<JewelObj>>;

class JewelObj : public engine::Component {
public:
    static constexpr float DELAY = 0.2f;

    Jewel jewel;
    engine::Ref<engine::SpriteRenderer> render;
    // Set by the landing check when it starts a match.
    bool Checked = false;
    // True while the jewel is falling.
    bool isMove = false;

    void Awake() override;

    // ---- Scans from a square, nearest first; each stops at the first square that is empty,
    // holds another type, has an obstacle, or lies on this jewel's own column (left/right) or
    // row (top/bottom).
    JewelList GetLeft(engine::Vec2 Pos, int type) const;
    JewelList GetRight(engine::Vec2 Pos, int type) const;
    JewelList GetTop(engine::Vec2 Pos, int type) const;
    JewelList GetBot(engine::Vec2 Pos, int type) const;
    // The row through Pos from left to right; empty unless its two sides hold 2 or more.
    JewelList GetRow(engine::Vec2 Pos, int type, JewelObj* bonus) const;
    // The column through Pos from top to bottom; empty unless its two sides hold 2 or more.
    JewelList GetCollumn(engine::Vec2 Pos, int type, JewelObj* bonus) const;
    // This jewel's own match list at its own square: the row, itself, the column. Only the
    // jewel itself when its cell has an obstacle.
    JewelList getList();
    int getListcount();

    // The landing check: the star checks its goal; any other jewel starts a match when it is in
    // a line of three or more. A jewel that has started clearing checks nothing.
    void RuleChecker();
    // The group choice: hands the largest shape a member belongs to on to the controller.
    void listProcess(const JewelList& list);

    // ---- Swaps and falls.
    // The refused-swap nudge toward Obj; none while the board has no move.
    void SetBackAnimation(engine::GameObject* Obj);
    // The landing bounce; only while playing and while the board has a move.
    void Bounce();
    // Gravity: moves the jewel to the lowest empty cell below it that no lock bars, in the
    // grids at once, and starts its fall there.
    void getNewPosition();
    // Puts the visual child back to its rest place and angle.
    void ResetRenderer();

    // ---- Clearing: the one way a jewel leaves the board in play.
    // Takes the jewel out of the grids and starts its clearing sequence. It runs at most once:
    // a later Destroy, or a ReGroup, on a jewel already clearing does nothing.
    void Destroy();
    // Empties square (x, y) in both jewel grids where it still holds this jewel; collider off.
    void RemoveFromList(int x, int y);
    // Fires the jewel's power: bomb, row, column or time.
    void PowerProcess(int power);
    // Leaves the grids at once, glides to square pos after a moment and is cleared there.
    void ReGroup(engine::Vec2 pos);
    // Replays the clear effect kept for the jewel's square at its position.
    void JewelCrash();
    // True once Destroy or ReGroup has been called.
    bool Clearing() const { return clearing_; }

    // ---- Clips on the visual child.
    void JewelEnable();
    void JewelDisable();
    void JewelSuggesttion();
    void JewelStopSuggesttion();

    engine::GameObject* Visual() const;
    engine::Animation* VisualAnimation() const;
    engine::BoxCollider2D* Collider() const;

private:
    // The scans' walk from next to Pos in direction (dx, dy).
    JewelList Scan(engine::Vec2 Pos, int type, int dx, int dy) const;
    // Steps after leaving the grids: the cell below and the neighbours' obstacles, the power,
    // the crash, the score, the combo, then the object goes.
    engine::Routine _Destroy();
    engine::Routine _ReGroup(engine::Vec2 pos);
    void PlayOnVisual(const char* clip);
    void RemoveFromGrids(JewelSpawner& sp, int x, int y);

    bool clearing_ = false;
};

} // namespace game
