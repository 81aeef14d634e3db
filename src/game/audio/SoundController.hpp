#pragma once
// The sound-effect player. It survives scene loads; the first instance keeps the handle.

#include "engine/Component.hpp"

namespace game {

class SoundController : public engine::Component {
public:
    static inline constinit SoundController* Sound = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // The effects themselves are synthesised with the sound work; these mark where they play.
    void resetPosition() {}
    void Click() {}
    void IceCrash() {}
    void LockCrash() {}
    void JewelCrash() {}
    void Fire() {}
    void Boom() {}
    void Gun() {}
    void Win() {}
    void StarIn() {}
    void GlassBreak() {}
    void Lose() {}
    void SetMuted(bool value) { muted = value; }
    bool muted = false;
};

} // namespace game
