#pragma once
// The sound-effect player: each effect plays once on one audio source, overlapping whatever
// else sounds (one start per clip and frame). It survives scene loads; the first instance keeps
// the handle and later copies destroy themselves. Muting silences new effects.

#include "engine/Audio.hpp"
#include "engine/AudioSource.hpp"
#include "engine/Component.hpp"
#include "engine/Math.hpp"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class SoundController : public engine::Component {
public:
    static inline constinit SoundController* Sound = nullptr;
    static constexpr size_t CLIP_COUNT = 11;

    // Effect clips in the order of the operations below (set by the scene).
    std::array<engine::AudioClip, CLIP_COUNT> SoundClips;
    engine::Ref<engine::AudioSource> audiosource;
    engine::Vec3 originalPosition;

    void Awake() override;
    void OnDestroy() override;

    void SoundON();
    void SoundOFF();
    void resetPosition();

    void Click();      // 0: any button or scene change
    void JewelCrash(); // 1: jewels cleared
    void LockCrash();  // 2: a lock broken
    void IceCrash();   // 3: ice broken
    void Win();        // 4
    void Lose();       // 5
    void StarIn();     // 6: the star reached its goal
    void Fire();       // 7: a row or column power fired
    void Gun();        // 8: an energy bolt flies
    void Boom();       // 9: an explosion
    void GlassBreak(); // 10

    // The names of the effect operations called so far ("IceCrash", ...), oldest first, muted
    // or not; tests listen here. Only the latest PLAYED_KEPT are kept.
    std::vector<std::string> played;
    static constexpr size_t PLAYED_KEPT = 512;

private:
    void PlayClip(size_t index, const char* operation);
    // A missing clip is reported once, then its calls do nothing quietly.
    std::bitset<CLIP_COUNT> reported_;
    // The frame each clip last started in: the same clip twice in one frame (three groups of a
    // cascade cleared together) would only add up to one louder, clipping copy.
    std::array<int64_t, CLIP_COUNT> startedInFrame_{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

} // namespace game
