#pragma once
// The component on every jewel object: its record, the line scans that matching and the move
// finder use, and the clips it plays.
//
// The jewel object carries a 2D collider and this component, and its name contains "Jewel";
// child 0 is the visual part with the sprite renderer and the animation component.

#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/Renderer.hpp"
#include "game/board/Jewel.hpp"

#include <vector>

namespace engine {
class Animation;
class BoxCollider2D;
} // namespace engine

namespace game {

class JewelObj;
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
    // The row through Pos from left to right (empty unless both sides hold 2 or more).
    JewelList GetRow(engine::Vec2 Pos, int type, JewelObj* bonus) const;
    // The column through Pos from top to bottom (empty unless both sides hold 2 or more).
    JewelList GetCollumn(engine::Vec2 Pos, int type, JewelObj* bonus) const;
    // This jewel's own match list at its own square: the row, itself, the column.
    JewelList getList();
    int getListcount();

    // The landing check: the star checks its goal; any other jewel starts a match when it is in
    // a line of three or more.
    void RuleChecker();
    // The group choice: hands the largest shape a member belongs to on to the controller.
    void listProcess(const JewelList& list);

    // ---- Clips on the visual child.
    // The landing bounce.
    void Bounce();
    void JewelEnable();
    void JewelDisable();
    void JewelSuggesttion();
    void JewelStopSuggesttion();

    engine::GameObject* Visual() const;
    engine::Animation* VisualAnimation() const;
    engine::BoxCollider2D* Collider() const;
};

} // namespace game
