#pragma once
// The board frame as the board builds it, without the play screen: a board shape drawn as
// text, the frame's templates given by the test, and the pieces placed, read back.

#include "engine/GameObject.hpp"
#include "engine/Math.hpp"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace test {

struct PlacedPiece {
    std::string name; // the name of the template's object
    engine::Vec2 at;  // local position under the frame's parent: square + template offset
};

// `shape`: 9 rows of 7 characters, top row (y = 8) first, '1' a cell and '0' no cell.
// `sides` are the frame's [bottom, top, left, right] templates, `corners` its eight corner
// templates, as the scene gives them to the board. Builds the cells and the frame in a world of
// its own and returns every piece placed, in the order the board placed them.
std::vector<PlacedPiece> PlaceFrame(const std::vector<std::string>& shape,
                                    const std::array<engine::Template, 4>& sides,
                                    const std::array<engine::Template, 8>& corners);

// Templates that only carry a name ("bottom", "top", "left", "right", "corner0".."corner7")
// and the given local offset.
std::array<engine::Template, 4> NamedSides(engine::Vec2 offset = {0, 0});
std::array<engine::Template, 8> NamedCorners(engine::Vec2 offset = {0, 0});

} // namespace test
