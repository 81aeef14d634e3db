#pragma once
// Move and scale tweens on objects, with easing, completion callbacks and endless ping-pong.

#include "engine/Math.hpp"
#include "engine/Object.hpp"

#include <functional>
#include <memory>

namespace engine {

class GameObject;

using Easing = float (*)(float);

// Easing curves: pure functions on 0..1 with f(0) = 0 and f(1) = 1.
namespace ease {
float Linear(float t);
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float OutCubic(float t);
float InOutSine(float t);
float OutBack(float t);
float OutElastic(float t);
float OutBounce(float t);
} // namespace ease

struct TweenState;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> s) : state_(std::move(s)) {}
    TweenHandle& SetEase(Easing easing);
    TweenHandle& OnComplete(std::function<void()> fn);
    // Runs forth and back for ever; never completes.
    TweenHandle& SetPingPong();
    TweenHandle& SetDelay(float seconds);
    bool Active() const;
    void Cancel();

private:
    std::weak_ptr<TweenState> state_;
};

class Tween {
public:
    // Local position to `to` over duration seconds of scaled time (default ease-out-quad).
    static TweenHandle Move(GameObject* object, Vec3 to, float duration);
    static TweenHandle Scale(GameObject* object, Vec3 to, float duration);
    // Cancels every tween of the object; no completion callbacks run.
    static void Cancel(GameObject* object);
    static int CountFor(const GameObject* object);
    // Whether any tween is still to finish (a delayed one counts).
    static bool AnyRunning();

    // Frame step 5.
    static void AdvanceAll(float dt);
    static void Clear();
};

} // namespace engine
