/*
 * Turns raw pointer, key and wheel events into one state per frame. The Feed calls only append to
 * a fixed-size queue; BeginFrame replays it in order into the shared g_input and empties it, and
 * the getters read the result. Nothing is locked, so feeding, stepping and reading must happen on
 * one thread.
 */
#include "engine/Input.hpp"

#include <array>

namespace engine {

namespace {

enum class EventKind : uint8_t { Down, Move, Up, Key, Wheel };
struct Event {
    EventKind kind;
    Vec2 pos;
    KeyCode key = KeyCode::Escape;
};
// Taken from the last enumerator, so BackTab must stay last in KeyCode: a key placed after it
// would index past the end of keys.
constexpr size_t KEY_COUNT = size_t(KeyCode::BackTab) + 1;

// Events arrive between frames; a frame rarely sees more than a handful.
constexpr size_t MAX_EVENTS = 256;
struct State {
    std::array<Event, MAX_EVENTS> queue{};
    size_t queued = 0;
    bool held = false;
    bool pressed = false;
    bool released = false;
    std::array<bool, KEY_COUNT> keys{};
    float wheel = 0;
    bool touched = false;
    bool overUi = false;
    Vec2 topLeftPos{0, 0};
    Vec2 position{0, 0}; // bottom-left origin
};
constinit State g_input{};

void Push(EventKind kind, Vec2 pos, KeyCode key = KeyCode::Escape) {
    if (g_input.queued < MAX_EVENTS) {
        g_input.queue[g_input.queued++] = {kind, pos, key};
    } else if (kind == EventKind::Move) {
        g_input.queue[MAX_EVENTS - 1] = {kind, pos, key}; // keep the newest position
    }
}

} // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && g_input.pressed;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && g_input.held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && g_input.released;
}
Vec2 Input::mousePosition() {
    return g_input.position;
}
bool Input::GetKeyDown(KeyCode key) {
    return g_input.keys[size_t(key)];
}
void Input::UseKey(KeyCode key) {
    g_input.keys[size_t(key)] = false;
}
bool Input::PointerOverUI() {
    return g_input.overUi;
}
float Input::mouseScrollDelta() {
    return g_input.wheel;
}
bool Input::Touched() {
    return g_input.touched;
}

void Input::FeedPointerDown(Vec2 screenPx) {
    Push(EventKind::Down, screenPx);
}
void Input::FeedPointerMove(Vec2 screenPx) {
    Push(EventKind::Move, screenPx);
}
void Input::FeedPointerUp(Vec2 screenPx) {
    Push(EventKind::Up, screenPx);
}
void Input::FeedBackKey() {
    Push(EventKind::Key, {}, KeyCode::Escape);
}
void Input::FeedKey(KeyCode key) {
    Push(EventKind::Key, {}, key);
}
void Input::FeedWheel(float notches) {
    Push(EventKind::Wheel, {notches, 0}); // the notches ride in the position's x
}

void Input::BeginFrame(float screenHeight) {
    // These last one frame; held and the pointer position carry over.
    g_input.pressed = g_input.released = false;
    g_input.keys = {};
    g_input.wheel = 0;
    // Taken before the replay, while held is still last frame's value, so a finger resting without
    // events counts as well.
    g_input.touched = g_input.queued > 0 || g_input.held;
    for (size_t i = 0; i < g_input.queued; ++i) {
        const Event& e = g_input.queue[i];
        switch (e.kind) {
        case EventKind::Down:
            // A press and release queued in the same frame set both pressed and released and leave
            // held false, so a quick tap is still seen. A second Down while held is no new press.
            if (!g_input.held) g_input.pressed = true;
            g_input.held = true;
            g_input.topLeftPos = e.pos;
            break;
        case EventKind::Move:
            g_input.topLeftPos = e.pos;
            break;
        case EventKind::Up:
            if (g_input.held) g_input.released = true;
            g_input.held = false;
            g_input.topLeftPos = e.pos;
            break;
        case EventKind::Key:
            g_input.keys[size_t(e.key)] = true;
            break;
        case EventKind::Wheel:
            g_input.wheel += e.pos.x;
            break;
        }
    }
    g_input.queued = 0;
    // Worked out each frame, even without events, so a new screen height takes effect: y 100 from
    // the top of 1080 gives 980.
    g_input.position = {g_input.topLeftPos.x, screenHeight - g_input.topLeftPos.y};
}

void Input::SetPointerOverUI(bool over) {
    g_input.overUi = over;
}

void Input::Reset() {
    g_input = State{};
}

} // namespace engine
