#pragma once
// The game's one pointer, from SDL's mouse, wheel and finger events: the desktop window's loop
// and the browser page's loop feed it the same way.

#include <SDL.h>

#include <optional>

namespace backend {

class SdlPointer {
public:
    // Feeds the engine's input when event is a pointer or wheel event; false for any other.
    // Positions come in window points and reach the game in output pixels (outputWidth x
    // outputHeight), so a high-density screen points where the finger is.
    bool Feed(const SDL_Event& event, SDL_Window* window, int outputWidth, int outputHeight);

private:
    // The finger that is the pointer; others are ignored until it lifts.
    std::optional<SDL_FingerID> finger;
};

} // namespace backend
