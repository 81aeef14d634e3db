// The window's frame pacing, on made-up clock readings: deadlines on a schedule that does not
// drift, a fresh schedule after a stall, no wait of our own when presents really wait for the
// display, the cap below the display's rate, and how early a frame starts so that its present
// can wait for the deadline.

#include "backend/sdl/FramePacer.hpp"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST(FramePacer, PresentsThatReallyWaitForTheDisplayAreNotPacedTwiceNorStartedEarly) {
    // Each frame takes 4 ms of work, then presents for presentSeconds.
    const struct {
        double displayHz, maxFps, presentSeconds;
        bool waits;
        double nextAfterNow, lead;
    } cases[] = {
        // A present blocked on a 60 Hz display: the next frame starts at once, never early.
        {60, 0, 0.015, true, 0, 0},
        // One that returns at once is paced here, and the frame starts early by its work.
        {60, 0, 0.0001, false, 1.0 / 60, 0.005},
        // Under a cap below the display's rate the schedule holds the extra frames back.
        {60, 30, 0.015, true, 1.0 / 30, 0},
        {144, 0, 0.006, true, 0, 0},
        {144, 0, 0.002, false, 1.0 / 144, 0.005},
    };
    for (const auto& c : cases) {
        FramePacer pacer(c.displayHz, c.maxFps);
        double now = 0;
        double next = 0;
        for (int k = 0; k < 20; ++k) {
            now = std::max(now + 0.004 + c.presentSeconds, next);
            pacer.FrameReady(0.004);
            next = pacer.FrameEnded(now, c.presentSeconds);
        }
        EXPECT_EQ(pacer.PresentsWait(), c.waits) << c.displayHz << " Hz / " << c.presentSeconds;
        EXPECT_NEAR(next - now, c.nextAfterNow, 1e-9) << c.displayHz << " Hz / " << c.maxFps;
        EXPECT_NEAR(pacer.Lead(), c.lead, 1e-9) << c.displayHz << " Hz / " << c.presentSeconds;
        // A skipped frame (nothing presented, so nothing waited) is paced by the schedule.
        if (c.waits && c.maxFps == 0) {
            EXPECT_NEAR(pacer.FrameEnded(now + 0.0002, -1), now + pacer.Period(), 1e-12);
        }
    }
}

TEST(FramePacer, TheLeadCoversNearlyEveryRecentFrameAndForgetsOldOnes) {
    FramePacer pacer(60, 0);
    // Nothing measured yet: a frame starts on its deadline.
    EXPECT_EQ(pacer.Lead(), 0);
    const double margin = 0.001;
    const struct {
        int frames;
        double seconds, lead;
    } steps[] = {
        {10, 0.002, 0.002 + margin},
        // Under fifty frames the longest sets the lead...
        {1, 0.006, 0.006 + margin},
        // ...and five seconds (300 frames) later it is forgotten.
        {300, 0.002, 0.002 + margin},
        // One frame in fifty, six of the 300, may take longer: a lone spike is let go...
        {6, 0.008, 0.002 + margin},
        // ...a seventh (a clear's run of heavy frames) sets the lead...
        {1, 0.008, 0.008 + margin},
        {293, 0.002, 0.008 + margin},
        // ...until the first of them is five seconds old.
        {1, 0.002, 0.002 + margin},
        // A frame that cannot make it however early it starts is not chased past three quarters
        // of a period.
        {300, 0.030, 0.75 / 60},
        // Nor does a clock read backwards count as less than nothing.
        {300, -0.001, margin},
    };
    for (const auto& step : steps) {
        for (int k = 0; k < step.frames; ++k)
            pacer.FrameReady(step.seconds);
        EXPECT_NEAR(pacer.Lead(), step.lead, 1e-12) << step.frames << " x " << step.seconds;
    }
}
