#pragma once
// The move finder: does the board hold a move, and which two jewels make it? Also shows the
// first move found as a hint when the player has been idle.

#include "engine/Component.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardModel.hpp"
#include "game/board/JewelObj.hpp"

#include <array>
#include <vector>

namespace game {

class Supporter : public engine::Component {
public:
    static inline constinit Supporter* sp = nullptr;

    // True when the last search found no move.
    bool isNomove = false;
    // [0] the jewel that moves, [1] its partner.
    std::array<engine::Vec2, 2> AvaiableMove{};
    std::array<engine::Ref<JewelObj>, 2> AvaiableObj{};
    // Seconds until the next hint.
    float SP_DELAY = 3.0f;
    std::vector<engine::Vec2> vtmplist;
    engine::Ref<JewelObj> obj;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // The hint's countdown, while a level is played.
    double UpdateDueIn() const override;

    void RefreshTime() { SP_DELAY = 2.5f; }
    // Searches the board. Returns TRUE WHEN A MOVE EXISTS (the name reads the other way).
    bool isNoMoreMove();
    // The partner with which `jewel` at (x, y) makes a move, or null.
    JewelObj* MoveChecker(int x, int y, JewelObj* jewel);
    // Squares `obj` could be swapped onto: above, below, right, left; cells without obstacle.
    std::vector<engine::Vec2> getListPos(int x, int y);
    void PlaySuggestionAnim();
    void StopSuggestionAnim();

private:
    // The board as the search reads it, taken once per search: the board model of the grids,
    // and the jewel on each square so that a move found names its jewels.
    struct Snapshot {
        BoardModel model;
        Grid<JewelObj*> jewel;
    };
    static void Take(Snapshot& board);
    JewelObj* PartnerJewel(const Snapshot& board, int x, int y, int jx, int jy, int t);
};

} // namespace game
