/*
 * Runs a list of jobs and then a closing function, either at once, on threads, or in slices
 * between frames. RunJobs shares one list between the caller and helper threads and returns when
 * they have finished. A JobBatch between frames moves only when Advance or Finish is called; on
 * threads, the closing function runs off the caller's thread.
 */
#include "engine/Jobs.hpp"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

namespace engine {

void RunJobs(const std::vector<std::function<void()>>& jobs, unsigned maxWorkers) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            jobs[i]();
    };
    const unsigned cores = HAS_THREADS ? std::max(1u, std::thread::hardware_concurrency()) : 1u;
    // The caller works too, hence both subtractions: 8 cores, maxWorkers 4 and 3 jobs give min(3,
    // 2) = 2 helpers.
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

JobBatch::JobBatch(std::vector<std::function<void()>> jobs, std::function<void()> then, Pace pace,
                   unsigned maxWorkers)
    : jobs_(std::move(jobs)), then_(std::move(then)),
      pace_(HAS_THREADS || pace == Pace::Here ? pace : Pace::BetweenFrames) {
    if (pace_ == Pace::Here) {
        RunJobs(jobs_, maxWorkers);
        done_ = jobs_.size();
        next_ = jobs_.size();
        over_ = true;
        if (then_) then_();
        return;
    }
    if (pace_ != Pace::OnThreads) return;
    threads_ = std::async(std::launch::async, [this, maxWorkers] {
        std::vector<std::function<void()>> counted;
        counted.reserve(jobs_.size());
        for (auto& job : jobs_)
            counted.emplace_back([this, &job] {
                job();
                done_.fetch_add(1, std::memory_order_release);
            });
        RunJobs(counted, maxWorkers);
        if (then_) then_();
    });
}

JobBatch::~JobBatch() {
    // The task uses this batch's members, so it must end before they go.
    if (threads_.valid()) threads_.wait();
}

void JobBatch::RunNext() {
    jobs_[next_++]();
    done_.fetch_add(1, std::memory_order_release);
}

void JobBatch::Advance(double budgetSeconds) {
    if (pace_ == Pace::OnThreads || over_) return;
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<double>(budgetSeconds);
    // Runs at least one job, even on a zero budget. With jobs of 3 ms and a budget of 5 ms, two
    // run.
    do {
        if (next_ < jobs_.size()) RunNext();
    } while (next_ < jobs_.size() && std::chrono::steady_clock::now() - start < budget);
    if (next_ == jobs_.size()) {
        // Set first, so an Advance called from then_ returns at once.
        over_ = true;
        if (then_) then_();
    }
}

bool JobBatch::Done() const {
    if (pace_ == Pace::OnThreads) return !threads_.valid() || Ready(threads_);
    return over_;
}

float JobBatch::Fraction() const {
    // An empty list has nothing to divide by.
    if (jobs_.empty()) return Done() ? 1.0f : 0.0f;
    return float(done_.load(std::memory_order_acquire)) / float(jobs_.size());
}

void JobBatch::Finish() {
    if (pace_ == Pace::OnThreads) {
        if (threads_.valid()) threads_.get();
        return;
    }
    while (!over_)
        Advance(1e9);
}

} // namespace engine
