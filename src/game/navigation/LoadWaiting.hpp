#pragma once
// The splash screen's loading bar: it fills in 120 steps, one a frame, then the home screen
// opens. With work to wait for (workDone), the bar never runs ahead of it and the home screen
// opens on the first frame's end at which the bar is full and the work done.

#include "engine/Component.hpp"

#include <functional>

namespace engine {
class Image;
}

namespace game {

class LoadWaiting : public engine::Component {
public:
    static constexpr int STEPS = 120;

    engine::Ref<engine::Image> loadbar;
    // How much of the work the home screen needs is done, 0..1; none: nothing to wait for.
    std::function<float()> workDone;

    void Awake() override;
    void Start() override;

private:
    engine::Routine Fill();
};

} // namespace game
