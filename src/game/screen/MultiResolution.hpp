#pragma once
// Makes its object's horizontal scale follow the screen's width: wider on screens wider than
// 3:5, narrower on narrower ones; the height is untouched. Used on bars that span the screen.

#include "game/screen/ScreenFitter.hpp"

namespace game {

class MultiResolution : public ScreenFitter {
public:
    static constexpr float BASE_WIDTH = 480;
    static constexpr float BASE_HEIGHT = 800;

    // When false the object narrows on narrow screens but never widens: for rows whose
    // children sit at fixed offsets (icons with their badges), which a wider frame would
    // pull apart.
    bool widens = true;

    // Multiplies the current x scale by the screen's percentScale.
    void setScale() override;

protected:
    void Unfit() override;

private:
    float applied_ = 1;
};

} // namespace game
