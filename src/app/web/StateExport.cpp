// What the page asks of the game from JavaScript: window.glimmerfizz.state() reads this.

#include "app/ScreenLayout.hpp"
#include "app/StateDump.hpp"
#include "engine/Time.hpp"

#include <emscripten/emscripten.h>

#include <string>

namespace {

// The last answer; the page copies it out before it asks again.
constinit std::string* g_lastState = nullptr;

} // namespace

// The state of the screen now, as one --dump-state line (window pixels; the page turns them
// into CSS pixels).
extern "C" EMSCRIPTEN_KEEPALIVE const char* glimmerfizz_state() {
    if (!g_lastState) g_lastState = new std::string();
    *g_lastState = app::StateJson(engine::Time::timeAsDouble);
    return g_lastState->c_str();
}

// The state's "layout" alone, {"name": [x, y, w, h], ...} in window pixels: what the page reads
// after every frame to keep its own buttons off the game's.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glimmerfizz_layout() {
    if (!g_lastState) g_lastState = new std::string();
    *g_lastState = app::ScreenLayout::Json(app::ScreenLayout::Collect());
    return g_lastState->c_str();
}

// Frames the game has run: tests wait on it to know their input has been seen.
extern "C" EMSCRIPTEN_KEEPALIVE int glimmerfizz_frames() {
    return int(engine::Time::frameCount);
}
