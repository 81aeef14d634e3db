/*
 * Builds a board from a text drawing and reports which frame pieces were placed where. NamedSides
 * and NamedCorners supply templates whose objects carry just a name and an offset, so a piece can
 * be traced to its slot. PlaceFrame hands them to a GribManager, runs cell and border creation,
 * then reads the border parent's children.
 */
#include "support/BoardFrame.hpp"

#include "game/board/CellObj.hpp"
#include "game/board/GribManager.hpp"
#include "game/rules/GameController.hpp"
#include "support/Harness.hpp"

namespace test {

namespace {
// The lambda holds its own copies of name and offset, so it stays valid after this call, and it
// creates a new object each time it runs.
engine::Template Named(std::string name, engine::Vec2 offset) {
    return [name, offset] {
        auto* piece = engine::GameObject::Create(name);
        piece->transform().localPosition = {offset.x, offset.y, 0};
        return piece;
    };
}
} // namespace

std::array<engine::Template, 4> NamedSides(engine::Vec2 offset) {
    return {Named("bottom", offset), Named("top", offset), Named("left", offset),
            Named("right", offset)};
}

std::array<engine::Template, 8> NamedCorners(engine::Vec2 offset) {
    std::array<engine::Template, 8> corners;
    for (size_t i = 0; i < corners.size(); ++i)
        corners[i] = Named("corner" + std::to_string(i), offset);
    return corners;
}

std::vector<PlacedPiece> PlaceFrame(const std::vector<std::string>& shape,
                                    const std::array<engine::Template, 4>& sides,
                                    const std::array<engine::Template, 8>& corners) {
    // Lives until the return, so the result carries copied names and positions, not pointers to
    // objects.
    Harness h;
    auto* root = engine::GameObject::Create("G");
    root->AddComponent<game::GameController>();
    auto* g = root->AddComponent<game::GribManager>();
    g->GribParent = engine::GameObject::Create("Cells");
    g->BorderParent = engine::GameObject::Create("Frame");
    g->CellObject = [] {
        auto* c = engine::GameObject::Create("Cell");
        engine::GameObject::Create("Overlay", c);
        c->AddComponent<game::CellObj>();
        return c;
    };
    g->border = sides;
    g->corner = corners;
    // Starts as all zeros, so missing rows or short ones leave squares without a cell.
    game::Grid<int> map{};
    for (size_t r = 0; r < 9 && r < shape.size(); ++r)
        for (size_t c = 0; c < 7 && c < shape[r].size(); ++c)
            map[c][8 - r] = shape[r][c] == '1' ? 1 : 0;
    g->Map = map;
    // The grid is indexed column first with y upwards: the third character of the top row lands in
    // map[2][8], while the ninth row goes to y = 0.
    g->GribCreate(map);
    g->BorderCreate(map);
    std::vector<PlacedPiece> placed;
    engine::Transform& frame = g->BorderParent->transform();
    for (int i = 0; i < frame.childCount(); ++i) {
        engine::Transform* t = frame.GetChild(i);
        placed.push_back({t->gameObject().name, t->localPosition.xy()});
    }
    return placed;
}

} // namespace test
