// The window's frame pacing, on made-up clock readings: deadlines on a schedule that does not
// drift, a fresh schedule after a stall, no wait of our own when presents really wait for the
// display, and the cap below the display's rate.

#include "backend/sdl/FramePacer.hpp"

#include <gtest/gtest.h>

using backend::FramePacer;

TEST(FramePacer, DeadlinesFollowTheRefreshRateWithoutDrift) {
    const struct {
        double displayHz, maxFps, period;
    } rates[] = {{60, 0, 1.0 / 60},
                 {0, 0, 1.0 / 60},
                 {144, 0, 1.0 / 144},
                 {144, 60, 1.0 / 60},
                 {60, 120, 1.0 / 60}};
    for (const auto& r : rates) {
        FramePacer pacer(r.displayHz, r.maxFps);
        EXPECT_DOUBLE_EQ(pacer.Period(), r.period);
        // Frames that end anywhere inside their slot, presents that return at once.
        double start = 10.0;
        const double first = pacer.FrameEnded(start + 0.003, 0.0001);
        EXPECT_DOUBLE_EQ(first, start + 0.003 + r.period);
        for (int k = 1; k < 600; ++k) {
            const double ended = first + (k - 1) * r.period + 0.0005 * (k % 7);
            const double next = pacer.FrameEnded(ended, 0.0001);
            EXPECT_NEAR(next, first + k * r.period, 1e-9) << r.displayHz << " Hz, frame " << k;
        }
        EXPECT_FALSE(pacer.PresentsWait());
    }
}

TEST(FramePacer, AFrameLateByLessThanAPeriodIsCaughtUpAndAStallStartsAFreshSchedule) {
    FramePacer pacer(60, 0);
    const double p = pacer.Period();
    const double d1 = pacer.FrameEnded(1.0, 0.0);
    // Late by half a frame: the next deadline is already past (start at once), the one after
    // it is back on the schedule.
    const double d2 = pacer.FrameEnded(d1 + p * 1.5, 0.0);
    EXPECT_NEAR(d2, d1 + p, 1e-12);
    EXPECT_NEAR(pacer.FrameEnded(d2 + 0.001, 0.0), d1 + 2 * p, 1e-12);
    // A stall of a second: no burst of frames to catch up, the schedule starts again.
    EXPECT_DOUBLE_EQ(pacer.FrameEnded(5.0, 0.0), 5.0);
    EXPECT_NEAR(pacer.FrameEnded(5.001, 0.0), 5.0 + p, 1e-12);
    // After a pause the first frame opens a new schedule too.
    pacer.Restart();
    EXPECT_DOUBLE_EQ(pacer.FrameEnded(9.0, 0.0), 9.0 + p);
}

TEST(FramePacer, PresentsThatReallyWaitForTheDisplayAreNotPacedTwice) {
    FramePacer vsync(60, 0);
    double now = 0;
    for (int k = 0; k < 20; ++k) {
        now += 1.0 / 60;
        vsync.FrameEnded(now, 0.015); // the present took most of the frame
    }
    EXPECT_TRUE(vsync.PresentsWait());
    EXPECT_DOUBLE_EQ(vsync.FrameEnded(now + 1.0 / 60, 0.015), now + 1.0 / 60);
    // A skipped frame (nothing presented, so nothing waited) is paced by the schedule.
    EXPECT_NEAR(vsync.FrameEnded(now + 1.0 / 60 + 0.0002, -1), now + 2.0 / 60, 1e-12);

    // Under a cap below the display's rate the schedule holds the extra frames back.
    FramePacer capped(60, 30);
    now = 0;
    double next = 0;
    for (int k = 0; k < 20; ++k) {
        now = std::max(now + 1.0 / 60, next);
        next = capped.FrameEnded(now, 0.015);
    }
    EXPECT_TRUE(capped.PresentsWait());
    EXPECT_NEAR(next - now, 1.0 / 30, 1e-9);
}
