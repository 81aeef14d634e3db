/*
 * Plays one-shot effects through a single audio source. The effect methods each pass a fixed clip
 * index and name to PlayClip(), which records the name and then decides whether anything sounds.
 * Awake() claims the shared handle other code calls through, and OnDestroy() gives it up.
 */
#include "game/sound/SoundController.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"

#include <string>

namespace game {

void SoundController::Awake() {
    originalPosition = transform().localPosition;
    if (Sound && Sound != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Sound = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void SoundController::OnDestroy() {
    // A duplicate being destroyed must not clear the handle that the first instance holds.
    if (Sound == this) Sound = nullptr;
}

void SoundController::SoundON() {
    if (audiosource) audiosource->SetMute(false);
}

void SoundController::SoundOFF() {
    if (audiosource) audiosource->SetMute(true);
}

void SoundController::resetPosition() {
    transform().localPosition = originalPosition;
}

void SoundController::PlayClip(size_t index, const char* operation) {
    // At 512 names the oldest 256 go in one erase, so the shifting is paid for once per 256 calls.
    if (played.size() >= PLAYED_KEPT)
        played.erase(played.begin(), played.begin() + PLAYED_KEPT / 2);
    played.emplace_back(operation);
    if (!SoundClips[index] || !audiosource) {
        // A missing audio source lands here too, so an index may be reported although its clip
        // exists.
        if (!reported_[index]) {
            reported_[index] = true;
            engine::Log(std::string("Sound: no clip for ") + operation + "; it plays nothing");
        }
        return;
    }
    // Mute is tested before the frame is stamped, so a muted call doesn't use up the clip's one
    // start: after unmuting in the same frame it can still sound.
    if (audiosource->mute() || startedInFrame_[index] == engine::Time::frameCount) return;
    startedInFrame_[index] = engine::Time::frameCount;
    audiosource->PlayOneShot(SoundClips[index]);
}

void SoundController::Click() {
    PlayClip(0, "Click");
}
void SoundController::JewelCrash() {
    PlayClip(1, "JewelCrash");
}
void SoundController::LockCrash() {
    PlayClip(2, "LockCrash");
}
void SoundController::IceCrash() {
    PlayClip(3, "IceCrash");
}
void SoundController::Win() {
    PlayClip(4, "Win");
}
void SoundController::Lose() {
    PlayClip(5, "Lose");
}
void SoundController::StarIn() {
    PlayClip(6, "StarIn");
}
void SoundController::Fire() {
    PlayClip(7, "Fire");
}
void SoundController::Gun() {
    PlayClip(8, "Gun");
}
void SoundController::Boom() {
    PlayClip(9, "Boom");
}
void SoundController::GlassBreak() {
    PlayClip(10, "GlassBreak");
}

} // namespace game
