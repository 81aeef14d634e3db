/*
 * Plays keyframed or function-driven clips on a game object. Play looks a clip up by name and sets
 * the clock to 0; Advance then moves the clock, turns it into a clip time by the wrap mode, poses
 * the object through AnimationClip::Apply, fires the events crossed and finally handles the
 * Enabled curves. The two rest flags are static and so shared by all Animation components, which
 * is why SetRest has to come before the step it should affect.
 */
#include "engine/Animation.hpp"

#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Needs keys sorted by time. With keys (0, 10) and (2, 20), time 0.5 gives t = 0.25 and the value
// 12.5; a curve without keys gives 0.
float AnimCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Two keys at the same time make a jump: at exactly that time the earlier key's value
        // holds, just after it the later one's.
        if (time <= keys[i].time) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            float span = b.time - a.time;
            float t = span > 0 ? (time - a.time) / span : 1.0f;
            return Lerp(a.value, b.value, t);
        }
    }
    return keys.back().value;
}

std::shared_ptr<AnimationClip>
AnimationClip::FromSampler(float length, std::function<void(GameObject&, float)> fn,
                           WrapMode wrap) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->sample = std::move(fn);
    clip->wrapMode = wrap;
    return clip;
}

AnimCurve AnimationClip::Linear(AnimProperty property, float length, float from, float to) {
    return AnimCurve{property, {{0, from}, {length, to}}};
}

void AnimationClip::AddEvent(float time, std::function<void(GameObject&)> fn) {
    events.push_back({time, std::move(fn)});
    // The sort is stable, so events with equal times fire in the order they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
}

void AnimationClip::Apply(GameObject& object, float time) const {
    Transform& t = object.transform();
    for (const AnimCurve& c : curves) {
        float v = c.Evaluate(time);
        switch (c.property) {
        case AnimProperty::LocalX:
            t.localPosition.x = v;
            break;
        case AnimProperty::LocalY:
            t.localPosition.y = v;
            break;
        case AnimProperty::LocalZ:
            t.localPosition.z = v;
            break;
        case AnimProperty::ScaleX:
            t.localScale.x = v;
            break;
        case AnimProperty::ScaleY:
            t.localScale.y = v;
            break;
        case AnimProperty::Rotation:
            t.localRotation = v;
            break;
        case AnimProperty::Alpha:
            if (auto* r = object.GetComponent<Renderer>()) r->color.a = v;
            break;
        case AnimProperty::Enabled:
            // Applied last by Animation::Advance: switching off mid-sample would cut the clip.
            break;
        }
    }
    // The sampler runs after the curves, so where both drive the same property the sampler's value
    // stays.
    if (sample) sample(object, time);
}

// A clip already playing under this name plays on, because current_ holds its own reference to it.
void Animation::AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
    clips_[name] = std::move(clip);
}

void Animation::RemoveClip(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return;
    // Compares the clip, not the name: a clip added under two names stops when either one is
    // removed.
    if (current_ == it->second) Stop();
    clips_.erase(it);
}

std::shared_ptr<AnimationClip> Animation::GetClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

// An unknown name leaves the current clip running; the name of the clip now playing restarts it.
bool Animation::Play(const std::string& name) {
    auto clip = GetClip(name);
    if (!clip) return false;
    current_ = std::move(clip);
    currentName_ = name;
    time_ = 0;
    held_ = false;
    return true;
}

void Animation::Stop() {
    current_.reset();
    currentName_.clear();
    time_ = 0;
    held_ = false;
}

void Animation::SetRest(bool popupInFront, bool playerIdle) {
    popupInFront_ = popupInFront;
    playerIdle_ = playerIdle;
}

bool Animation::Rests(Rest rest) {
    switch (rest) {
    case Rest::Never:
        return false;
    case Rest::UnderPopup:
        return popupInFront_;
    case Rest::WhenIdle:
        return popupInFront_ || playerIdle_;
    }
    return false;
}

bool Animation::IsPlaying(const std::string& name) const {
    return current_ && currentName_ == name;
}

void Animation::Advance(float dt) {
    if (!current_) return;
    // Hold the clip: an event may play another clip or remove this one.
    std::shared_ptr<AnimationClip> clip = current_;
    GameObject& obj = gameObject();
    float len = std::max(clip->length, 0.0f);
    const bool loops = clip->wrapMode != WrapMode::Once && len > 0;
    if (loops && Rests(clip->rest)) {
        if (held_) return;
        // Play on to the end of the cycle, then hold its first pose.
        const float cycle = clip->wrapMode == WrapMode::Loop ? len : 2 * len;
        // With a 2 s loop at time 3, end is 4: a step of 1.5 would pass it, so dt is cut to 1 and
        // the hold begins. A clip already on a boundary has end equal to time_ and holds without
        // moving. A ping-pong cycle is there and back, hence twice the length.
        const float end = std::ceil(time_ / cycle) * cycle;
        if (time_ + dt >= end) {
            dt = end - time_;
            held_ = true;
        }
    } else {
        held_ = false;
    }
    float before = time_;
    time_ += dt;
    // Summed float frame steps fall a hair short of the length; count that as the end.
    if (clip->wrapMode == WrapMode::Once && time_ >= len - 1e-5f) time_ = std::max(time_, len);
    bool ended = clip->wrapMode == WrapMode::Once && time_ >= len;
    float local;
    if (clip->wrapMode == WrapMode::Once || len <= 0) {
        local = std::min(time_, len);
    } else if (held_) {
        // Set outright, since rounding can leave time_ a hair short of the cycle's end, where fmod
        // would give the last pose instead of the first.
        local = 0;
    } else if (clip->wrapMode == WrapMode::Loop) {
        local = std::fmod(time_, len);
    } else {
        float cycle = std::fmod(time_, 2 * len);
        // Folds the way back: with a length of 2, time 3 gives 4 - 3 = 1.
        local = cycle <= len ? cycle : 2 * len - cycle;
    }
    clip->Apply(obj, local);
    // Events whose time was crossed in this step, first to last.
    if (!clip->events.empty()) {
        if (clip->wrapMode == WrapMode::Once) {
            for (const auto& e : clip->events) {
                // A step from 0 includes events at time 0; later steps leave out their own
                // starting time, so an event on the border between two steps does not fire in
                // both.
                bool crossed = (before == 0 ? e.time >= 0 : e.time > before) && e.time <= time_;
                // Once an event has stopped the clip or started a different one, the remaining
                // events are skipped.
                if (crossed && current_ == clip) e.fn(obj);
            }
        } else if (len > 0) {
            float a = std::fmod(before, len), b = std::fmod(time_, len);
            for (const auto& e : clip->events) {
                // When a loop wraps, b is smaller than a: with a length of 2, a step from 1.9 to
                // 2.1 gives a = 1.9 and b = 0.1, so events after 1.9 or up to 0.1 fire.
                bool crossed = a <= b ? (e.time > a && e.time <= b) : (e.time > a || e.time <= b);
                if (crossed && current_ == clip) e.fn(obj);
            }
        }
    }
    for (const AnimCurve& c : clip->curves)
        if (c.property == AnimProperty::Enabled && c.Evaluate(local) == 0.0f) SetEnabled(false);
    // If an event has already started another clip, that one must not be cleared here. The object
    // keeps the last pose.
    if (ended && current_ == clip) {
        current_.reset();
        currentName_.clear();
        time_ = 0;
    }
}

} // namespace engine
