#include "engine/Jobs.hpp"

#include <algorithm>
#include <atomic>
#include <thread>

namespace engine {

void RunJobs(const std::vector<std::function<void()>>& jobs, unsigned maxWorkers) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            jobs[i]();
    };
    const unsigned cores = HAS_THREADS ? std::max(1u, std::thread::hardware_concurrency()) : 1u;
    const size_t helpers = std::min<size_t>(std::min(cores, std::max(1u, maxWorkers)) - 1,
                                            jobs.empty() ? 0 : jobs.size() - 1);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t t = 0; t < helpers; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
}

} // namespace engine
