#pragma once
// Pauses a level being played when the player turns away: the window loses the focus (another
// window in front, the window minimised, the app sent to the background by a phone call). The
// pause panel shows and stays until the player resumes. Outside PLAYING it does nothing. An
// app pause on its own (a full-screen advertisement in front) is the ad flow's business.

#include "engine/Component.hpp"

namespace game {

class FocusPause : public engine::Component {
public:
    void OnApplicationFocus(bool hasFocus) override;
};

} // namespace game
