#pragma once
// Base of every behaviour attached to a GameObject, with the lifecycle steps the engine calls.
//
// Awake: once, when the component is created (or when its scene or template finishes building)
//        and its object is active. OnEnable/OnDisable: each time it becomes effectively active or
//        inactive. Start: once, before its first Update. Update: every frame while active and
//        enabled. OnDestroy: when its object is destroyed, if Awake ran.

#include "engine/Object.hpp"
#include "engine/Routine.hpp"

#include <functional>
#include <limits>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Runs the routine at once up to its first wait. Returns an empty handle, with a log line,
    // when this component's object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls fn after delay seconds of scaled time, unless this component is destroyed first.
    void Invoke(std::function<void()> fn, float delay);
    void CancelInvoke();
    bool IsInvoking() const;

    // Lifecycle steps.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    // Real seconds until Update may change something with time alone, with no input or event
    // to come (a countdown it keeps, a motion it drives); 0 when that may be in any frame. A
    // window whose screen stands still sleeps until the nearest of these and of the scheduled
    // waits, and runs 30 frames a second while one is 0. An Update that only answers input, the
    // screen's size or state that something else changes keeps the default: never.
    virtual double UpdateDueIn() const { return std::numeric_limits<double>::infinity(); }
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The window lost (false) or regained (true) the keyboard focus; the app keeps running.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnDestroy() {}
    // The primary pointer went down on (up after going down on) a collider of this object.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}

    // Engine-side kinds a component can have; the frame steps scan for them.
    enum Kind : uint8_t {
        KindNone = 0,
        KindRenderer = 1,  // draws in world space (derives from Renderer)
        KindCollider = 2,  // BoxCollider2D
        KindAnimation = 4, // Animation
        KindCanvas = 8,    // Canvas
        // An engine component whose Update does nothing, so the update step passes it by
        // without asking whether its object is active. A subclass that overrides Update must
        // clear it.
        KindNoUpdate = 16,
    };
    bool HasKind(Kind kind) const { return (kinds_ & kind) != 0; }

protected:
    Component() = default;
    uint8_t kinds_ = KindNone;

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    uint64_t order_ = 0; // creation order, for Update
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool onEnableCalled_ = false; // OnEnable was the last of OnEnable/OnDisable delivered
    bool destroyQueued_ = false;
};

} // namespace engine
