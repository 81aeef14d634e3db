#include "backend/headless/HeadlessApp.hpp"

#include "backend/headless/HeadlessSteps.hpp"
#include "backend/headless/OffscreenTarget.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"

#include <SDL.h>

#include <cassert>
#include <cstdio>
#include <memory>
#include <string>

namespace backend {

namespace {

// Steps are summed as doubles; a moment reached "exactly" may sit a rounding error short.
constexpr double TIME_EPSILON = 1e-9;

void UseOffscreenSdl() {
    // Only a preference for anything that starts SDL video later: the offscreen driver and
    // no GL, which would cost startup time and memory for nothing.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

} // namespace

int RunHeadless(engine::Engine& engine, const HeadlessOptions& options,
                const std::function<void()>& onReady,
                const std::function<void(double time)>& beforeFrame,
                const std::function<void(double time)>& afterFrame) {
    assert(options.step > 0 && "HeadlessOptions::step must be positive seconds per frame");
    engine.SetRenderDevice(nullptr);
    engine.SetAudioDevice(nullptr);
    engine.SetScreen(options.width, options.height);

    const bool wantScreenshot = !options.screenshotPath.empty();
    std::unique_ptr<OffscreenTarget> target;
    if (wantScreenshot) {
        UseOffscreenSdl();
        target = std::make_unique<OffscreenTarget>(options.width, options.height, options.fontDir);
    }
    const bool openEnded = options.frames < 0 && options.untilTime < 0;

    if (onReady) onReady();

    HeadlessSteps steps(options.step, options.jitter, options.jitterSeed);
    int result = 0;
    bool screenshotTaken = false;
    double elapsed = 0;
    for (long frame = 0;; ++frame) {
        if (options.frames >= 0 && frame >= options.frames) break;
        if (options.untilTime >= 0 && elapsed >= options.untilTime - TIME_EPSILON) break;
        if (engine::Application::QuitRequested()) break;

        if (beforeFrame) beforeFrame(elapsed);
        const double step = steps.Next();
        const double after = elapsed + step;
        const bool shootNow =
            wantScreenshot && !screenshotTaken && after >= options.screenshotAt - TIME_EPSILON;
        // The renderer is lent for this one frame only: the other frames cost no drawing.
        if (shootNow) engine.SetRenderDevice(&target->Device());
        engine.Frame(float(step));
        elapsed = after;
        if (shootNow) {
            engine.SetRenderDevice(nullptr);
            screenshotTaken = true;
            if (!target->SavePng(options.screenshotPath)) result = 1;
        }
        if (afterFrame) afterFrame(elapsed);
        if (screenshotTaken && openEnded) break;
    }

    if (wantScreenshot && !screenshotTaken) {
        engine::Log("Screenshot: the run ended at " + Seconds(elapsed) + " s, before " +
                    Seconds(options.screenshotAt) + " s; nothing written");
        result = 1;
    }
    return result;
}

} // namespace backend
