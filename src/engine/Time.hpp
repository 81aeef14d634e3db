#pragma once
// Frame time, as the game reads it. Written only by the engine's frame loop, except timeScale.

#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled seconds of the current frame (0 while timeScale is 0).
    static inline constinit float deltaTime = 0;
    static inline constinit float unscaledDeltaTime = 0;
    // Scaled frame time smoothed over recent frames.
    static inline constinit float smoothDeltaTime = 0;
    // 1 = normal speed, 0 = frozen: scaled waits, clips, tweens and delayed calls stop.
    static inline constinit float timeScale = 1;
    // Scaled seconds since the engine started, at the start of this frame.
    static inline constinit float time = 0;
    static inline constinit float unscaledTime = 0;
    static inline constinit int64_t frameCount = 0;

    // Full-precision scaled time, which timed waits are measured against.
    static inline constinit double timeAsDouble = 0;
    static inline constinit double unscaledTimeAsDouble = 0;

    static void Reset() {
        deltaTime = unscaledDeltaTime = smoothDeltaTime = 0;
        timeScale = 1;
        time = unscaledTime = 0;
        timeAsDouble = unscaledTimeAsDouble = 0;
        frameCount = 0;
    }
};

// Screen size in pixels and density, set by the backend.
class Screen {
public:
    static inline constinit int width = 480;
    static inline constinit int height = 800;
    static inline constinit float dpi = 160;
};

} // namespace engine
