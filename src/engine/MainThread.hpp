#pragma once
// Work handed to the engine's main thread by platform libraries (the ad SDK's events and the
// like): posted from any thread, run at the start of a frame, right after the input step.

#include <functional>

namespace engine {

class MainThread {
public:
    // Runs fn at the start of the next frame. Safe from any thread.
    static void Post(std::function<void()> fn);
    // Runs fn at the start of the first frame at least `seconds` of unscaled time after the
    // frame that first sees the post, so a frozen time scale never holds it back. Any thread.
    static void PostAfter(float seconds, std::function<void()> fn);
    // Frame step 1, main thread only: runs every post that is due, in the order posted. Work
    // posted while draining waits for the next frame.
    static void Drain(double unscaledNow);
    // Drops everything queued (a new engine starts with an empty queue).
    static void Clear();
    static bool Empty();
    // Called after a post (from the posting thread), so a loop asleep until an event wakes up
    // for it: once for a run of posts, and again only after the next drain. nullptr: none.
    static void SetWakeUp(void (*wakeUp)());
};

} // namespace engine
