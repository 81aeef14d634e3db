// The start-up job runner: every job runs exactly once, whatever the number of workers.

#include "engine/Jobs.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

TEST(Jobs, RunsEveryJobExactlyOnceWithAnyNumberOfWorkers) {
    const std::pair<size_t, unsigned> cases[] = {{0, 4}, {1, 4}, {3, 1}, {50, 0}, {50, 4}, {7, 64}};
    for (auto [count, workers] : cases) {
        std::vector<std::atomic<int>> runs(count);
        std::vector<std::function<void()>> jobs;
        for (size_t i = 0; i < count; ++i)
            jobs.emplace_back([&runs, i] { ++runs[i]; });
        engine::RunJobs(jobs, workers);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(runs[i].load(), 1)
                << count << " jobs on " << workers << " workers, job " << i;
    }
}

// A batch does every job once and then its closing step, at each pace; between frames it
// moves on a job or more per Advance and reports how far it is.
TEST(Jobs, ABatchDoesEveryJobOnceThenItsClosingStepAtEachPace) {
    using Pace = engine::JobBatch::Pace;
    for (const Pace pace : {Pace::Here, Pace::OnThreads, Pace::BetweenFrames}) {
        std::vector<std::atomic<int>> runs(6);
        std::atomic<int> closings{0};
        std::atomic<int> doneBeforeClosing{-1};
        std::vector<std::function<void()>> jobs;
        for (size_t i = 0; i < runs.size(); ++i)
            jobs.emplace_back([&runs, i] { ++runs[i]; });
        engine::JobBatch batch(
            std::move(jobs),
            [&] {
                int done = 0;
                for (auto& r : runs)
                    done += r.load();
                doneBeforeClosing = done;
                ++closings;
            },
            pace);
        if (pace == Pace::BetweenFrames) {
            EXPECT_FALSE(batch.Done()) << "nothing runs before the first Advance";
            EXPECT_EQ(batch.Fraction(), 0.0f);
            // A zero budget still runs one job a call.
            batch.Advance(0);
            EXPECT_EQ(batch.Fraction(), 1.0f / 6.0f);
            batch.Advance(0);
            EXPECT_EQ(batch.Fraction(), 2.0f / 6.0f);
            EXPECT_EQ(closings.load(), 0);
        }
        batch.Finish();
        EXPECT_TRUE(batch.Done());
        EXPECT_EQ(batch.Fraction(), 1.0f);
        for (size_t i = 0; i < runs.size(); ++i)
            EXPECT_EQ(runs[i].load(), 1) << "job " << i << " at pace " << int(pace);
        EXPECT_EQ(closings.load(), 1) << "pace " << int(pace);
        EXPECT_EQ(doneBeforeClosing.load(), 6) << "the closing step comes after every job";
        batch.Advance(1);
        EXPECT_EQ(closings.load(), 1) << "a finished batch does nothing more";
    }
}
