#pragma once
// The desktop window's manners: it comes back where the player left it and at that size, and
// F11 or Alt+Enter switch fullscreen on and off.

#include <SDL.h>

#include <optional>
#include <string>

namespace backend {

// A windowed placement in screen coordinates (points, not pixels on a high-density display).
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool fullscreen = false;

    // "x,y,w,h,fullscreen" as stored; nullopt for anything else or a size below 120 x 160.
    static std::optional<WindowGeometry> Parse(const std::string& text);
    std::string ToString() const;
};

// The preference key the window's placement is kept under.
inline constexpr const char* WINDOW_GEOMETRY_KEY = "WindowGeometry";

// The stored placement; nullopt when there is none or it cannot be read (logged once).
std::optional<WindowGeometry> LoadWindowGeometry();
void SaveWindowGeometry(const WindowGeometry& geometry);

// Whether the placement's centre lies on one of the connected displays, so a window never
// comes back somewhere the player cannot see it (a monitor since unplugged).
bool IsOnSomeDisplay(const WindowGeometry& geometry);

// F11, or Enter with Alt held.
bool IsFullscreenToggle(const SDL_KeyboardEvent& key);
// Switches between a window and fullscreen on the window's display; false (logged) on failure.
bool ToggleFullscreen(SDL_Window* window);
bool IsFullscreen(SDL_Window* window);

} // namespace backend
