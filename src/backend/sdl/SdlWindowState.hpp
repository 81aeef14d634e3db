#pragma once
// The desktop window's manners: it comes back where the player left it and at that size, and
// F11 or Alt+Enter switch fullscreen on and off.

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

namespace backend {

// A windowed placement in screen coordinates (points, not pixels on a high-density display).
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool fullscreen = false;

    // "x,y,w,h,fullscreen" as stored: five decimal whole numbers, x and y within an int, w and
    // h within 120..16384 x 160..16384, fullscreen 0 or 1; nullopt for anything else.
    static std::optional<WindowGeometry> Parse(const std::string& text);
    std::string ToString() const;
};

// The smallest window the game opens, and the largest placement it keeps.
inline constexpr int MIN_WINDOW_WIDTH = 120;
inline constexpr int MIN_WINDOW_HEIGHT = 160;
inline constexpr int MAX_WINDOW_SIDE = 16384;

// One connected display: its whole area and the part left to windows (without panels and docks).
struct DisplayArea {
    SDL_Rect bounds{};
    SDL_Rect usable{};
};

// Where a stored placement comes back: on the display that holds its centre, shrunk to that
// display's usable area and moved wholly onto it. nullopt when no display holds its centre (a
// monitor since unplugged), so a window never opens where the player cannot see it.
std::optional<WindowGeometry> PlaceOnDisplays(const WindowGeometry& geometry,
                                              const std::vector<DisplayArea>& displays);
// The connected displays as SDL reports them; empty before SDL's video starts.
std::vector<DisplayArea> ConnectedDisplays();

// The preference key the window's placement is kept under.
inline constexpr const char* WINDOW_GEOMETRY_KEY = "WindowGeometry";

// The stored placement; nullopt when there is none or it cannot be read. A stored text that
// cannot be read is logged (escaped and cut) and `refused` is set, so the caller replaces it.
std::optional<WindowGeometry> LoadWindowGeometry(bool& refused);
void SaveWindowGeometry(const WindowGeometry& geometry);

// F11, or Enter with Alt held.
bool IsFullscreenToggle(const SDL_KeyboardEvent& key);
// Switches between a window and fullscreen on the window's display; false (logged) on failure.
bool ToggleFullscreen(SDL_Window* window);
bool IsFullscreen(SDL_Window* window);

} // namespace backend
