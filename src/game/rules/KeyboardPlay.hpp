#pragma once
// Playing the board without a mouse: the arrow keys move a visible cursor over the squares,
// Space or Enter picks the jewel under it, and an arrow then swaps it with that neighbour.
// Each key becomes the very press a finger would make on that square, so the board answers
// the keyboard exactly as it answers touch (refused swaps, blockers and boosters included).

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Math.hpp"

#include <optional>

namespace game {

class KeyboardPlay : public engine::Component {
public:
    // The cursor's picture; a child of the jewels' parent, hidden until an arrow is pressed.
    engine::Ref<engine::GameObject> Cursor;

    void Update() override;
    // Only a tap it is still to lift waits on the frames.
    double UpdateDueIn() const override { return releaseAt_ ? 0 : Component::UpdateDueIn(); }

    bool cursorShown() const { return shown_; }
    int cursorX() const { return x_; }
    int cursorY() const { return y_; }

private:
    // A press on square (x, y) now, held for one whole frame (the board picks and swaps while
    // the pointer is held), then released.
    void Tap(int x, int y);
    bool HasCell(int x, int y) const;
    // The nearest square with a cell from (x, y) in direction (dx, dy), or nothing.
    std::optional<engine::Vec2> Step(int dx, int dy) const;
    void PlaceCursor();

    int x_ = 3;
    int y_ = 4;
    bool shown_ = false;
    // The jewel under the cursor was picked by the keyboard and waits for a direction.
    bool picked_ = false;
    std::optional<engine::Vec2> releaseAt_;
    int releaseIn_ = 0; // frames until the release is fed
};

} // namespace game
