// The stored window placement: any text is read whole or refused, what is read writes back as
// it reads, and whatever display it meets, the window comes back wholly on that display's usable
// area or at the defaults, with no overflow on the way.
#include "FuzzSupport.hpp"
#include "backend/sdl/SdlWindowState.hpp"

#include <cassert>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

namespace {

bool Within(const backend::WindowGeometry& g, const SDL_Rect& area) {
    return g.x >= area.x && g.y >= area.y && int64_t(g.x) + g.w <= int64_t(area.x) + area.w &&
           int64_t(g.y) + g.h <= int64_t(area.y) + area.h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    const auto parsed = backend::WindowGeometry::Parse(text);
    if (!parsed) return 0;
    assert(parsed->w >= backend::MIN_WINDOW_WIDTH && parsed->w <= backend::MAX_WINDOW_SIDE);
    assert(parsed->h >= backend::MIN_WINDOW_HEIGHT && parsed->h <= backend::MAX_WINDOW_SIDE);
    // What is read writes back as a text that reads the same (leading zeros aside).
    const auto reread = backend::WindowGeometry::Parse(parsed->ToString());
    assert(reread && reread->ToString() == parsed->ToString());

    // An ordinary pair side by side, a display left of and above the origin, one smaller than
    // the smallest window, and one at the far end of the coordinates.
    const std::vector<backend::DisplayArea> layouts[] = {
        {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}, {{1920, 0, 1280, 1024}, {1920, 30, 1280, 994}}},
        {{{-2560, -1440, 2560, 1440}, {-2560, -1400, 2560, 1400}}},
        {{{0, 0, 100, 100}, {0, 0, 100, 100}}},
        {{{INT_MAX - 3000, INT_MAX - 3000, 3000, 3000}, {0, 0, 0, 0}}},
        {{{INT_MIN, INT_MIN, 5000, 5000}, {INT_MIN, INT_MIN, 5000, 5000}}},
    };
    for (const auto& displays : layouts) {
        const auto placed = backend::PlaceOnDisplays(*parsed, displays);
        if (!placed) continue;
        assert(placed->fullscreen == parsed->fullscreen);
        assert(placed->w >= 1 && placed->w <= parsed->w && placed->h >= 1 &&
               placed->h <= parsed->h);
        bool onOne = false;
        for (const auto& d : displays) {
            const SDL_Rect& area = d.usable.w > 0 && d.usable.h > 0 ? d.usable : d.bounds;
            onOne = onOne || Within(*placed, area);
        }
        assert(onOne);
        // Placing again changes nothing.
        const auto again = backend::PlaceOnDisplays(*placed, displays);
        assert(again && again->ToString() == placed->ToString());
    }
    return 0;
}
