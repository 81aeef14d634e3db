#include "backend/sdl/FramePacer.hpp"

#include <algorithm>

namespace backend {

namespace {
// A present that blocks on the display takes nearly a whole frame; one that does not takes a
// small part of it. The middle separates them with room for a busy machine.
constexpr double WAITING_PRESENT_SHARE = 0.5;
} // namespace

FramePacer::FramePacer(double displayHz, double maxFps) {
    const double hz = displayHz > 0 ? displayHz : DEFAULT_HZ;
    displayPeriod_ = 1.0 / hz;
    period_ = maxFps > 0 && maxFps < hz ? 1.0 / maxFps : displayPeriod_;
}

double FramePacer::FrameEnded(double now, double presentSeconds) {
    if (presentSeconds >= 0) {
        presents_[size_t(presentCount_ % HISTORY)] = presentSeconds;
        ++presentCount_;
        if (presentCount_ >= HISTORY) {
            std::array<double, HISTORY> sorted = presents_;
            std::nth_element(sorted.begin(), sorted.begin() + HISTORY / 2, sorted.end());
            presentsWait_ = sorted[HISTORY / 2] >= WAITING_PRESENT_SHARE * displayPeriod_;
        }
    }
    // Pacing of our own on top of a waiting present would beat against the display; under a
    // lower cap the schedule below still holds the extra frames back.
    if (presentsWait_ && presentSeconds >= 0 && period_ == displayPeriod_) {
        deadline_ = now;
        return now;
    }
    if (deadline_ < 0) {
        deadline_ = now + period_;
    } else {
        deadline_ += period_;
        // More than a frame late: start a new schedule instead of rushing to catch up.
        if (deadline_ < now - period_) deadline_ = now;
    }
    return deadline_;
}

} // namespace backend
