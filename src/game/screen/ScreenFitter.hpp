#pragma once
// What the components that fit an object's scale to the screen share: the first fit when the
// object starts, and a refit whenever the window's size changes, with the last fit taken back
// out first so resizes never compound.

#include "engine/Component.hpp"
#include "engine/Transform.hpp"

namespace game {

class ScreenFitter : public engine::Component {
public:
    engine::Transform* m_tranform = nullptr;
    // The width a 480:800 screen of this height would have, and the screen's width over it.
    float baseRatio = 0;
    float percentScale = 1;

    void Start() override;
    void Update() override;
    // Fits the object to the screen as it is now.
    virtual void setScale() = 0;

protected:
    // Takes the last fit back out of the object's scale.
    virtual void Unfit() = 0;
    // setScale calls this once it has fitted the object.
    void MarkFitted();

private:
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
};

} // namespace game
