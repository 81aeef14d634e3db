#pragma once
// Runs plays on worker processes, one engine world each: the game's single-instance handles
// are process globals, so workers are forks of this process fed through pipes.

#include "LevelPlayer.hpp"

#include <functional>
#include <vector>

namespace autoplay {

struct PlayJob {
    int level = 0;
    int play = 0;
};

class WorkerPool {
public:
    // Called in the parent for every finished play, in the order plays finish.
    using OnResult = std::function<void(const PlayResult&)>;

    // Plays every job on `workers` processes (in this process when workers is 1). Returns false
    // when a worker died; the plays it held are then missing from the results.
    static bool Run(const std::vector<PlayJob>& jobs, int workers, uint64_t seed, PlayerKind kind,
                    const OnResult& onResult);

private:
    static void WorkerLoop(int requests, int results, uint64_t seed, PlayerKind kind);
};

} // namespace autoplay
