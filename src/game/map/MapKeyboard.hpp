#pragma once
// Choosing a level on the map without a mouse: the arrow keys move a ring over the level
// buttons (left and right one level, up and down one row of five, Page Up and Page Down five
// rows, Home and End the first and the last open level), the map scrolls to keep it in view,
// and Enter or Space taps the ringed button as a finger would. Page Up and Page Down with no
// open level that way (or before the ring shows) leave the map to turn a page.

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Math.hpp"

#include <optional>

namespace game {

class MapKeyboard : public engine::Component {
public:
    // The ring's picture; hidden until a key is used.
    engine::Ref<engine::GameObject> Ring;

    void Update() override;
    // Only a tap it is still to lift waits on the frames.
    double UpdateDueIn() const override { return releaseAt_ ? 0 : Component::UpdateDueIn(); }
    // The ringed level (1..720), 0 before a key was used.
    int level() const { return level_; }

private:
    // The highest level that is open (1 when the progress is not loaded).
    static int LastOpen();
    static bool IsOpen(int level);
    static int NextOpen(int from, int step, int last);
    // Puts the ring on its level and scrolls there: always when `centre`, else only when the
    // level is near the edge of the view.
    void Show(bool centre = false);

    int level_ = 0;
    std::optional<engine::Vec2> releaseAt_;
    int releaseIn_ = 0;
};

} // namespace game
