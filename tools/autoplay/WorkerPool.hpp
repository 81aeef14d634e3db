#pragma once
// Runs plays on worker processes, one engine world each: the game's single-instance handles
// are process globals, so workers are forks of this process fed through pipes.

#include "LevelPlayer.hpp"

#include <cstddef>
#include <functional>
#include <vector>

namespace autoplay {

struct PlayJob {
    int level = 0;
    int play = 0;
};

// The plays of a run in order (every play of the first level, then of the next, ...), made as
// they are handed out: a run of any length holds none of them.
struct PlayPlan {
    std::vector<int> levels;
    int plays = 0;
    size_t Count() const { return levels.size() * size_t(plays); }
    PlayJob At(size_t index) const {
        return {levels[index / size_t(plays)], int(index % size_t(plays))};
    }
};

class WorkerPool {
public:
    // Called in the parent for every finished play, in the order plays finish.
    using OnResult = std::function<void(const PlayResult&)>;

    // Plays every job on `workers` processes (in this process when workers is 1). Returns false
    // when a worker died; the plays it held are then missing from the results.
    static bool Run(const PlayPlan& plan, int workers, uint64_t seed, PlayerKind kind,
                    const OnResult& onResult);

private:
    static void WorkerLoop(int requests, int results, uint64_t seed, PlayerKind kind);
};

} // namespace autoplay
