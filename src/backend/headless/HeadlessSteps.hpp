#pragma once
// The frame steps of a headless run: fixed (1/N s) or jittered (4..40 ms at random, from a
// source of its own so the game's random draws are the same whatever the steps).

#include <cstdint>
#include <random>

namespace backend {

class HeadlessSteps {
public:
    static constexpr double JITTER_MIN_SECONDS = 0.004;
    static constexpr double JITTER_MAX_SECONDS = 0.040;

    explicit HeadlessSteps(double step = 1.0 / 60.0, bool jitter = false, uint64_t seed = 1);

    // Seconds of the next frame.
    double Next();

private:
    double step_;
    bool jitter_;
    std::mt19937_64 random_;
};

} // namespace backend
