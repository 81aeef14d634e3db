#pragma once
// The splash screen's loading bar: it fills in 120 steps, one a frame, then the home screen
// opens.

#include "engine/Component.hpp"

namespace engine {
class Image;
}

namespace game {

class LoadWaiting : public engine::Component {
public:
    static constexpr int STEPS = 120;

    engine::Ref<engine::Image> loadbar;

    void Awake() override;
    void Start() override;

private:
    engine::Routine Fill();
};

} // namespace game
