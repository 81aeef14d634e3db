#pragma once
// The keys the game listens to, from SDL's key events.

#include "engine/Input.hpp"

#include <SDL.h>

#include <optional>

namespace backend {

// The game's key for an SDL key press, or nothing for keys the game ignores. Held arrows and
// Tab repeat; Enter, Space and Escape count once per press.
std::optional<engine::KeyCode> GameKeyOf(const SDL_KeyboardEvent& key);

} // namespace backend
