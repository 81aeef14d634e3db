// The window's manners on SDL's offscreen driver: a resize reaches the engine's screen size at
// once, focus changes reach the components, F11 and Alt+Enter switch fullscreen, and the
// placement comes back on the next start.

#include "backend/sdl/SdlWindowState.hpp"
#include "backend/sdl/SdlApp.hpp"
#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Time.hpp"
#include "support/Harness.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using backend::WindowGeometry;

// Parse takes five comma-separated numbers, x, y, w, h and a fullscreen flag, and gives an empty
// optional for anything else. The rows pin the edges: x may be negative, as in -1200, but a
// missing fifth number, a flag of 2, a width of 100 or a trailing "x" rejects the whole string.
// Nothing is half read.
TEST(SdlWindowState, StoredPlacementIsReadOnlyWhenWhole) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"10,20,480,800,0", true},
                 {"-1200,40,640,960,1", true},
                 {"10,20,480,800", false},
                 {"10,20,480,800,2", false},
                 {"10,20,100,800,0", false},
                 {"10,20,480,800,0x", false},
                 {"", false},
                 {"a,b,c,d,e", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto g = WindowGeometry::Parse(c.text);
        EXPECT_EQ(g.has_value(), c.ok);
        if (g) {
            EXPECT_EQ(g->ToString(), c.text) << "written back as read";
        }
    }
}

// Writes each focus callback into a vector owned by the test. The pointer is static because the
// scene builder creates the component, so the test holds no reference to it. While the pointer is
// null, callbacks are dropped.
class FocusProbe : public engine::Component {
public:
    static inline constinit std::vector<bool>* focus = nullptr;
    void OnApplicationFocus(bool hasFocus) override {
        if (focus) focus->push_back(hasFocus);
    }
};

// Queues a window event without changing the window itself, so the effect shows when the loop next
// polls. The window id says which window the event belongs to.
void PushWindow(SDL_Window* w, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w);
    e.window.event = event;
    SDL_PushEvent(&e);
}

// Fills in the key symbol and modifiers and leaves the rest zero, scancode included. No key-up
// follows.
void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void PushQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// The one window the loop opened.
SDL_Window* TheWindow() {
    // SDL numbers windows from 1, and 0 means no window. Scanning ids finds the window of the
    // current run even if its id is not 1.
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// Runs one script step per frame, so a step checks what the step before it queued. Frames past the
// end of the script do nothing, so the last step has to push the quit event or the loop keeps
// running. "Probe" must already be registered on the harness.
int RunWindow(test::Harness& h, backend::WindowOptions options,
              const std::vector<std::function<void()>>& script) {
    size_t frame = 0;
    return backend::RunWindowed(
        h.engine(), options, [&] { h.engine().LoadSceneNow("Probe"); }, {},
        [&](double) {
            if (frame < script.size()) script[frame]();
            ++frame;
        });
}

TEST(SdlWindowState, ResizeFocusFullscreenAndPlacementAcrossRuns) {
    // Set before the first window opens, because SDL reads the drivers when it starts. The audio
    // driver is passed with overwrite 0, so a value already in the environment stays.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::TempDir dir;
    // The placement travels between runs through this store, so it stays open across all of them.
    // The file lives in the temporary folder.
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir.File("prefs.sqlite")));

    test::Harness h;
    std::vector<bool> focus;
    FocusProbe::focus = &focus;
    h.Register("Probe", [] { engine::GameObject::Create("Probe")->AddComponent<FocusProbe>(); });

    backend::WindowOptions options;
    options.width = 240;
    options.height = 400;
    options.rememberPlacement = true;
    int result = RunWindow(h, options,
                           {
                               [&] {
                                   EXPECT_EQ(engine::Screen::width, 240);
                                   SDL_SetWindowSize(TheWindow(), 360, 500);
                                   PushWindow(TheWindow(), SDL_WINDOWEVENT_FOCUS_LOST);
                                   PushWindow(TheWindow(), SDL_WINDOWEVENT_FOCUS_GAINED);
                                   // Minimised: the focus goes too, whatever else is said.
                                   PushWindow(TheWindow(), SDL_WINDOWEVENT_MINIMIZED);
                                   PushWindow(TheWindow(), SDL_WINDOWEVENT_RESTORED);
                               },
                               [&] {
                                   EXPECT_EQ(engine::Screen::width, 360) << "refits at once";
                                   EXPECT_EQ(engine::Screen::height, 500);
                                   // Lost gives false, gained gives true and minimised gives
                                   // false. Restored adds no fourth entry, so coming back from
                                   // minimised does not by itself count as focus.
                                   EXPECT_EQ(focus, (std::vector<bool>{false, true, false}));
                                   PushKey(SDLK_F11);
                               },
                               [&] {
                                   EXPECT_TRUE(backend::IsFullscreen(TheWindow()));
                                   PushQuit();
                               },
                           });
    EXPECT_EQ(result, 0);
    // Read after the run has returned, when the placement has been stored. The run ended in
    // fullscreen, yet w and h must still be the 360 x 500 set in the first step.
    auto stored = WindowGeometry::Parse(engine::PlayerPrefs::GetString("WindowGeometry"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->w, 360) << "the windowed size, not the fullscreen one";
    EXPECT_EQ(stored->h, 500);
    EXPECT_TRUE(stored->fullscreen);

    // The next start comes back fullscreen; Alt+Enter leaves it.
    bool fullscreenAtStart = false;
    // The options still ask for 240 x 400 and say nothing of fullscreen, so a fullscreen start can
    // come only from the stored placement.
    result = RunWindow(h, options,
                       {[&] {
                            fullscreenAtStart = backend::IsFullscreen(TheWindow());
                            PushKey(SDLK_RETURN, KMOD_LALT);
                        },
                        [&] {
                            EXPECT_FALSE(backend::IsFullscreen(TheWindow()));
                            PushQuit();
                        }});
    EXPECT_TRUE(fullscreenAtStart);
    EXPECT_FALSE(
        WindowGeometry::Parse(engine::PlayerPrefs::GetString("WindowGeometry"))->fullscreen);

    // A remembered window opens at its size; a size asked for wins over it.
    engine::PlayerPrefs::SetString("WindowGeometry", "0,0,300,420,0");
    int width = 0;
    result = RunWindow(h, options, {[&] {
                           SDL_GetWindowSize(TheWindow(), &width, nullptr);
                           PushQuit();
                       }});
    EXPECT_EQ(width, 300);
    // The stored width of 300 is still there, but with remembering off the window opens at the 240
    // in the options.
    options.rememberPlacement = false;
    result = RunWindow(h, options, {[&] {
                           SDL_GetWindowSize(TheWindow(), &width, nullptr);
                           PushQuit();
                       }});
    EXPECT_EQ(width, 240);
    // The vector is local to this test, so the static pointer is cleared before it goes out of
    // scope.
    FocusProbe::focus = nullptr;
    engine::PlayerPrefs::Close();
}

} // namespace
