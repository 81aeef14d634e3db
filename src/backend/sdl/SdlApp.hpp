#pragma once
// The desktop and phone frame loop: an SDL window, its renderer and the mixer, driving the
// engine with the real frame time and the player's pointer, back key and app pauses.

#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace backend {

struct WindowOptions {
    int width = 480;
    int height = 800;
    // "" = $GLIMMERFIZZ_FONT_DIR, else the system's DejaVu folder.
    std::string fontDir;
    // Open where the player left the window last time, at that size (and fullscreen if it
    // was), and remember the placement at the end; off when a size was asked for.
    bool rememberPlacement = false;
    // Called with the drawable size in pixels once the window has kept one size for a moment
    // (also once after it opens): the time to draw pictures again for that size.
    std::function<void(int width, int height)> onSizeSettled;
    // Frames per second at most; 0 = the display's refresh rate (60 when unknown). Asked once,
    // when the window is open (a cap kept in the preference store may still be opening before).
    std::function<int()> maxFps;
    // The elapsed time (as passed to beforeFrame) by which the game wants a frame though
    // nothing else happens (its next scripted input, work finishing in the background), or
    // infinity: a still screen sleeps no longer than that.
    std::function<double()> wantsFrameAt;
    // Called once SDL's video has started, before the window opens: work that need not slow
    // SDL's own start starts here. (From a process's second thread on, the C library locks
    // every stdio read; SDL starts with no compose table to read a character at a time, so
    // threads started earlier no longer slow it, but they do share the cores with it.)
    std::function<void()> onVideoStarted;
};

// Sets what SDL reads from the environment as its video starts: the window's class, and an
// empty compose table for the keyboard (taken back once SDL has started). setenv is not safe
// while another thread may read the environment: call this before the first thread starts.
// RunWindowed calls it too, for a caller that starts none before it.
void PrepareVideoEnvironment();

// Opens the window and runs frames until the window closes or the app asks to quit.
// onReady runs once the engine has its devices and screen size (load the first scene there);
// beforeFrame / afterFrame get the elapsed time before / after each frame in seconds.
// Returns 0 on a normal exit, 1 when SDL, the window or the renderer could not start (logged).
int RunWindowed(engine::Engine& engine, const WindowOptions& options,
                const std::function<void()>& onReady,
                const std::function<void(double time)>& beforeFrame = {},
                const std::function<void(double time)>& afterFrame = {});

// The per-user preference file; "" (and one log line) when SDL finds no preference folder.
std::string DefaultPrefsPath();

// The folder holding the running executable, with a trailing separator; "" (logged) if unknown.
std::string ExecutableDir();

// Whether the pictures the game draws are kept between runs (engine/PictureCache). Not in the
// browser: its page's own storage (a few megabytes, shared with the preference store, and read
// whole before the game starts) is smaller than the pictures of one screen size, which are
// drawn a few milliseconds a frame there instead.
bool KeepsPictures();

} // namespace backend
