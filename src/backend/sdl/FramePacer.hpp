#pragma once
// When the next frame should reach the screen, and how long before that to start it. Presents
// are timed rather than trusted: a renderer that says it waits for the display but returns at
// once is paced here, to the display's refresh rate (or a lower cap), on a schedule of
// deadlines that does not drift. A frame starts early by the most its recent frames took, so
// its present can wait for the deadline and land on the schedule whatever the frame's own work.
// Times are seconds on any steady clock; no clock is read here.

#include <array>

namespace backend {

class FramePacer {
public:
    // The refresh rate when the display does not tell.
    static constexpr double DEFAULT_HZ = 60.0;

    // displayHz <= 0 means unknown; maxFps <= 0 means no cap below the display's rate.
    FramePacer(double displayHz, double maxFps);

    double Period() const { return period_; }

    // A frame ended at now; presentSeconds is how long its present took (< 0: nothing was
    // presented). Returns when the next frame should be presented (now or earlier: at once).
    double FrameEnded(double now, double presentSeconds);

    // A drawn frame was ready to present this long after it was due to start (its work, and
    // how late its wait ended). Frames woken early by an event are not reported.
    void FrameReady(double secondsAfterStart);

    // How long before its deadline the next frame should start: nearly the longest of the
    // recent frames (one in fifty may take longer: a lone spike is shown late rather than every
    // frame later), with a margin, at most three quarters of a period; 0 while presents wait
    // for the display.
    double Lead() const;

    // The schedule restarts from the next frame (after a pause, so no frame is owed).
    void Restart() { deadline_ = -1; }

    // Presents lately took most of a frame: the display paces them and no wait is added.
    bool PresentsWait() const { return presentsWait_; }

private:
    static constexpr int HISTORY = 16;
    // Five seconds of frames at 60 Hz: the heavy frames of a clear, a few seconds apart in play,
    // stay in view from one to the next, so the first of the next clear is not late.
    static constexpr int READY_HISTORY = 300;

    double displayPeriod_;
    double period_;
    double deadline_ = -1;
    std::array<double, HISTORY> presents_{};
    int presentCount_ = 0;
    bool presentsWait_ = false;
    std::array<double, READY_HISTORY> ready_{};
    int readyCount_ = 0;
    double lead_ = 0;
};

} // namespace backend
