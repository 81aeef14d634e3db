#pragma once
// Named clips played one at a time on an object, sampled by scaled time.
//
// A clip is a duration, a sampling function over the properties it drives, and events at given
// times. Clips can also be built from linear curves (local x/y/z, scale, rotation, alpha and the
// Animation component's own enabled flag).

#include "engine/Component.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class WrapMode { Once, Loop, PingPong };

enum class AnimProperty {
    LocalX,
    LocalY,
    LocalZ,
    ScaleX,
    ScaleY,
    Rotation,
    Alpha,   // colour alpha of the object's Renderer
    Enabled, // the Animation component's enabled flag: 0 = off
};

struct Keyframe {
    float time;
    float value;
};

struct AnimCurve {
    AnimProperty property;
    std::vector<Keyframe> keys; // sorted by time; linear between keys, held outside them
    float Evaluate(float time) const;
};

// When a looping clip that only decorates (a bob, a breath, a hint's wobble) may rest, so that
// a screen where nothing else moves goes still and stops drawing. At rest the clip plays on to
// the end of its cycle, holds its first pose there and takes up again from it once the rest is
// over (Animation::SetRest).
enum class Rest : uint8_t {
    Never,      // plays on
    UnderPopup, // rests while a popup or dialog is in front
    WhenIdle,   // rests under a popup, and while the player leaves the screen alone
};

class AnimationClip {
public:
    float length = 1;
    WrapMode wrapMode = WrapMode::Once;
    // Only looping clips rest.
    Rest rest = Rest::Never;
    // Called with the object and the clip time in seconds (0..length).
    std::function<void(GameObject&, float)> sample;
    std::vector<AnimCurve> curves;
    struct Event {
        float time;
        std::function<void(GameObject&)> fn;
    };
    std::vector<Event> events;

    static std::shared_ptr<AnimationClip> FromSampler(float length,
                                                      std::function<void(GameObject&, float)> fn,
                                                      WrapMode wrap = WrapMode::Once);
    // Two-key linear curve from `from` at 0 to `to` at length.
    static AnimCurve Linear(AnimProperty property, float length, float from, float to);
    void AddEvent(float time, std::function<void(GameObject&)> fn);
    // Applies the clip at a clip time to the object.
    void Apply(GameObject& object, float time) const;
};

class Animation : public Component {
public:
    Animation() { kinds_ |= KindAnimation | KindNoUpdate; }

    void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
    void RemoveClip(const std::string& name);
    std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
    // Starts the named clip from its beginning; false when there is no such clip.
    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const { return current_ != nullptr; }
    const std::string& CurrentClip() const { return currentName_; }
    // Whether advancing would change nothing: no clip plays, or a resting one holds its pose.
    bool Still() const { return !current_ || (held_ && Rests(current_->rest)); }

    // Frame step 5.
    void Advance(float dt);
    // Which resting clips rest from now on; the world sets it before advancing the clips.
    static void SetRest(bool popupInFront, bool playerIdle);
    static bool Rests(Rest rest);

private:
    static inline constinit bool popupInFront_ = false;
    static inline constinit bool playerIdle_ = false;

    std::map<std::string, std::shared_ptr<AnimationClip>> clips_;
    std::shared_ptr<AnimationClip> current_;
    std::string currentName_;
    float time_ = 0;
    bool held_ = false; // resting in the first pose
};

} // namespace engine
