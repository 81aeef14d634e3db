/*
 * Turns a window's position, size and fullscreen flag into one line of text in the player prefs
 * and back, and fits a stored placement to the displays connected now. Loading only checks that
 * the text is well formed and the size within limits; whether the place is still on a screen is
 * decided separately by PlaceOnDisplays, from the list ConnectedDisplays gathers. The rest
 * recognises the fullscreen keys and switches the window between windowed and desktop fullscreen.
 */
#include "backend/sdl/SdlWindowState.hpp"

#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace backend {

namespace {

// A whole decimal number, optionally negative, filling the text; false when it does not fit.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty() || text.front() == '+') return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Stopping short of the end means trailing characters, so "12x" is refused rather than read as
    // 12.
    return ec == std::errc() && ptr == end;
}

// Where a side of length `size` starts so that it lies within [start, start + span), as near
// `at` as that allows; the sums are taken wide so no stored number can overflow them.
int ClampStart(int at, int size, int start, int span) {
    const int64_t last = int64_t(start) + int64_t(span) - int64_t(size);
    // A side longer than the span puts last before start; the max then pins it to start and keeps
    // clamp's bounds in order. With size 800 in a span of 1920 from 0, last is 1120, so an at of
    // 1500 becomes 1120.
    return int(std::clamp<int64_t>(at, start, std::max<int64_t>(start, last)));
}

bool Contains(const SDL_Rect& r, int64_t x, int64_t y) {
    return x >= r.x && y >= r.y && x < int64_t(r.x) + r.w && y < int64_t(r.y) + r.h;
}

} // namespace

std::optional<WindowGeometry> WindowGeometry::Parse(const std::string& text) {
    std::array<int, 5> fields{};
    std::string_view rest = text;
    for (size_t i = 0; i < fields.size(); ++i) {
        // The last field takes all the remaining text, so a sixth field leaves a comma in it and
        // ParseInt refuses the whole.
        const size_t comma = i + 1 < fields.size() ? rest.find(',') : std::string_view::npos;
        if (i + 1 < fields.size() && comma == std::string_view::npos) return std::nullopt;
        if (!ParseInt(rest.substr(0, comma), fields[i])) return std::nullopt;
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    WindowGeometry g{fields[0], fields[1], fields[2], fields[3], fields[4] == 1};
    // Position is not limited here, since displays may lie at negative coordinates.
    if (g.w < MIN_WINDOW_WIDTH || g.h < MIN_WINDOW_HEIGHT || g.w > MAX_WINDOW_SIDE ||
        g.h > MAX_WINDOW_SIDE || (fields[4] != 0 && fields[4] != 1))
        return std::nullopt;
    return g;
}

std::string WindowGeometry::ToString() const {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
           std::to_string(h) + "," + (fullscreen ? "1" : "0");
}

std::optional<WindowGeometry> PlaceOnDisplays(const WindowGeometry& geometry,
                                              const std::vector<DisplayArea>& displays) {
    // The centre of the stored size picks the display: x -100 with width 800 gives 300, so a
    // window hanging off the left edge still belongs to the display starting at 0.
    const int64_t centreX = int64_t(geometry.x) + geometry.w / 2;
    const int64_t centreY = int64_t(geometry.y) + geometry.h / 2;
    for (const DisplayArea& display : displays) {
        if (!Contains(display.bounds, centreX, centreY)) continue;
        // A display that reports no usable area is used whole.
        const SDL_Rect& area =
            display.usable.w > 0 && display.usable.h > 0 ? display.usable : display.bounds;
        if (area.w <= 0 || area.h <= 0) continue;
        WindowGeometry placed = geometry;
        // The size is cut to the area first, because ClampStart needs the final size to find the
        // furthest start.
        placed.w = std::clamp(geometry.w, 1, area.w);
        placed.h = std::clamp(geometry.h, 1, area.h);
        placed.x = ClampStart(geometry.x, placed.w, area.x, area.w);
        placed.y = ClampStart(geometry.y, placed.h, area.y, area.h);
        return placed;
    }
    // No display holds the centre, for instance after a monitor was unplugged; the caller must
    // choose a place itself.
    return std::nullopt;
}

std::vector<DisplayArea> ConnectedDisplays() {
    std::vector<DisplayArea> out;
    // Negative on failure, which skips the loop and returns an empty list.
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        DisplayArea area;
        if (SDL_GetDisplayBounds(i, &area.bounds) != 0) continue;
        if (SDL_GetDisplayUsableBounds(i, &area.usable) != 0) area.usable = area.bounds;
        out.push_back(area);
    }
    return out;
}

// An empty result with refused false means nothing was stored or the prefs are closed; refused
// true means a stored text was rejected.
std::optional<WindowGeometry> LoadWindowGeometry(bool& refused) {
    refused = false;
    if (!engine::PlayerPrefs::IsOpen() || !engine::PlayerPrefs::HasKey(WINDOW_GEOMETRY_KEY))
        return std::nullopt;
    std::string text = engine::PlayerPrefs::GetString(WINDOW_GEOMETRY_KEY);
    auto g = WindowGeometry::Parse(text);
    if (!g) {
        refused = true;
        engine::Log("Window: stored placement \"" + engine::Echo(text) +
                    "\" is not usable; using defaults");
    }
    return g;
}

void SaveWindowGeometry(const WindowGeometry& geometry) {
    if (!engine::PlayerPrefs::IsOpen()) return;
    std::string text = geometry.ToString();
    if (engine::PlayerPrefs::GetString(WINDOW_GEOMETRY_KEY) != text)
        engine::PlayerPrefs::SetString(WINDOW_GEOMETRY_KEY, text);
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
    // A held key sends repeats, which would flip the window back and forth.
    if (key.repeat != 0) return false;
    SDL_Keycode sym = key.keysym.sym;
    return sym == SDLK_F11 ||
           ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0);
}

bool IsFullscreen(SDL_Window* window) {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so both kinds of fullscreen count.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// True means the switch succeeded, in either direction, not that the window is now fullscreen.
bool ToggleFullscreen(SDL_Window* window) {
    Uint32 flags = IsFullscreen(window) ? 0 : Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (SDL_SetWindowFullscreen(window, flags) == 0) return true;
    engine::Log(std::string("Window: cannot switch fullscreen (") + SDL_GetError() + ")");
    return false;
}

} // namespace backend
