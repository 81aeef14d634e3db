#include "backend/sdl/FramePacer.hpp"

#include <algorithm>

namespace backend {

namespace {
// A present that blocks on the display takes nearly a whole frame; one that does not takes a
// small part of it. The middle separates them with room for a busy machine.
constexpr double WAITING_PRESENT_SHARE = 0.5;
// Room above the longest recent frame, for a frame a little longer than any of them.
constexpr double LEAD_MARGIN_SECONDS = 0.001;
// One frame in this many may take longer than the lead: a rare spike (a picture scaled anew)
// would otherwise hold every frame for seconds after it, later than it was drawn.
constexpr int LEAD_SPIKES_LET_GO = 50;
// Lead only a frame's work can use: near a whole period the frames would run back to back, and
// one late frame (a stall, not work) would leave every frame after it shown later than drawn.
constexpr double MAX_LEAD_SHARE = 0.75;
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

void FramePacer::FrameReady(double secondsAfterStart) {
    ready_[size_t(readyCount_ % READY_HISTORY)] = std::max(0.0, secondsAfterStart);
    ++readyCount_;
    std::array<double, READY_HISTORY> sorted = ready_;
    const int count = std::min(readyCount_, READY_HISTORY);
    const auto nth = sorted.begin() + (count - 1 - count / LEAD_SPIKES_LET_GO);
    std::nth_element(sorted.begin(), nth, sorted.begin() + count);
    lead_ = std::min(*nth + LEAD_MARGIN_SECONDS, MAX_LEAD_SHARE * period_);
}

double FramePacer::Lead() const {
    return presentsWait_ ? 0 : lead_;
}

} // namespace backend
