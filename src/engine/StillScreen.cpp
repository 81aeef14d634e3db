#include "engine/StillScreen.hpp"

#include "engine/Engine.hpp"
#include "engine/Time.hpp"

#include <algorithm>

namespace engine {

namespace {
// Woken a hair after a due time, the frame finds the wait over rather than a frame early.
constexpr double PAST_DUE_SECONDS = 0.002;
} // namespace

double StillScreen::FrameEnded(const Engine& engine, bool drawn, bool resizing) {
    stillFrames_ = drawn ? 0 : stillFrames_ + 1;
    idled_ = false;
    if (engine.NeedsEveryFrame() || stillFrames_ < STILL_FRAMES_BEFORE_WAITING) return 0;
    const double due = engine.SecondsUntilDue();
    if (!resizing && due > SLOWED_FRAME_SECONDS) {
        idled_ = true;
        return std::min(due + PAST_DUE_SECONDS, IDLE_FRAME_SECONDS);
    }
    // Something is due in any frame; its timing holds to within a slowed frame once the screen
    // has stood still a while.
    const bool stopped = Time::timeScale == 0;
    if (stillFrames_ < (stopped ? STILL_FRAMES_BEFORE_IDLE : STILL_FRAMES_BEFORE_SLOWING)) return 0;
    return SLOWED_FRAME_SECONDS;
}

} // namespace engine
