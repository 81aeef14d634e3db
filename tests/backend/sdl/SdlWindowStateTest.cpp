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

#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using backend::WindowGeometry;

// Runs tables of cases through the placement text and its fitting to displays, then drives the
// real window loop on SDL's offscreen driver. RunWindow carries the loop tests: it takes a list of
// steps and runs one a frame, so what one step queues or changes is checked by a later one. Runs
// share state through the PlayerPrefs entry WindowGeometry, which decides how the next window
// opens. PlayerPrefs must therefore be open before the first run and stay open until the last has
// ended.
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
                 {"a,b,c,d,e", false},
                 // Every number must fit an int: the far corner is for the fitting to mend.
                 {"2147483647,2147483647,16384,16384,0", true},
                 {"-2147483648,0,480,800,0", true},
                 {"2147483648,0,480,800,0", false},
                 {"0,-99999999999,480,800,0", false},
                 {"0,0,480,16385,0", false},
                 {"0,0,480,800,0,0", false},
                 {"0x10,0,480,800,0", false},
                 {"+10,20,480,800,0", false},
                 {"10,,480,800,0", false}};
    // An accepted text has to come out of ToString unchanged; spellings such as "0x10" and "+10"
    // are refused, and so is a stray character at the end. Sizes have bounds: a width of 100 is
    // too small and a height of 16385 too large, while 16384 passes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto g = WindowGeometry::Parse(c.text);
        EXPECT_EQ(g.has_value(), c.ok);
        if (g) {
            EXPECT_EQ(g->ToString(), c.text) << "written back as read";
        }
    }
}

TEST(SdlWindowState, StoredPlacementComesBackWhollyOnTheDisplayUnderItsCentre) {
    // A 1920 x 1080 display with a 40-pixel panel at the bottom, and a second one to its right.
    const std::vector<backend::DisplayArea> displays{
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
        {{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}},
    };
    // The centre picks the display. -100,500 at 480 x 800 centres on 140,900: x rises to 0 and y
    // drops to 1040 - 800 = 240. 1800,500 centres on 2040,900, so x becomes 1920 and y 1024 - 800
    // = 224. 1700,900 at 300 x 420 centres on 1850,1110, below the first display's 1080 rows and
    // left of the second's 1920.
    struct Case {
        WindowGeometry stored;
        std::optional<WindowGeometry> placed;
    } cases[] = {
        {{10, 20, 480, 800, false}, WindowGeometry{10, 20, 480, 800, false}},
        {{10, 20, 480, 800, true}, WindowGeometry{10, 20, 480, 800, true}},
        // Larger than the display: its usable area, whole.
        {{-7392, -7592, 16384, 16384, false}, WindowGeometry{0, 0, 1920, 1040, false}},
        // Hanging over the panel and the edge: moved on, not shrunk.
        {{-100, 500, 480, 800, false}, WindowGeometry{0, 240, 480, 800, false}},
        // The centre on the second display: onto that one.
        {{1800, 500, 480, 800, false}, WindowGeometry{1920, 224, 480, 800, false}},
        // The centre on no display (below the first, left of nothing): the defaults apply.
        {{1700, 900, 300, 420, false}, std::nullopt},
        {{INT_MAX, INT_MAX, 16384, 16384, false}, std::nullopt},
        {{INT_MIN, INT_MIN, 16384, 16384, false}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.ToString());
        // INT_MAX plus half of 16384 is more than an int holds, so the far corner also needs its
        // centre worked out in something wider.
        auto placed = backend::PlaceOnDisplays(c.stored, displays);
        // Has to stop the test on a mismatch, because c.placed is dereferenced below whenever
        // placed holds a value.
        ASSERT_EQ(placed.has_value(), c.placed.has_value());
        if (placed) {
            EXPECT_EQ(placed->ToString(), c.placed->ToString());
        }
    }
    EXPECT_FALSE(backend::PlaceOnDisplays({10, 20, 480, 800, false}, {}).has_value());
}

class FocusProbe : public engine::Component {
public:
    // Static because the scene's factory creates the component itself, which leaves the test no
    // instance to hand a vector to. While it is null, focus changes go unrecorded.
    static inline constinit std::vector<bool>* focus = nullptr;
    void OnApplicationFocus(bool hasFocus) override {
        if (focus) focus->push_back(hasFocus);
    }
};

// Queues the message without changing the window itself, so a focus or minimise step exercises how
// the loop handles the event alone. The event carries the id of w, which ties it to that window.
void PushWindow(SDL_Window* w, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w);
    e.window.event = event;
    SDL_PushEvent(&e);
}

// Only the symbol and the modifiers are filled in: scancode, repeat count and window id stay zero,
// and no key release follows.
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
    // The loop does not hand its window out, so SDL's ids are tried in turn from 1, as 0 is never
    // a valid one. The result is null when no id up to 63 has a window.
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// Blocks until the loop ends and returns its result, calling script[n] in frame n. Once the list
// is used up further frames do nothing, so the last step must push the quit. The scene Probe has
// to be registered on the harness beforehand, since it is loaded by name.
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
    // SDL reads these when its subsystems start, so they must be set before the first run. The
    // first three overwrite the environment; the 0 on the last one keeps an audio driver that is
    // already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::TempDir dir;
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
                                   // This resizes the real window, while the focus messages after
                                   // it are merely queued. Both are looked at one frame later,
                                   // once the loop has had its turn at the events.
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
                                   // Four messages give three entries: lost is false, gained is
                                   // true, minimised is false, and restored adds nothing by
                                   // itself. The whole vector is compared, so a focus call made at
                                   // startup would fail here as well.
                                   EXPECT_EQ(focus, (std::vector<bool>{false, true, false}));
                                   PushKey(SDLK_F11);
                               },
                               [&] {
                                   EXPECT_TRUE(backend::IsFullscreen(TheWindow()));
                                   // Quitting while fullscreen matters: the stored placement must
                                   // then hold the windowed 360 x 500 with the fullscreen flag
                                   // beside it.
                                   PushQuit();
                               },
                           });
    EXPECT_EQ(result, 0);
    auto stored = WindowGeometry::Parse(engine::PlayerPrefs::GetString("WindowGeometry"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->w, 360) << "the windowed size, not the fullscreen one";
    EXPECT_EQ(stored->h, 500);
    EXPECT_TRUE(stored->fullscreen);

    // The next start comes back fullscreen; Alt+Enter leaves it.
    bool fullscreenAtStart = false;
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
    // The options still name 240 x 400, so a width of 300 can only come from the stored text.
    result = RunWindow(h, options, {[&] {
                           SDL_GetWindowSize(TheWindow(), &width, nullptr);
                           PushQuit();
                       }});
    EXPECT_EQ(width, 300);
    options.rememberPlacement = false;
    result = RunWindow(h, options, {[&] {
                           SDL_GetWindowSize(TheWindow(), &width, nullptr);
                           PushQuit();
                       }});
    EXPECT_EQ(width, 240);
    // The vector is a local of this test; a pointer left behind would let a later FocusProbe write
    // into a dead object.
    FocusProbe::focus = nullptr;
    engine::PlayerPrefs::Close();
}

// SDL's own log lines, which the window's loop writes to while it runs.
void CollectSdlLog(void* lines, int, SDL_LogPriority, const char* message) {
    // Builds a string from the message, so the text outlives SDL's buffer. The user pointer must
    // be the vector that was given to SDL_LogSetOutputFunction.
    static_cast<std::vector<std::string>*>(lines)->emplace_back(message);
}

TEST(SdlWindowState, AStoredPlacementBeyondTheDisplayIsFittedOrRefusedOnce) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::TempDir dir;
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir.File("prefs.sqlite")));
    test::Harness h;
    h.Register("Probe", [] { engine::GameObject::Create("Probe"); });
    backend::WindowOptions options;
    options.width = 240;
    options.height = 400;
    options.rememberPlacement = true;
    SDL_LogOutputFunction previousLog = nullptr;
    void* previousLogUser = nullptr;
    SDL_LogGetOutputFunction(&previousLog, &previousLogUser);

    // The offscreen display is 1024 x 768: the window must fit on it, wherever it was kept.
    struct Case {
        std::string stored;
        int w, h;
        bool refused;
    } cases[] = {
        {"-7392,-7592,16384,16384,0", 1024, 768, false},
        {"2147483647,2147483647,16384,16384,0", 240, 400, false},
        {"20,30,300,420,0", 300, 420, false},
        {"\x1b[2J" + std::string(10000, '9'), 240, 400, true},
    };
    // The first text centres on 800,600, inside 1024 x 768, and is cut to the display. The second
    // centres far outside and falls back to the 240 x 400 in the options. Both are well formed, so
    // neither counts as refused, unlike the last.
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Echo(c.stored, 40));
        engine::PlayerPrefs::SetString("WindowGeometry", c.stored);
        std::vector<std::string> lines;
        SDL_LogSetOutputFunction(&CollectSdlLog, &lines);
        // These starting values fail the checks below if the step never ran.
        int x = -1, y = -1, w = 0, hgt = 0;
        std::string storedAtStart;
        int result = RunWindow(h, options, {[&] {
                                   SDL_GetWindowPosition(TheWindow(), &x, &y);
                                   SDL_GetWindowSize(TheWindow(), &w, &hgt);
                                   // Read in the first frame, before the end of the loop can write
                                   // the placement again.
                                   storedAtStart = engine::PlayerPrefs::GetString("WindowGeometry");
                                   PushQuit();
                               }});
        // The vector lives for one case, so the old log function goes back as soon as the run
        // returns; a later message would otherwise be written to a destroyed object.
        SDL_LogSetOutputFunction(previousLog, previousLogUser);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(hgt, c.h);
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        // Taken with the lower bounds above, this pins a window 1024 wide to x = 0 exactly.
        EXPECT_LE(x + w, 1024);
        EXPECT_LE(y + hgt, 768);
        size_t refusals = 0;
        for (const std::string& line : lines) {
            if (line.find("Window: stored placement") == std::string::npos) continue;
            ++refusals;
            EXPECT_LT(line.size(), 200u) << "cut like other outside input";
            // The escape byte must show up as the four characters \x1B; written raw it would act
            // on a terminal that prints the log.
            EXPECT_NE(line.find("\\x1B[2J999"), std::string::npos) << line;
        }
        EXPECT_EQ(refusals, c.refused ? 1u : 0u);
        // A refused text is replaced as soon as the window is open, not only at the end.
        if (c.refused) {
            EXPECT_TRUE(WindowGeometry::Parse(storedAtStart).has_value()) << storedAtStart;
        }
    }
    engine::PlayerPrefs::Close();
}

} // namespace
