#pragma once
// The frame loop without a window: a fixed time step, input injected by the caller, no sound,
// and optionally one frame rendered offscreen to a PNG file.

#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace backend {

struct HeadlessOptions {
    int width = 480;
    int height = 800;
    // Game seconds per frame; with jitter, each frame takes 4..40 ms at random instead.
    double step = 1.0 / 60.0;
    bool jitter = false;
    uint64_t jitterSeed = 1;
    // Frames to run; -1 = until untilTime, the screenshot or a quit request.
    long frames = -1;
    // Stop once this much game time has passed; -1 = no limit.
    double untilTime = -1;
    // When set, the first frame ending at or after screenshotAt seconds is rendered here.
    std::string screenshotPath;
    double screenshotAt = 0;
    // "" = $GLIMMERFIZZ_FONT_DIR, else the system's DejaVu folder.
    std::string fontDir;
};

// Runs frames of options.step (or jittered steps) until a limit is reached or the app asks to quit.
// Without frames or untilTime, a run with a screenshot stops after the screenshot frame. onReady
// runs once the engine has its screen size (load the first scene there); beforeFrame gets the
// elapsed time before each frame (inject input there), afterFrame the time after it. Returns 0, or
// 1 when the screenshot could not be written (logged).
int RunHeadless(engine::Engine& engine, const HeadlessOptions& options,
                const std::function<void()>& onReady,
                const std::function<void(double time)>& beforeFrame = {},
                const std::function<void(double time)>& afterFrame = {});

} // namespace backend
