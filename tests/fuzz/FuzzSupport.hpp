#pragma once
// What every fuzz target shares: a quiet log (a line per input would drown the fuzzer's own
// output) that still formats every line it is given.

#include "engine/Log.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

inline void QuietLog(std::string_view line, void*) {
    // Touch the text so that a line built from freed or uninitialised memory is still caught.
    volatile size_t sum = 0;
    for (char c : line)
        sum = sum + static_cast<unsigned char>(c);
}

inline void Quiet() {
    engine::SetLogSink(&QuietLog, nullptr);
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz
