// The autoplayer's speed: whole plays of campaign levels by the reference player, one engine
// world at a time on one core, as each worker process runs them. Reports plays per second.

#include "LevelPlayer.hpp"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_GreedyPlay(benchmark::State& state) {
    autoplay::LevelPlayer::Prepare(std::string(GF_SOURCE_DIR) + "/assets");
    const int level = int(state.range(0));
    int play = 0, won = 0;
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const autoplay::PlayResult r = autoplay::LevelPlayer::Play(
            level, play, autoplay::LevelPlayer::PlaySeed(1, level, play),
            autoplay::PlayerKind::Greedy);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        won += r.won ? 1 : 0;
        ++play;
    }
    state.counters["plays_per_s"] = wall > 0 ? double(play) / wall : 0;
    state.counters["pass_rate"] = play > 0 ? double(won) / play : 0;
}
// Levels across the campaign: early, middle, late, and two boss levels.
BENCHMARK(BM_GreedyPlay)
    ->Arg(25)
    ->Arg(200)
    ->Arg(363)
    ->Arg(451)
    ->Arg(600)
    ->Arg(717)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace
