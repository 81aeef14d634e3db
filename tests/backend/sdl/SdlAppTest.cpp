// The windowed loop on SDL's offscreen video driver: a scripted stream of SDL events reaches the
// engine as one pointer, the back key and app pauses; the clock starts at 1/60 s and the
// window's quit ends the run.

#include "backend/sdl/SdlApp.hpp"
#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Platform.hpp"
#include "engine/Time.hpp"
#include "support/Harness.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using engine::Input;
using engine::Vec2;

namespace {

class PauseProbe : public engine::Component {
public:
    static inline constinit std::vector<bool>* pauses = nullptr;
    void OnApplicationPause(bool paused) override {
        if (pauses) pauses->push_back(paused);
    }
};

void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

} // namespace

TEST(SdlApp, EventsReachTheEngineAsOnePointerBackKeyAndPauses) {
    // No display, no GL: the offscreen driver with SDL's software renderer.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    test::Harness h;
    Input::Reset();
    std::vector<bool> pauses;
    PauseProbe::pauses = &pauses;
    h.Register("Probe", [] { engine::GameObject::Create("Probe")->AddComponent<PauseProbe>(); });

    const float height = 300;
    std::vector<double> times;
    // Each step checks what the previous step's events did, then sends the next ones; the
    // events are polled before the next frame.
    const std::vector<std::function<void()>> script = {
        [&] {
            EXPECT_EQ(engine::Screen::width, 200);
            EXPECT_EQ(engine::Screen::height, 300);
            PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
            // SDL's mouse copy of a touch must not move the pointer.
            PushMouse(SDL_MOUSEMOTION, 150, 250, SDL_TOUCH_MOUSEID);
        },
        [&] {
            EXPECT_TRUE(Input::GetMouseButtonDown(0));
            EXPECT_EQ(Input::mousePosition(), Vec2(10, height - 20));
            PushMouse(SDL_MOUSEBUTTONUP, 12, 22);
        },
        [&] {
            EXPECT_TRUE(Input::GetMouseButtonUp(0));
            EXPECT_EQ(Input::mousePosition(), Vec2(12, height - 22));
            // The first finger is the pointer; a second one is ignored.
            PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
            PushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
            PushFinger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
        },
        [&] {
            EXPECT_TRUE(Input::GetMouseButtonDown(0));
            EXPECT_EQ(Input::mousePosition(), Vec2(100, height - 150));
            PushFinger(SDL_FINGERUP, 8, 0.3f, 0.3f);
            PushFinger(SDL_FINGERUP, 7, 0.25f, 0.75f);
        },
        [&] {
            EXPECT_TRUE(Input::GetMouseButtonUp(0));
            EXPECT_EQ(Input::mousePosition(), Vec2(50, height - 225));
            PushKey(SDLK_ESCAPE);
            PushWindow(SDL_WINDOWEVENT_MINIMIZED);
            PushWindow(SDL_WINDOWEVENT_RESTORED);
            // Restoring a window that was not minimised is no pause at all.
            PushWindow(SDL_WINDOWEVENT_RESTORED);
        },
        [&] {
            EXPECT_TRUE(Input::GetKeyDown(engine::KeyCode::Escape));
            EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
            PushKey(SDLK_AC_BACK);
        },
        [&] {
            EXPECT_TRUE(Input::GetKeyDown(engine::KeyCode::Escape));
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        },
    };

    backend::WindowOptions options;
    options.width = 200;
    options.height = 300;
    int ready = 0;
    engine::RenderDevice* runRenderer = nullptr;
    engine::AudioDevice* runAudio = nullptr;
    const int result = backend::RunWindowed(
        h.engine(), options,
        [&] {
            ++ready;
            h.engine().LoadSceneNow("Probe");
        },
        {},
        [&](double t) {
            runRenderer = h.engine().GetRenderDevice();
            runAudio = h.engine().GetAudioDevice();
            times.push_back(t);
            if (times.size() <= script.size()) script[times.size() - 1]();
        });
    PauseProbe::pauses = nullptr;

    EXPECT_EQ(result, 0);
    EXPECT_EQ(ready, 1);
    ASSERT_EQ(times.size(), script.size()) << "the pushed quit ends the loop";
    EXPECT_DOUBLE_EQ(times[0], 1.0 / 60.0) << "the first frame has no measured time";
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GT(times[i], times[i - 1]);
        EXPECT_LE(times[i] - times[i - 1], 0.1 + 1e-9) << "a frame is capped at 0.1 s";
    }
    // The devices die with the loop, so the engine must not keep them.
    EXPECT_NE(runRenderer, nullptr);
    EXPECT_EQ(h.engine().GetRenderDevice(), nullptr);
    EXPECT_NE(h.engine().GetAudioDevice(), runAudio);
}

TEST(SdlApp, TheKeyboardsComposeSettingIsThePlayersOnceVideoHasStarted) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* const previous = std::getenv("XCOMPOSEFILE");
    const std::string kept = previous ? previous : "";

    // What a browser or anything else started later would see: nothing when the player set
    // nothing, and the player's own table when there is one.
    for (const char* players : {static_cast<const char*>(nullptr), "/home/player/.XCompose"}) {
        if (players)
            setenv("XCOMPOSEFILE", players, 1);
        else
            unsetenv("XCOMPOSEFILE");
        test::Harness h;
        h.Register("Empty", [] {});
        std::string atVideo = "(not called)";
        std::string atEnd = "(not called)";
        auto read = [] {
            const char* v = std::getenv("XCOMPOSEFILE");
            return std::string(v ? v : "(unset)");
        };
        backend::WindowOptions options;
        options.width = 40;
        options.height = 60;
        options.onVideoStarted = [&] { atVideo = read(); };
        const int result = backend::RunWindowed(
            h.engine(), options, [&] { h.engine().LoadSceneNow("Empty"); }, {},
            [&](double) {
                atEnd = read();
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            });
        const std::string expected = players ? players : "(unset)";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(atVideo, expected);
        EXPECT_EQ(atEnd, expected);
    }
    if (previous)
        setenv("XCOMPOSEFILE", kept.c_str(), 1);
    else
        unsetenv("XCOMPOSEFILE");
}
