#pragma once
// How long a window's frame loop may wait before it runs the game's next frame, once the screen
// stands still: the desktop window and the page both ask it after every frame.
//
// A screen that drew nothing for a few frames runs the game only as often as something may
// change: not before the next thing the world says is due (World::SecondsUntilDue: a timed
// wait, a delayed call or destroy, an Update's own countdown), and at least twice a second; a
// screen on which something is due in any frame runs at the display's rate, and at 30 frames a
// second once it stood still a while (half a second under a stopped clock, a second under a
// running one). The loop's wait for events cuts any wait short: a tap, a post to the main
// thread or the next scripted input is answered at once, and what starts to move is drawn at
// the display's rate from its first frame on. So a popup waiting for its tap sleeps between
// the few things still due behind it, and from the third frame after anything it drew.

namespace engine {

class Engine;

class StillScreen {
public:
    // Frames without a change before the loop may wait for what is due.
    static constexpr int STILL_FRAMES_BEFORE_WAITING = 3;
    // Frames without a change before a screen on which something is due in any frame slows,
    // under a stopped clock and under a running one.
    static constexpr int STILL_FRAMES_BEFORE_IDLE = 30;
    static constexpr int STILL_FRAMES_BEFORE_SLOWING = 60;
    // The longest wait between frames of a still screen.
    static constexpr double IDLE_FRAME_SECONDS = 0.5;
    // The pace of a still screen on which something is due in any frame: its timers keep their
    // deadlines to within a frame.
    static constexpr double SLOWED_FRAME_SECONDS = 1.0 / 30.0;

    // After each frame: whether it drew, and whether the window is still settling on a new size
    // (it then keeps its frames coming). Returns how long after this frame's start the next one
    // may run; 0: at the display's pace.
    double FrameEnded(const Engine& engine, bool drawn, bool resizing);
    // The longest real time the next frame may count, given the cap on an ordinary frame (a
    // stall longer than that is never played back as one frame).
    double LongestStep(double maxFrameSeconds) const {
        return idled_ ? IDLE_FRAME_SECONDS + maxFrameSeconds : maxFrameSeconds;
    }
    int StillFrames() const { return stillFrames_; }
    // Whether the last FrameEnded let the loop wait longer than the slowed pace.
    bool Idled() const { return idled_; }

private:
    int stillFrames_ = 0;
    bool idled_ = false;
};

} // namespace engine
