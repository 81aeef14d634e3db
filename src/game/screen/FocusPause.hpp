#pragma once
// Pauses a level being played when the player turns away: the window loses the focus or the
// app goes to the background (a phone call, a minimised window). The pause panel shows and
// stays until the player resumes. Outside PLAYING it does nothing.

#include "engine/Component.hpp"

namespace game {

class FocusPause : public engine::Component {
public:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    void PauseLevel();
};

} // namespace game
