#pragma once
// The jewel grid owner: creates every jewel of the play screen (initial fill, refill, special
// jewels, the star) and keeps the two jewel grids.

#include "engine/GameObject.hpp"
#include "engine/Routine.hpp"
#include "engine/Sprite.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardModel.hpp"
#include "game/board/JewelObj.hpp"

#include <vector>

namespace game {

class JewelSpawner : public engine::Component {
public:
    static inline constinit JewelSpawner* spawn = nullptr;
    static constexpr float BaseDistance = 1.0f;
    // Fills are drawn on the grids alone and only the one kept gets jewel objects. A board on
    // which no move can ever exist is filled once; one on which moves are merely rare gets
    // this many draws before the last is kept.
    static constexpr int MAX_FILL_ATTEMPTS = 1000;

    Grid<engine::Ref<engine::GameObject>> JewelGrib{};
    Grid<engine::Ref<JewelObj>> JewelGribScript{};
    engine::Ref<engine::GameObject> JewelParent;
    engine::Template JewelObject; // colour jewel template
    std::vector<engine::Sprite> JewelSprite;
    engine::Template Star;
    engine::Ref<engine::GameObject> StarEffect;
    engine::Template JewelColor; // multi-colour jewel template
    engine::Ref<engine::GameObject> ObjTmp;
    engine::Ref<JewelObj> JewelScript;

    void Awake() override;
    void OnDestroy() override;

    // Fills the board so that no line of three exists and a move does.
    void JewelMapCreate(const Grid<int>& Map);
    // A fill jewel at (x, y), invisible until it plays "Enable".
    engine::GameObject* RJewelInstantiate(int x, int y);
    // A colour that makes no line with the two jewels to the left or the two below.
    int randomjewel(int x, int y);
    // A refill jewel for (x, y) with a free random colour, visible at once.
    engine::GameObject* JewelInstantiate(int x, int y);
    void EnableAllJewel();
    engine::GameObject* SpawnJewelPower(int type, int power, engine::Vec3 pos);
    void SpawnStar(engine::Vec2 pos);
    // Destroys every jewel but the star.
    void RemakeGrib();
    // The reshuffle's redraw, at once: every jewel but the star is destroyed and the board is
    // filled again around it until it holds a move. Respawn starts with it.
    void Reshuffle();
    // The reshuffle of a dead board: the redraw, the jewels appear, the blocker goes.
    engine::Routine Respawn();

    // The board model of the grids as they stand: the cells' layers and obstacles, the jewels.
    BoardModel Board() const;

private:
    // Fills the model's empty fill squares (narrowed to the cells of `map` when given) until the
    // board holds a move, or reshuffles it when no map is given, then makes the objects of the
    // drawn squares. Retries draw on the model alone.
    void FillAndMake(const Grid<int>* map, const char* what);
    engine::GameObject* MakeFillJewel(int x, int y, int type);
    void ShowSprite(JewelObj& j, int type);
};

} // namespace game
