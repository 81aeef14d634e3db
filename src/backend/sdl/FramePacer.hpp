#pragma once
// When the next frame should start. Presents are timed rather than trusted: a renderer that
// says it waits for the display but returns at once is paced here, to the display's refresh
// rate (or a lower cap), on a schedule of deadlines that does not drift.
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
    // presented). Returns when the next frame should start (now or earlier: at once).
    double FrameEnded(double now, double presentSeconds);

    // The schedule restarts from the next frame (after a pause, so no frame is owed).
    void Restart() { deadline_ = -1; }

    // Presents lately took most of a frame: the display paces them and no wait is added.
    bool PresentsWait() const { return presentsWait_; }

private:
    static constexpr int HISTORY = 16;

    double displayPeriod_;
    double period_;
    double deadline_ = -1;
    std::array<double, HISTORY> presents_{};
    int presentCount_ = 0;
    bool presentsWait_ = false;
};

} // namespace backend
