#include "game/product/Product.hpp"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    // As a run of the game starts: the engine learns what the game is.
    game::Product::Install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
