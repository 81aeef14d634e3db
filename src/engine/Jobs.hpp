#pragma once
// Independent pieces of work run side by side on a few threads, for the start-up bakes.

#include "engine/Compat.hpp"

#include <chrono>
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
