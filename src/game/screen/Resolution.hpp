#pragma once
// Shrinks its object on screens narrower than 3:5, both axes alike, so a panel laid out for
// 480 x 800 still fits; on screens as wide as that or wider nothing changes.

#include "game/screen/ScreenFitter.hpp"

namespace game {

class Resolution : public ScreenFitter {
public:
    float BASE_WIDTH = 480;
    float BASE_HEIGHT = 800;

    void setScale() override;

protected:
    void Unfit() override;

private:
    // The factor applied last (1 when the screen was wide enough).
    float applied_ = 1;
};

} // namespace game
