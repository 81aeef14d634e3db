#pragma once
// The play screen: board, controllers, effects and the top bar, with the templates the board
// builder instantiates.

#include "engine/GameObject.hpp"

namespace scenes {

// Where board square (0, 0) sits in the world; squares are one unit apart.
inline constexpr engine::Vec2 BOARD_ORIGIN{-3.0f, -3.55f};

void BuildPlayScene();

// Templates, also used by tests.
engine::GameObject* MakeCell();
engine::GameObject* MakeColourJewel();
engine::GameObject* MakeMultiColourJewel();
engine::GameObject* MakeStar();

} // namespace scenes
