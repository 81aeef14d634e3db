#pragma once
// Independent pieces of work run side by side on a few threads, for the start-up bakes.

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
