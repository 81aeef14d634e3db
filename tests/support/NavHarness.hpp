#pragma once
// The screens around the board in the headless harness: every scene registered, and helpers
// to press UI buttons by name and level buttons on the map as a player would.

#include "support/Harness.hpp"

#include <string>

namespace engine {
class GameObject;
}

namespace test {

class NavHarness : public Harness {
public:
    explicit NavHarness(uint64_t seed = 1);
    // Builds the scene at once; for the map, no star-marker move is pending unless `moveTo`
    // (a level index) is given.
    void OpenMap(int moveTo = -1);
    // Runs until the map's buttons are built and the first-visit popup (if any) is fully open.
    void OpenMapReady(int moveTo = -1);
    // The name of the scene on screen.
    static std::string Scene();

    // The screen point (top-left origin) at the middle of the active UI element `name`.
    engine::Vec2 UiPoint(const std::string& name) const;
    // Press and release on the UI element, one frame each.
    void ClickUi(const std::string& name);
    // The button of `level` (1..720) on the map, or null before they are built.
    static engine::GameObject* LevelButton(int level);
    // Scrolls the map so the level's button is in view, then taps it (press, one frame,
    // release, one frame).
    void TapLevel(int level);
    // Moves the map's camera so that world height y is in the middle of the view.
    static void ScrollMapTo(float y);
};

} // namespace test
