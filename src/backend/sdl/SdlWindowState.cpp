/*
 * Turns a window placement into text and back for the player's preferences, and handles the
 * fullscreen switch. Loading yields a placement only if preferences are open, the key exists and
 * the text parses. Whether the placement is still visible is a separate question that loading does
 * not ask.
 */
#include "backend/sdl/SdlWindowState.hpp"

#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"

#include <cstdio>

namespace backend {

std::optional<WindowGeometry> WindowGeometry::Parse(const std::string& text) {
    WindowGeometry g;
    int full = 0;
    char tail = 0;
    // The trailing %c catches leftovers: "10,20,800,600,1" converts five items, while
    // "10,20,800,600,1x" converts six and is refused.
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d%c", &g.x, &g.y, &g.w, &g.h, &full, &tail) != 5)
        return std::nullopt;
    if (g.w < 120 || g.h < 160 || g.w > 16384 || g.h > 16384 || (full != 0 && full != 1))
        return std::nullopt;
    g.fullscreen = full == 1;
    return g;
}

std::string WindowGeometry::ToString() const {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
           std::to_string(h) + "," + (fullscreen ? "1" : "0");
}

std::optional<WindowGeometry> LoadWindowGeometry() {
    if (!engine::PlayerPrefs::IsOpen() || !engine::PlayerPrefs::HasKey(WINDOW_GEOMETRY_KEY))
        return std::nullopt;
    std::string text = engine::PlayerPrefs::GetString(WINDOW_GEOMETRY_KEY);
    auto g = WindowGeometry::Parse(text);
    if (!g) engine::Log("Window: stored placement \"" + text + "\" is not usable; using defaults");
    return g;
}

void SaveWindowGeometry(const WindowGeometry& geometry) {
    if (!engine::PlayerPrefs::IsOpen()) return;
    std::string text = geometry.ToString();
    // An unchanged placement is not written again.
    if (engine::PlayerPrefs::GetString(WINDOW_GEOMETRY_KEY) != text)
        engine::PlayerPrefs::SetString(WINDOW_GEOMETRY_KEY, text);
}

// Only the centre counts: x 1800 with width 400 gives 2000, which is off a lone 1920-wide display
// at 0 though part of the window would show. If SDL reports an error as a negative count, the loop
// is skipped and the answer is false.
bool IsOnSomeDisplay(const WindowGeometry& geometry) {
    SDL_Point centre{geometry.x + geometry.w / 2, geometry.y + geometry.h / 2};
    int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) return true;
    }
    return false;
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
    // Holding the key down sends repeats, which would flip the window back and forth.
    if (key.repeat != 0) return false;
    SDL_Keycode sym = key.keysym.sym;
    return sym == SDLK_F11 ||
           ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0);
}

bool IsFullscreen(SDL_Window* window) {
    // SDL's desktop fullscreen flag contains this bit, so both kinds of fullscreen match.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool ToggleFullscreen(SDL_Window* window) {
    Uint32 flags = IsFullscreen(window) ? 0 : Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (SDL_SetWindowFullscreen(window, flags) == 0) return true;
    engine::Log(std::string("Window: cannot switch fullscreen (") + SDL_GetError() + ")");
    return false;
}

} // namespace backend
