#pragma once
// Timed routines: C++20 coroutines owned by a component, resumed by the engine's frame loop.
//
//   Routine Blink(float period) {            // a member function; arguments by value
//       for (;;) { Toggle(); co_await WaitForSeconds{period}; }
//   }
//   StartRoutine(Blink(0.5f));               // runs at once up to the first wait
//
// Waits: WaitForSeconds (scaled time, frozen at time scale 0), NextFrame, WaitForEndOfFrame, and
// a RoutineHandle (until that routine ends or is stopped). Use co_await only as a whole
// statement or to initialise a local: g++ 12 miscompiles it inside braces and aggregates.

#include "engine/Compat.hpp"

#include <exception>
#include <functional>
#include <memory>

namespace engine {

struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr; // set by StartRoutine before the first resume
        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy(); // never started
    }
    // Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies a started routine; empty once it has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool Running() const;
    explicit operator bool() const { return Running(); }
    const std::weak_ptr<RoutineState>& State() const { return state_; }

    // Awaiting a handle waits until that routine ends or is stopped.
    bool await_ready() const { return !Running(); }
    void await_suspend(Routine::Handle waiter) const;
    void await_resume() const {}

private:
    std::weak_ptr<RoutineState> state_;
};

struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Resumes on the next frame, after Update.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Resumes where a NextFrame wait would, in the first later frame in which ready() holds. A
// routine that would only look at some state every frame and find nothing to do waits this
// way: it resumes in the very frames and at the very place the per-frame look would have acted,
// and a still window may sleep while ready() is false. ready() must only read state.
struct WaitUntil {
    std::function<bool()> ready;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Resumes after this frame has been rendered.
struct WaitForEndOfFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

} // namespace engine
