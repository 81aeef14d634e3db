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
