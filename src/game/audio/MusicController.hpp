#pragma once
// The music player. It survives scene loads; the first instance keeps the handle.

#include "engine/Component.hpp"

namespace game {

class MusicController : public engine::Component {
public:
    static inline constinit MusicController* Music = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void resetPosition() {}
    // The menu track, unless it is already playing.
    void PlayHomeMusic() {}
};

} // namespace game
