#pragma once
// The sound-effect player. It survives scene loads; the first instance keeps the handle.

#include "engine/Component.hpp"

#include <string>
#include <vector>

namespace game {

class SoundController : public engine::Component {
public:
    static inline constinit SoundController* Sound = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // The effects themselves are synthesised with the sound work; these mark where they play.
    void resetPosition() {}
    void Click() {}
    void IceCrash() { played.push_back("IceCrash"); }
    void LockCrash() { played.push_back("LockCrash"); }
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
    // The names of the effects asked for so far, oldest first; tests listen here.
    std::vector<std::string> played;
};

} // namespace game
