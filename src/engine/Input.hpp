#pragma once
// The primary pointer (mouse button 1 or the first finger) and the back key.
// Backends feed raw events at any time; the frame's first step turns them into this frame's state.

#include "engine/Math.hpp"

#include <vector>

namespace engine {

enum class KeyCode {
    Escape,
    Return,
    Space,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Tab,
    // Tab with Shift held: the focus moves backwards.
    BackTab,
};

class Input {
public:
    // ---- What the game reads during a frame.
    // Only button 0 exists; other buttons read as never pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Pointer position in screen pixels, origin at the bottom-left corner.
    static Vec2 mousePosition();
    // Pressed this frame (Escape: also the back key on Android), unless already used.
    static bool GetKeyDown(KeyCode key);
    // Marks this frame's press of key as handled: GetKeyDown reads false for the rest of it.
    static void UseKey(KeyCode key);
    // True when this frame's press landed on a UI element that takes pointer presses.
    static bool PointerOverUI();
    // Wheel notches turned this frame; positive away from the player (scroll up).
    static float mouseScrollDelta();
    // Whether the player did anything this frame: a pointer event or a held pointer, a key, the
    // wheel.
    static bool Touched();

    // ---- What backends and the test harness feed. Positions are screen pixels, origin top-left.
    static void FeedPointerDown(Vec2 screenPx);
    static void FeedPointerMove(Vec2 screenPx);
    static void FeedPointerUp(Vec2 screenPx);
    static void FeedBackKey();
    static void FeedKey(KeyCode key);
    static void FeedWheel(float notches);

    // ---- Engine internals.
    // Frame step 1: applies the queued events. screenHeight converts to the bottom-left origin.
    static void BeginFrame(float screenHeight);
    static void SetPointerOverUI(bool over);
    static void Reset();
};

} // namespace engine
