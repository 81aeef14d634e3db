#pragma once
// Independent pieces of work run side by side on a few threads, for the start-up bakes.

#include "engine/Compat.hpp"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <vector>

namespace engine {

// Runs every job once, spread over at most maxWorkers threads (the caller's among them), and
// returns when all are done. Jobs must not depend on each other. A few workers rather than a
// thread per job: each job holds its working memory while it runs, so the peak memory grows
// with the workers, and thread start-ups cost more than they save past the core count.
inline constexpr unsigned DEFAULT_JOB_WORKERS = 4;
void RunJobs(const std::vector<std::function<void()>>& jobs,
             unsigned maxWorkers = DEFAULT_JOB_WORKERS);

// Independent jobs done in the background while frames go on: on a few threads of their own, or,
// where the platform has none (or the owner asks for it), a few at a time on the caller's thread
// between frames (Advance), so a page on one thread keeps drawing while they are done.
class JobBatch {
public:
    // Here: every job is done in the constructor, on the caller's thread and a few helpers.
    enum class Pace { Here, OnThreads, BetweenFrames };
    // Starts the jobs (on threads, at once; Here, done on return). then runs once after the
    // last job, where it ran.
    explicit JobBatch(std::vector<std::function<void()>> jobs, std::function<void()> then = {},
                      Pace pace = HAS_THREADS ? Pace::OnThreads : Pace::BetweenFrames,
                      unsigned maxWorkers = DEFAULT_JOB_WORKERS);
    // Waits for jobs under way on threads; jobs left for later frames are dropped.
    ~JobBatch();
    JobBatch(const JobBatch&) = delete;
    JobBatch& operator=(const JobBatch&) = delete;

    // Between frames: runs jobs for about budgetSeconds (one at least, so every call gets on);
    // on threads it does nothing.
    void Advance(double budgetSeconds);
    // Every job done (and then): Finish would not wait.
    bool Done() const;
    // Jobs done so far over all jobs, 0..1 (1 for none).
    float Fraction() const;
    // Waits for the jobs, or runs those left, here and now.
    void Finish();

private:
    void RunNext();

    std::vector<std::function<void()>> jobs_;
    std::function<void()> then_;
    Pace pace_;
    std::atomic<size_t> done_{0};
    size_t next_ = 0;   // between frames: the next job to run
    bool over_ = false; // between frames: then has run
    std::future<void> threads_;
};

// Starts work on a thread of its own and returns its future result. Where the platform has no
// threads (engine::HAS_THREADS) the work runs on the thread that first asks for the result.
template <class F>
auto StartInBackground(F&& work) {
    return std::async(HAS_THREADS ? std::launch::async : std::launch::deferred,
                      std::forward<F>(work));
}

// Whether asking for the result would not wait on another thread: the work is done, or it is
// deferred and will run when asked.
template <class T>
bool Ready(const std::future<T>& pending) {
    return pending.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

// The result of work started in the background and held as `new std::future`: waits for it,
// frees the holder and leaves the pointer null, so the work can be started again.
template <class T>
T TakeResult(std::future<T>*& pending) {
    T value = pending->get();
    delete pending;
    pending = nullptr;
    return value;
}

} // namespace engine
