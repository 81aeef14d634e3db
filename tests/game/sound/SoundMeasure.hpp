#pragma once
// Measurements the sound tests share: level, peak, onset and a rough brightness of samples.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace test::audio {

inline double Db(double linear) {
    return 20.0 * std::log10(std::max(linear, 1e-12));
}

inline double Rms(std::span<const float> s) {
    double sum = 0;
    for (float x : s)
        sum += double(x) * double(x);
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

inline double Peak(std::span<const float> s) {
    double top = 0;
    for (float x : s)
        top = std::max(top, double(std::fabs(x)));
    return top;
}

// Index of the first sample louder than -40 dBFS, or size() when none is.
inline size_t Onset(std::span<const float> s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > 0.01f) return i;
    return s.size();
}

// Sign changes per second, halved: a rough "where the energy sits" in Hz.
inline double Brightness(std::span<const float> s, int sampleRate) {
    size_t crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    return s.empty() ? 0.0 : double(crossings) * sampleRate / double(s.size()) / 2.0;
}

inline std::vector<float> ToFloat(std::span<const int16_t> pcm) {
    std::vector<float> out(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        out[i] = float(pcm[i]) / 32768.0f;
    return out;
}

} // namespace test::audio
