/*
 * Turns an SDL key event into a game key with one stateless switch on the key symbol.
 */
#include "backend/sdl/SdlKeys.hpp"

namespace backend {

// The event's type is not checked: a release would map too, so pass only key-down events.
std::optional<engine::KeyCode> GameKeyOf(const SDL_KeyboardEvent& key) {
    using engine::KeyCode;
    const bool repeat = key.repeat != 0;
    switch (key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        // The explicit optional is needed because nullopt and a bare KeyCode share no common type.
        return repeat ? std::nullopt : std::optional(KeyCode::Escape);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return repeat ? std::nullopt : std::optional(KeyCode::Return);
    case SDLK_SPACE:
        return repeat ? std::nullopt : std::optional(KeyCode::Space);
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_TAB:
        // KMOD_SHIFT matches either Shift key, and other modifiers are ignored: Ctrl+Shift+Tab
        // also gives BackTab.
        return (key.keysym.mod & KMOD_SHIFT) != 0 ? KeyCode::BackTab : KeyCode::Tab;
    default:
        return std::nullopt;
    }
}

} // namespace backend
