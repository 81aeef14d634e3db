#include "backend/sdl/SdlApp.hpp"

#include "backend/sdl/FramePacer.hpp"
#include "backend/sdl/RendererChoice.hpp"
#include "backend/sdl/SdlAudioDevice.hpp"
#include "backend/sdl/SdlKeys.hpp"
#include "backend/sdl/SdlPointer.hpp"
#include "backend/sdl/SdlRenderDevice.hpp"
#include "backend/sdl/SdlWindowState.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/FrameRecorder.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/MainThread.hpp"
#include "engine/Memory.hpp"
#include "engine/StillScreen.hpp"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

namespace backend {

namespace {

constexpr float DEFAULT_DPI = 160.0f;
constexpr double FIRST_FRAME_SECONDS = 1.0 / 60.0;
// A stall (a debugger, a dragged window) must never jump the game clock.
constexpr double MAX_FRAME_SECONDS = 0.1;
// While in the background, how often to look at the quit request between events.
constexpr int PAUSED_WAIT_MS = 100;

void LogToSdl(std::string_view line, void*) {
    SDL_Log("%.*s", int(line.size()), line.data());
}

bool OpenUrlWithSdl(std::string_view url) {
    const std::string text(url);
    if (SDL_OpenURL(text.c_str()) == 0) return true;
    engine::Log(std::string("Open URL: the system could not open it (") + SDL_GetError() + ")");
    return false;
}

bool WriteClipboardWithSdl(std::string_view text) {
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) == 0) return true;
    engine::Log(std::string("Clipboard: the system refused the text (") + SDL_GetError() + ")");
    return false;
}

struct Loop {
    Loop(engine::Engine& e, SDL_Window* w, SDL_Renderer* r) : engine(e), window(w), renderer(r) {}

    engine::Engine& engine;
    SDL_Window* window;
    SDL_Renderer* renderer;
    int outputWidth = 0;
    int outputHeight = 0;
    bool running = true;
    bool paused = false;
    // Set when the clock must restart, so time spent away is not played back as one frame.
    bool restartClock = true;
    SdlPointer pointer;
    // The last placement as a plain window, kept while fullscreen for the next start.
    WindowGeometry windowed;
    // When the drawable size last changed; 0 once the settled size has been announced.
    Uint64 resizedAtMs = 0;
};

// A resize is over once the size has held this long (a drag sends a stream of sizes).
constexpr Uint64 SIZE_SETTLE_MS = 300;

void AnnounceSettledSize(Loop& loop, const WindowOptions& options) {
    if (loop.resizedAtMs == 0 || SDL_GetTicks64() - loop.resizedAtMs < SIZE_SETTLE_MS) return;
    loop.resizedAtMs = 0;
    if (options.onSizeSettled) options.onSizeSettled(loop.outputWidth, loop.outputHeight);
}

// The placement the window would come back to: its size and place while it is a plain window.
void TrackPlacement(Loop& loop) {
    const Uint32 flags = SDL_GetWindowFlags(loop.window);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0)
        return;
    SDL_GetWindowPosition(loop.window, &loop.windowed.x, &loop.windowed.y);
    SDL_GetWindowSize(loop.window, &loop.windowed.w, &loop.windowed.h);
}

// Another window in front is not the background: the game keeps drawing, and only the
// components that care (a level being played pauses) hear of it.
void HandleFocusEvent(Loop& loop, const SDL_WindowEvent& window) {
    if (window.event == SDL_WINDOWEVENT_FOCUS_LOST) loop.engine.FeedApplicationFocus(false);
    if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED) loop.engine.FeedApplicationFocus(true);
}

void UpdateScreen(Loop& loop) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(loop.renderer, &width, &height) != 0 || width <= 0 ||
        height <= 0) {
        SDL_GetWindowSize(loop.window, &width, &height);
    }
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(loop.window);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0) {
        dpi = DEFAULT_DPI;
    }
    if (width != loop.outputWidth || height != loop.outputHeight)
        loop.resizedAtMs = std::max<Uint64>(SDL_GetTicks64(), 1);
    loop.outputWidth = width;
    loop.outputHeight = height;
    loop.engine.SetScreen(width, height, dpi);
}

void SetPaused(Loop& loop, bool paused) {
    // Restoring a maximised window also reports "restored"; only real changes reach the game.
    if (loop.paused == paused) return;
    loop.paused = paused;
    // Going to the background also takes the focus away, whatever the platform reports first.
    if (paused) loop.engine.FeedApplicationFocus(false);
    loop.engine.FeedApplicationPause(paused);
    if (!paused) loop.restartClock = true;
}

void HandleWindowEvent(Loop& loop, const SDL_WindowEvent& window) {
    switch (window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        SetPaused(loop, true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        SetPaused(loop, false);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        UpdateScreen(loop);
        // A size left over from a fullscreen switch already undone is no placement.
        if (int w = 0, h = 0;
            SDL_GetWindowSize(loop.window, &w, &h), w == window.data1 && h == window.data2)
            TrackPlacement(loop);
        break;
    case SDL_WINDOWEVENT_MOVED:
        TrackPlacement(loop);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        HandleFocusEvent(loop, window);
        break;
    default:
        break;
    }
}

void HandleEvent(Loop& loop, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        loop.running = false;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(loop, true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(loop, false);
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(loop, event.window);
        break;
    case SDL_KEYDOWN:
        if (IsFullscreenToggle(event.key)) {
            if (!IsFullscreen(loop.window)) TrackPlacement(loop);
            ToggleFullscreen(loop.window);
            break;
        }
        if (auto key = GameKeyOf(event.key)) engine::Input::FeedKey(*key);
        break;
    default:
        loop.pointer.Feed(event, loop.window, loop.outputWidth, loop.outputHeight);
        break;
    }
}

// ---- Frame pacing

double DisplayHz(SDL_Window* window) {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window, &mode) != 0 || mode.refresh_rate <= 0) return 0;
    return double(mode.refresh_rate);
}

double SecondsNow() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// Events after which the window's pixels may be gone or the wrong size: draw the next frame
// even if the game's picture did not change.
bool LosesWindowPixels(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
        return true;
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        return true;
    default:
        return false;
    }
}

// The game reads keys and never typed text, so the keyboard needs no compose table. Unless the
// player names one, SDL's video starts with an empty one: Xlib (and xkbcommon on Wayland) would
// otherwise parse the locale's, 5,700 lines a character at a time, which is a third of SDL's
// start. The setting is taken back as soon as SDL has started, so nothing the game opens later
// (a browser for an address) inherits it.
constexpr const char* COMPOSE_FILE = "XCOMPOSEFILE";
constinit bool g_composeTableEmptied = false;

void TakeBackComposeTable() {
#ifdef __unix__
    // unsetenv moves the later entries down in place and frees nothing, so a thread reading the
    // environment meanwhile still reads whole entries.
    if (g_composeTableEmptied) unsetenv(COMPOSE_FILE);
#endif
    g_composeTableEmptied = false;
}

// A post to the main thread from anywhere ends the wait for events.
Uint32 g_wakeEvent = 0;

void WakeTheLoop() {
    SDL_Event event{};
    event.type = g_wakeEvent;
    SDL_PushEvent(&event);
}

// Sleeps until the deadline, to a fraction of a millisecond. A still screen sleeps on the event
// queue, so a tap is handled at once; an animating one sleeps without waking, so its frames
// stay evenly spaced. Returns whether an event ended the wait early.
bool WaitUntil(double deadline, bool wakeOnEvent) {
    double remaining = deadline - SecondsNow();
    if (remaining <= 0) return false;
    // The event wait counts whole milliseconds; the fraction left after it is slept below.
    if (const int ms = int(remaining * 1000.0); wakeOnEvent && ms > 0) {
        if (SDL_WaitEventTimeout(nullptr, ms) != 0) return true;
        remaining = deadline - SecondsNow();
        if (remaining <= 0) return false;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
    return false;
}

} // namespace

void PrepareVideoEnvironment() {
    // Desktops match a window to its menu entry and icon by the window's class (X11) or app id
    // (Wayland): the package identifier, which names the menu entry's file. SDL 2.26 reads them
    // from the environment only, once a window opens; a class the player set there stays.
    const std::string appId(engine::Application::Identity().identifier);
    if (!appId.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
    }
#ifdef __unix__
    if (!g_composeTableEmptied && SDL_getenv(COMPOSE_FILE) == nullptr)
        g_composeTableEmptied = setenv(COMPOSE_FILE, "/dev/null", 0) == 0;
#endif
}

int RunWindowed(engine::Engine& engine, const WindowOptions& options,
                const std::function<void()>& onReady,
                const std::function<void(double time)>& beforeFrame,
                const std::function<void(double time)>& afterFrame) {
    const engine::LogSink previousSink = engine::GetLogSink();
    void* const previousSinkUser = engine::GetLogSinkUser();
    engine::SetLogSink(&LogToSdl, nullptr);

    // On Android the back key would otherwise close the activity instead of reaching the game.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    PrepareVideoEnvironment();

    // Audio starts with its device, so a machine without sound still gets a window.
    const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    TakeBackComposeTable();
    if (!started) {
        engine::Log(std::string("SDL: could not start (") + SDL_GetError() + ")");
        engine::SetLogSink(previousSink, previousSinkUser);
        return 1;
    }
    if (options.onVideoStarted) options.onVideoStarted();
    const std::string title(engine::Application::Identity().productName);
    WindowGeometry place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED),
                         std::max(1, options.width), std::max(1, options.height), false};
    // A stored placement that cannot be read is replaced once the window is open, so it is
    // reported at one start only.
    bool placementRefused = false;
    if (options.rememberPlacement)
        if (auto stored = LoadWindowGeometry(placementRefused))
            if (auto placed = PlaceOnDisplays(*stored, ConnectedDisplays())) place = *placed;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window != nullptr && place.fullscreen) ToggleFullscreen(window);
    SDL_Renderer* renderer = nullptr;
    if (window == nullptr) {
        engine::Log(std::string("SDL: could not open the window (") + SDL_GetError() + ")");
    } else {
        renderer = CreateRenderer(window);
    }
    if (renderer == nullptr) {
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
        engine::SetLogSink(previousSink, previousSinkUser);
        return 1;
    }
    engine::Application::SetUrlOpener(&OpenUrlWithSdl);
    engine::Application::SetClipboardWriter(&WriteClipboardWithSdl);

    {
        auto renderDevice = std::make_unique<SdlRenderDevice>(renderer, options.fontDir);
        // Finding the sound device (a sound server, the sound card's configuration) takes
        // longer than drawing the first frame: it opens meanwhile on a thread of its own.
        auto audioDevice = std::make_unique<SdlAudioDevice>(SdlAudioDevice::Opening::InBackground);
        // Frames that change nothing on screen are neither drawn nor presented.
        engine::FrameRecorder recorder(renderDevice.get());
        engine.SetRenderDevice(&recorder);
        FramePacer pacer(DisplayHz(window), options.maxFps ? double(options.maxFps()) : 0.0);
        g_wakeEvent = SDL_RegisterEvents(1);
        if (g_wakeEvent != Uint32(-1)) engine::MainThread::SetWakeUp(&WakeTheLoop);
        engine.SetAudioDevice(audioDevice.get());

        Loop loop{engine, window, renderer};
        loop.windowed = place;
        TrackPlacement(loop);
        if (placementRefused) SaveWindowGeometry(loop.windowed);
        UpdateScreen(loop);
        if (onReady) onReady();

        const double frequency = double(SDL_GetPerformanceFrequency());
        Uint64 lastCounter = 0;
        // How long a screen that stands still may wait before its next frame.
        engine::StillScreen still;
        double elapsed = 0;
        bool firstFrame = true;
        // Each frame starts early by the pacer's lead and holds its present for its deadline,
        // so the presents keep the schedule whatever the frames' own work.
        renderDevice->HoldPresents(true);
        double presentAt = 0;
        // When the frame was due to start, or its wait began if that was later.
        double dueStart = 0;
        // Whether the wait before the frame ran its course (no event cut it short, no pause):
        // a frame started early by an event is shown at once.
        bool onSchedule = false;
        while (loop.running && !engine::Application::QuitRequested()) {
            SDL_Event event;
            // The first frame goes up before the window's opening events are read: none of them
            // changes what it shows, and reading them costs a millisecond at start.
            while (!firstFrame && SDL_PollEvent(&event) != 0) {
                if (LosesWindowPixels(event)) recorder.Invalidate();
                HandleEvent(loop, event);
            }
            firstFrame = false;
            if (!loop.running || engine::Application::QuitRequested()) break;
            AnnounceSettledSize(loop, options);

            // In the background the game is frozen, as a phone would freeze it.
            if (loop.paused) {
                SDL_WaitEventTimeout(nullptr, PAUSED_WAIT_MS);
                pacer.Restart();
                onSchedule = false;
                continue;
            }

            const Uint64 now = SDL_GetPerformanceCounter();
            double dt = FIRST_FRAME_SECONDS;
            if (!loop.restartClock) {
                dt = std::clamp(double(now - lastCounter) / frequency, 0.0,
                                still.LongestStep(MAX_FRAME_SECONDS));
            }
            loop.restartClock = false;
            lastCounter = now;

            const double frameStart = SecondsNow();
            if (beforeFrame) beforeFrame(elapsed);
            engine.Frame(float(dt));
            elapsed += dt;
            if (afterFrame) afterFrame(elapsed);

            const bool drawn = recorder.LastFrameDrawn();
            if (renderDevice->HasHeldFrame()) {
                if (onSchedule) {
                    pacer.FrameReady(SecondsNow() - dueStart);
                    WaitUntil(presentAt, false);
                }
                renderDevice->PresentHeldFrame();
            }
            if (drawn && recorder.FramesDrawn() == 1) engine::ReturnFreedMemory();
            double wait = still.FrameEnded(engine, drawn, loop.resizedAtMs != 0);
            // A screen left alone needs no scaled pictures kept for the frames to come.
            if (still.StillFrames() == engine::StillScreen::STILL_FRAMES_BEFORE_SLOWING) {
                renderDevice->Stretches().DropAll();
                renderDevice->DropScaledCopies();
            }
            const double due =
                pacer.FrameEnded(SecondsNow(), drawn ? renderDevice->LastPresentSeconds() : -1.0);
            double next = due - pacer.Lead();
            // The wait counts from this frame's start.
            if (wait > 0) wait -= SecondsNow() - frameStart;
            if (wait > 0) {
                if (options.wantsFrameAt)
                    wait = std::clamp(options.wantsFrameAt() - elapsed, 0.0, wait);
                next = std::max(next, SecondsNow() + wait);
            }
            presentAt = std::max(due, next);
            dueStart = std::max(next, SecondsNow());
            onSchedule = !WaitUntil(next, !drawn);
        }

        engine::MainThread::SetWakeUp(nullptr);
        engine.SetRenderDevice(nullptr);
        engine.SetAudioDevice(nullptr);
        if (options.rememberPlacement) {
            loop.windowed.fullscreen = IsFullscreen(window);
            SaveWindowGeometry(loop.windowed);
        }
    }

    engine::Application::SetUrlOpener(nullptr);
    engine::Application::SetClipboardWriter(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    engine::SetLogSink(previousSink, previousSinkUser);
    return 0;
}

bool KeepsPictures() {
    return true;
}

std::string DefaultPrefsPath() {
    const engine::AppIdentity& identity = engine::Application::Identity();
    assert(!identity.organisation.empty() &&
           "DefaultPrefsPath: the game has not given its identity; call "
           "engine::Application::SetIdentity at start");
    const std::string organisation(identity.organisation);
    const std::string application(identity.application);
    char* folder = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (folder == nullptr) {
        engine::Log(std::string("Prefs: no per-user preference folder (") + SDL_GetError() + ")");
        return {};
    }
    std::string path = std::string(folder) + "prefs.sqlite";
    SDL_free(folder);
    return path;
}

std::string ExecutableDir() {
    char* folder = SDL_GetBasePath();
    if (folder == nullptr) {
        engine::Log(std::string("SDL: cannot tell where the executable is (") + SDL_GetError() +
                    ")");
        return {};
    }
    std::string path(folder);
    SDL_free(folder);
    return path;
}

} // namespace backend
