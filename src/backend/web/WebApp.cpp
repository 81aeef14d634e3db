// The page's frame loop, behind the same contract as the desktop window loop (SdlApp.hpp):
// SDL's emscripten video gives the canvas (WebGL through SDL_Renderer, or SDL's software
// renderer where WebGL draws on the CPU), Web Audio, pointer, touch and keys; the browser's
// animation frames drive the game instead of a loop that sleeps.

#include "backend/sdl/RendererChoice.hpp"
#include "backend/sdl/SdlApp.hpp"
#include "backend/sdl/SdlAudioDevice.hpp"
#include "backend/sdl/SdlKeys.hpp"
#include "backend/sdl/SdlPointer.hpp"
#include "backend/sdl/SdlRenderDevice.hpp"
#include "backend/web/SoftwareCanvas.hpp"
#include "backend/web/WebPage.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/FrameRecorder.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/MainThread.hpp"
#include "engine/StillScreen.hpp"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace backend {

namespace {

constexpr float DEFAULT_DPI = 160.0f;
constexpr double FIRST_FRAME_SECONDS = 1.0 / 60.0;
// A stall (a tab in the background, a debugger) must never jump the game clock.
constexpr double MAX_FRAME_SECONDS = 0.1;
constexpr Uint64 SIZE_SETTLE_MS = 300;

void LogToConsole(std::string_view line, void*) {
    SDL_Log("%.*s", int(line.size()), line.data());
}

// Everything the loop keeps between animation frames; lives as long as the page.
struct Page {
    engine::Engine* engine = nullptr;
    WindowOptions options;
    std::function<void(double)> beforeFrame;
    std::function<void(double)> afterFrame;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderDevice> renderDevice; // on WebGL
    std::unique_ptr<web::SoftwareCanvas> canvas;   // or in software
    std::unique_ptr<engine::FrameRecorder> recorder;
    std::unique_ptr<SdlAudioDevice> audioDevice;
    int outputWidth = 0;
    int outputHeight = 0;
    bool paused = false;
    bool restartClock = true;
    bool woken = false;
    SdlPointer pointer;
    Uint64 resizedAtMs = 0;
    double lastSeconds = 0;
    double elapsed = 0;
    double nextDue = 0;
    // As on the desktop: how long a still screen may wait before its next frame.
    engine::StillScreen still;
    bool firstFrameShown = false;
};

constinit Page* g_page = nullptr;

double SecondsNow() {
    return emscripten_get_now() / 1000.0;
}

void UpdateScreen(Page& page) {
    int width = 0;
    int height = 0;
    if (page.canvas) {
        SDL_GetWindowSizeInPixels(page.window, &width, &height);
        page.canvas->Resize(width, height);
    }
    if (SDL_GetRendererOutputSize(page.renderer, &width, &height) != 0 || width <= 0 ||
        height <= 0) {
        SDL_GetWindowSize(page.window, &width, &height);
    }
    float dpi = DEFAULT_DPI * float(emscripten_get_device_pixel_ratio());
    if (width != page.outputWidth || height != page.outputHeight) {
        page.resizedAtMs = std::max<Uint64>(SDL_GetTicks64(), 1);
        if (page.recorder) page.recorder->Invalidate();
    }
    page.outputWidth = width;
    page.outputHeight = height;
    page.engine->SetScreen(width, height, dpi);
}

void AnnounceSettledSize(Page& page) {
    if (page.resizedAtMs == 0 || SDL_GetTicks64() - page.resizedAtMs < SIZE_SETTLE_MS) return;
    page.resizedAtMs = 0;
    if (page.options.onSizeSettled) page.options.onSizeSettled(page.outputWidth, page.outputHeight);
}

// A hidden tab is the background: the level pauses and the sound holds where it is, as when
// a phone puts the game away. The browser stops animation frames meanwhile, so this is called
// from the page's own visibility event, not from the frame loop.
void SetPaused(Page& page, bool paused) {
    if (page.paused == paused) return;
    page.paused = paused;
    if (paused) page.engine->FeedApplicationFocus(false);
    page.engine->FeedApplicationPause(paused);
    if (page.audioDevice) page.audioDevice->SetPaused(paused);
    if (!paused) {
        page.engine->FeedApplicationFocus(true);
        page.restartClock = true;
        if (page.recorder) page.recorder->Invalidate();
    }
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (g_page) SetPaused(*g_page, event->hidden != 0);
    return EM_FALSE;
}

void HandleEvent(Page& page, const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESIZED) {
            UpdateScreen(page);
        }
        break;
    case SDL_KEYDOWN:
        if (auto key = GameKeyOf(event.key)) engine::Input::FeedKey(*key);
        break;
    default:
        page.pointer.Feed(event, page.window, page.outputWidth, page.outputHeight);
        break;
    }
}

// Whether the canvas is drawn by SDL's software renderer, and why, for the log.
bool DrawsInSoftware(std::string& why) {
    switch (web::RendererAsked()) {
    case web::AskedRenderer::Software:
        why = "?renderer=software asks for it";
        return true;
    case web::AskedRenderer::WebGl:
        why = "?renderer=webgl asks for it";
        return false;
    case web::AskedRenderer::Either:
        break;
    }
    const std::string gl = web::WebGlRenderer();
    if (gl.empty()) {
        why = "the browser has no WebGL";
        return true;
    }
    if (IsSoftwareGl(gl)) {
        why = "its WebGL, " + gl + ", draws on the CPU: this one redraws only what changes";
        return true;
    }
    why = "WebGL on " + gl;
    return false;
}

void WakeTheLoop() {
    if (g_page) g_page->woken = true;
}

// One animation frame of the browser. Frames that would change nothing are skipped the way the
// desktop sleeps through them: the canvas keeps what it shows until something is drawn.
void Step(void*) {
    Page& page = *g_page;
    SDL_Event event;
    bool events = false;
    while (SDL_PollEvent(&event) != 0) {
        events = true;
        HandleEvent(page, event);
    }
    AnnounceSettledSize(page);
    // A player cannot close a page from inside it: a quit goes back to where the game was.
    if (engine::Application::QuitRequested()) engine::Application::ResetQuit();
    if (page.paused) return;

    const double now = SecondsNow();
    const bool woken = page.woken || events;
    page.woken = false;
    if (!woken && now < page.nextDue) return;

    double dt = FIRST_FRAME_SECONDS;
    if (!page.restartClock)
        dt = std::clamp(now - page.lastSeconds, 0.0, page.still.LongestStep(MAX_FRAME_SECONDS));
    page.restartClock = false;
    page.lastSeconds = now;

    if (page.beforeFrame) page.beforeFrame(page.elapsed);
    page.engine->Frame(float(dt));
    page.elapsed += dt;
    if (page.afterFrame) page.afterFrame(page.elapsed);

    const bool drawn = page.recorder->LastFrameDrawn();
    double wait = page.still.FrameEnded(*page.engine, drawn, page.resizedAtMs != 0);
    if (drawn && !page.firstFrameShown) {
        page.firstFrameShown = true;
        web::AnnounceFirstFrame();
    }
    page.nextDue = 0;
    if (wait > 0 && page.options.wantsFrameAt)
        wait = std::clamp(page.options.wantsFrameAt() - page.elapsed, 0.0, wait);
    // A little early: an animation frame a few milliseconds before the due time is the one.
    if (wait > 0) page.nextDue = now + wait - 0.004;
}

} // namespace

int RunWindowed(engine::Engine& engine, const WindowOptions& options,
                const std::function<void()>& onReady,
                const std::function<void(double time)>& beforeFrame,
                const std::function<void(double time)>& afterFrame) {
    engine::SetLogSink(&LogToConsole, nullptr);
    // Touches reach the game as fingers only, not also as a second, synthetic mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log(std::string("SDL: could not start (") + SDL_GetError() + ")");
        return 1;
    }
    if (options.onVideoStarted) options.onVideoStarted();
    std::string why;
    const bool software = DrawsInSoftware(why);
    if (software) web::SoftwareCanvas::LimitDensity();
    const std::string title(engine::Application::Identity().productName);
    // The page's style sizes the canvas to the viewport; SDL follows it at the screen's density
    // (lowered for the software canvas: LimitDensity).
    SDL_Window* window = SDL_CreateWindow(title.c_str(), 0, 0, std::max(1, options.width),
                                          std::max(1, options.height),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    std::unique_ptr<web::SoftwareCanvas> canvas;
    SDL_Renderer* renderer = nullptr;
    if (window != nullptr && software) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSizeInPixels(window, &width, &height);
        canvas = web::SoftwareCanvas::Create(width, height, options.fontDir);
        renderer = canvas ? canvas->Renderer() : nullptr;
    } else if (window != nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (renderer == nullptr) {
        engine::Log(std::string("Renderer: could not start (") + SDL_GetError() + ")");
        return 1;
    }
    LogChoice(renderer, why);
    web::AnnounceRenderer(canvas ? "software" : "webgl");
    engine::Application::SetUrlOpener(&web::OpenUrl);
    engine::Application::SetClipboardWriter(&web::CopyToClipboard);
    engine::Application::SetShareSheet(&web::ShareSheet);

    // Kept for the page's life: the browser calls Step until the tab closes.
    auto* page = new Page();
    g_page = page;
    page->engine = &engine;
    page->options = options;
    page->beforeFrame = beforeFrame;
    page->afterFrame = afterFrame;
    page->window = window;
    page->renderer = renderer;
    engine::RenderDevice* target = canvas.get();
    if (canvas) {
        page->canvas = std::move(canvas);
    } else {
        page->renderDevice = std::make_unique<SdlRenderDevice>(renderer, options.fontDir);
        target = page->renderDevice.get();
    }
    page->recorder = std::make_unique<engine::FrameRecorder>(target);
    // Web Audio starts suspended until the player's first tap (the page resumes it then).
    page->audioDevice = std::make_unique<SdlAudioDevice>(SdlAudioDevice::Opening::Now);
    engine.SetRenderDevice(page->recorder.get());
    engine.SetAudioDevice(page->audioDevice.get());
    engine::MainThread::SetWakeUp(&WakeTheLoop);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibilityChange);
    UpdateScreen(*page);
    if (onReady) onReady();
    // Never returns: the stack below stays as it is, and with it the caller's objects.
    emscripten_set_main_loop_arg(&Step, page, 0, 1);
    return 0;
}

} // namespace backend

// Frames that changed the screen and were drawn, since the page opened: a still screen draws
// none (the benchmark reads it).
extern "C" EMSCRIPTEN_KEEPALIVE int glimmerfizz_frames_drawn() {
    using backend::g_page;
    return g_page && g_page->recorder ? int(g_page->recorder->FramesDrawn()) : 0;
}

namespace backend {

std::string DefaultPrefsPath() {
    return web::StorePath();
}

std::string ExecutableDir() {
    return "/";
}

// The page's SDL reads no window class or compose table from an environment.
void PrepareVideoEnvironment() {}

bool KeepsPictures() {
    return false;
}

} // namespace backend
