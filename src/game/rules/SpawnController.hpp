#pragma once
// The gravity and refill driver: disabled while idle, armed by every clear.

#include "engine/Component.hpp"

namespace game {

class SpawnController : public engine::Component {};

} // namespace game
