/*
 * Animates the local position or scale of objects from a list of tween states owned by the current
 * World. Start appends a state and hands back a weak handle, AdvanceAll moves the states on once
 * per call, and cancelling merely marks a state as done. Done states leave the list at the end of
 * AdvanceAll, after which their handles do nothing.
 */
#include "engine/Tween.hpp"

#include "engine/GameObject.hpp"
#include "engine/World.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace ease {
float Linear(float t) {
    return t;
}
float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}
float InOutQuad(float t) {
    return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}
float OutCubic(float t) {
    return 1 - (1 - t) * (1 - t) * (1 - t);
}
float InOutSine(float t) {
    return 0.5f - 0.5f * std::cos(t * 3.14159265f);
}
// Overshoots before settling: the peak is about 1.1 near t = 0.58, so a tween with this curve goes
// a tenth past its goal and returns.
float OutBack(float t) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}
// The ends are pinned because the formula misses 1 slightly: at t = 1 it gives about 1.0005.
float OutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * 3.14159265f / 3)) + 1;
}
// Four parabolas that meet at 1: the first reaches n / (d * d) = 1 at t = 1 / d, and the later
// ones dip to 0.75, 0.9375 and 0.984375 before rising to 1 again.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace ease

enum class TweenKind { Move, Scale };

struct TweenState {
    Ref<GameObject> target;
    // Serves for comparing identity and is not dereferenced; the object itself is reached through
    // target, which can turn null.
    const GameObject* targetRaw = nullptr;
    TweenKind kind = TweenKind::Move;
    Vec3 from, to;
    float duration = 0;
    float elapsed = 0;
    float delay = 0;
    bool begun = false;
    bool pingPong = false;
    bool done = false;
    Easing easing = ease::OutQuad;
    std::function<void()> onComplete;
};

namespace {
World& TheWorld() {
    World* w = World::Current();
    assert(w && "No engine exists. Create an engine::Engine before tweening.");
    return *w;
}

Vec3 Current(GameObject& g, TweenKind kind) {
    return kind == TweenKind::Move ? g.transform().localPosition : g.transform().localScale;
}

void Set(GameObject& g, TweenKind kind, Vec3 v) {
    if (kind == TweenKind::Move)
        g.transform().localPosition = v;
    else
        g.transform().localScale = v;
}

// A null object yields an empty handle, on which the chained setters have no effect. Earlier
// tweens of the object keep running; if two drive the same property, the later one in the list
// wins each frame.
TweenHandle Start(GameObject* object, TweenKind kind, Vec3 to, float duration) {
    if (!object) return {};
    auto s = std::make_shared<TweenState>();
    s->target = Ref<GameObject>(object);
    s->targetRaw = object;
    s->kind = kind;
    s->to = to;
    s->duration = duration;
    TheWorld().tweens.push_back(s);
    return TweenHandle{s};
}
} // namespace

TweenHandle& TweenHandle::SetEase(Easing easing) {
    // A null easing becomes Linear, so AdvanceAll can call the pointer without a check.
    if (auto s = state_.lock()) s->easing = easing ? easing : ease::Linear;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto s = state_.lock()) s->onComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::SetPingPong() {
    if (auto s = state_.lock()) s->pingPong = true;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto s = state_.lock()) s->delay = seconds;
    return *this;
}
bool TweenHandle::Active() const {
    auto s = state_.lock();
    return s && !s->done;
}
void TweenHandle::Cancel() {
    // The object stays at the value it had reached, and onComplete does not run.
    if (auto s = state_.lock()) s->done = true;
}

TweenHandle Tween::Move(GameObject* object, Vec3 to, float duration) {
    return Start(object, TweenKind::Move, to, duration);
}
TweenHandle Tween::Scale(GameObject* object, Vec3 to, float duration) {
    return Start(object, TweenKind::Scale, to, duration);
}

void Tween::Cancel(GameObject* object) {
    for (auto& s : TheWorld().tweens)
        if (s->targetRaw == object) s->done = true;
}

int Tween::CountFor(const GameObject* object) {
    int n = 0;
    for (auto& s : TheWorld().tweens)
        if (s->targetRaw == object && !s->done) ++n;
    return n;
}

void Tween::AdvanceAll(float dt) {
    auto& list = TheWorld().tweens;
    // Index loop: a completion callback may start new tweens; they begin next frame.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Own share of the state: a callback that starts a tween may move the list's storage.
        std::shared_ptr<TweenState> s = list[i];
        if (s->done) continue;
        GameObject* g = s->target.get();
        if (!g) {
            s->done = true;
            continue;
        }
        float step = dt;
        if (s->delay > 0) {
            // Time left over from the delay goes into the motion: a delay of 0.01 in a step of
            // 0.016 leaves 0.006.
            float used = std::min(s->delay, step);
            s->delay -= used;
            step -= used;
            if (s->delay > 0) continue;
        }
        if (!s->begun) {
            s->begun = true;
            // The start value is read after the delay, so changes made to the object while it
            // waited are respected.
            s->from = Current(*g, s->kind);
        }
        s->elapsed += step;
        float d = s->duration;
        float t;
        if (s->pingPong && d > 0) {
            // With d = 1, an elapsed time of 1.5 gives t = 0.5 on the way back.
            float cycle = std::fmod(s->elapsed, 2 * d);
            t = cycle <= d ? cycle / d : 2 - cycle / d;
        } else {
            t = d > 0 ? std::min(s->elapsed / d, 1.0f) : 1.0f;
            // Summed float steps can end a hair short of the duration; this spares an extra frame.
            if (d > 0 && s->elapsed >= d - 1e-5f) t = 1;
        }
        float e = t >= 1 ? 1 : s->easing(t);
        Set(*g, s->kind, s->from + (s->to - s->from) * e);
        if (!s->pingPong && t >= 1) {
            Set(*g, s->kind, s->to); // land exactly
            // Marked before the callback, which therefore sees the tween as inactive.
            s->done = true;
            if (s->onComplete) s->onComplete();
        }
    }
    // Erased after the loop so that its indices stay valid.
    std::erase_if(list, [](const std::shared_ptr<TweenState>& s) { return s->done; });
}

bool Tween::AnyRunning() {
    const auto& list = TheWorld().tweens;
    return std::any_of(list.begin(), list.end(), [](const auto& s) { return !s->done; });
}

void Tween::Clear() {
    TheWorld().tweens.clear();
}

} // namespace engine
