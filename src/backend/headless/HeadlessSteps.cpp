#include "backend/headless/HeadlessSteps.hpp"

#include <cassert>

namespace backend {

HeadlessSteps::HeadlessSteps(double step, bool jitter, uint64_t seed)
    : step_(step), jitter_(jitter), random_(seed) {
    assert(step > 0 && "HeadlessSteps needs a positive step in seconds");
}

double HeadlessSteps::Next() {
    if (!jitter_) return step_;
    // Whole microseconds from raw draws: the same sequence with any standard library.
    constexpr uint64_t MIN_US = uint64_t(JITTER_MIN_SECONDS * 1e6);
    constexpr uint64_t SPAN_US = uint64_t(JITTER_MAX_SECONDS * 1e6) - MIN_US + 1;
    return double(MIN_US + random_() % SPAN_US) * 1e-6;
}

} // namespace backend
