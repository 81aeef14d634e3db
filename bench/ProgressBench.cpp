// Saving and loading the progress of all 720 levels, store write included.

#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/map/DataLoader.hpp"
#include "game/progress/PlayerUtils.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// A real file, as the player has it: the write is a committed transaction on disk.
struct FileStore {
    std::string path =
        (std::filesystem::temp_directory_path() / "glimmerfizz-bench-progress.sqlite").string();
    FileStore() {
        std::filesystem::remove(path);
        engine::PlayerPrefs::Open(path);
        game::DataLoader::FirstRun();
    }
    ~FileStore() {
        engine::PlayerPrefs::Close();
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
    }
};

void BM_ProgressSave720(benchmark::State& state) {
    engine::LogCapture quiet;
    FileStore store;
    std::vector<game::Player> list = game::PlayerUtils().Load();
    for (auto _ : state) {
        list[6].HightScore++;
        game::PlayerUtils().Save(list);
    }
}
BENCHMARK(BM_ProgressSave720)->Unit(benchmark::kMicrosecond);

void BM_ProgressLoad720(benchmark::State& state) {
    engine::LogCapture quiet;
    FileStore store;
    for (auto _ : state)
        benchmark::DoNotOptimize(game::PlayerUtils().Load());
}
BENCHMARK(BM_ProgressLoad720)->Unit(benchmark::kMicrosecond);

} // namespace
