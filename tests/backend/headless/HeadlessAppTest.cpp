// The headless loop: fixed steps, where a run stops, the times the scripts see, and the one
// frame lent a renderer for a screenshot.

#include "backend/headless/HeadlessApp.hpp"
#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "support/Harness.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

using backend::HeadlessOptions;
using backend::RunHeadless;

namespace {

// Counts the frames that ran and whether each had a renderer.
class FrameProbe : public engine::Component {
public:
    // Static because BuildProbeScene takes no arguments, so the scene has no other way to hand the
    // component its target. It points at a vector owned by the current ProbeRun and is null
    // outside a run.
    static inline constinit std::vector<bool>* drawn = nullptr;
    void Update() override {
        if (drawn) drawn->push_back(engine::Engine::Current()->GetRenderDevice() != nullptr);
    }
};

void BuildProbeScene() {
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    // The screenshot test reads this colour back as the bytes 0x33, 0x66, 0x99.
    camera->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Hex(0x336699);
    camera->AddComponent<FrameProbe>();
}

struct ProbeRun {
    // Starts at a value no test expects, so a result that was never set can't pass for success (0)
    // or failure (1).
    int result = -1;
    std::vector<double> before;
    std::vector<double> after;
    std::vector<bool> drawn;
};

// Loads the probe scene from the ready callback, then collects the time handed to the callbacks
// before and after each frame, while FrameProbe adds one entry per Update.
ProbeRun RunProbe(test::Harness& h, const HeadlessOptions& options) {
    ProbeRun run;
    FrameProbe::drawn = &run.drawn;
    h.Register("Probe", BuildProbeScene);
    run.result = RunHeadless(
        h.engine(), options, [&] { h.engine().LoadSceneNow("Probe"); },
        [&](double t) { run.before.push_back(t); }, [&](double t) { run.after.push_back(t); });
    // The harness and its scene outlive this function, so the pointer to the local run must be
    // cleared before returning.
    FrameProbe::drawn = nullptr;
    return run;
}

} // namespace

TEST(HeadlessApp, StopsAtTheFrameOrTimeLimitWithTheTimesScriptsSee) {
    struct Case {
        long frames;
        double untilTime;
        double step;
        size_t expectedFrames;
    };
    // A limit of -1 is no limit, while 0 frames is a real one and runs nothing. With 0.5 s in
    // steps of 0.25 s, the times after the frames are 0.25 and 0.5, so the run stops after two.
    const Case cases[] = {
        {5, -1, 0.25, 5},
        {-1, 0.5, 0.25, 2},
        // Ten steps of 0.1 s sum to just under 1.0; the run must still stop after ten.
        {-1, 1.0, 0.1, 10},
        {-1, 1.0, 1.0 / 60.0, 60},
        {0, -1, 0.25, 0},
    };
    for (const Case& c : cases) {
        test::Harness h;
        HeadlessOptions options;
        options.frames = c.frames;
        options.untilTime = c.untilTime;
        options.step = c.step;
        const ProbeRun run = RunProbe(h, options);
        EXPECT_EQ(run.result, 0);
        // These must be ASSERTs: the loop below indexes both vectors up to the expected count.
        ASSERT_EQ(run.before.size(), c.expectedFrames) << c.frames << " / " << c.untilTime;
        ASSERT_EQ(run.after.size(), c.expectedFrames);
        // The expected time is summed step by step, not computed as i * step, so that it gathers
        // the same rounding as a running clock. Each frame's end time is also the next frame's
        // start time.
        double t = 0;
        for (size_t i = 0; i < c.expectedFrames; ++i) {
            EXPECT_DOUBLE_EQ(run.before[i], t) << "frame " << i;
            t += c.step;
            EXPECT_DOUBLE_EQ(run.after[i], t) << "frame " << i;
        }
        EXPECT_EQ(run.drawn, std::vector<bool>(c.expectedFrames, false)) << "no screenshot asked";
    }
}

TEST(HeadlessApp, QuitRequestEndsAnOpenEndedRun) {
    test::Harness h;
    HeadlessOptions options;
    int frames = 0;
    const int result = RunHeadless(h.engine(), options, {}, {}, [&](double) {
        // Quitting from the callback after the third frame must keep a fourth from starting, or
        // the count would pass 3.
        if (++frames == 3) engine::Application::Quit();
    });
    // The request is made through a static call, not on this harness's engine, so it is cleared
    // here to keep it from ending a later test's run.
    engine::Application::ResetQuit();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(frames, 3);
}

TEST(HeadlessApp, ScreenshotRendersOnlyTheFrameThatReachesItsMoment) {
    struct Case {
        long frames;
        std::vector<bool> expectedDrawn;
    };
    // Ten steps of 0.1 s sum to just under 1.0 s, yet the tenth frame is the one that reaches it.
    std::vector<bool> tenth(10, false);
    tenth.back() = true;
    std::vector<bool> tenthOfTwelve = tenth;
    // Frames eleven and twelve run after the shot and must get no renderer.
    tenthOfTwelve.resize(12, false);
    // Without a frame limit the run ends by itself once the shot is taken, after ten frames; with
    // a limit of 12 it carries on to the twelfth.
    const Case cases[] = {
        {-1, tenth},
        {12, tenthOfTwelve},
    };
    for (const Case& c : cases) {
        test::Harness h;
        test::TempDir dir;
        HeadlessOptions options;
        options.width = 40;
        options.height = 60;
        options.frames = c.frames;
        options.step = 0.1;
        options.screenshotPath = dir.File("shot.png");
        options.screenshotAt = 1.0;
        const ProbeRun run = RunProbe(h, options);
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(run.drawn, c.expectedDrawn) << c.frames;
        EXPECT_EQ(h.engine().GetRenderDevice(), nullptr) << "the renderer is only lent";

        SDL_Surface* shot = IMG_Load(options.screenshotPath.c_str());
        ASSERT_NE(shot, nullptr) << IMG_GetError();
        // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, whatever format
        // the PNG was loaded in. The conversion makes a new surface, so the loaded one can be
        // freed at once.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(shot);
        ASSERT_NE(rgba, nullptr);
        EXPECT_EQ(rgba->w, 40);
        EXPECT_EQ(rgba->h, 60);
        // The middle pixel, x 20 and y 30 of 40 by 60. Rows are stepped by pitch, since a
        // surface's rows may be padded beyond width * 4 bytes.
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + 30 * rgba->pitch + 20 * 4;
        EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}),
                  (std::array<int, 4>{0x33, 0x66, 0x99, 255}))
            << "the camera's background fills the shot";
        SDL_FreeSurface(rgba);
    }
}

TEST(HeadlessApp, ScreenshotThatCannotBeWrittenOrIsNeverReachedFailsTheRun) {
    struct Case {
        long frames;
        const char* file;
        const char* logged;
    };
    // The first case reaches 1.0 s but its folder doesn't exist; the second stops after two frames
    // of the default step, 2/60 = 0.033 s, well before the shot is due.
    const Case cases[] = {
        {-1, "missing-folder/shot.png", "Screenshot: cannot write"},
        {2, "shot.png", "Screenshot: the run ended at 0.033 s, before 1.000 s; nothing written"},
    };
    for (const Case& c : cases) {
        test::Harness h;
        test::TempDir dir;
        HeadlessOptions options;
        options.width = 16;
        options.height = 16;
        options.frames = c.frames;
        options.screenshotPath = dir.File(c.file);
        options.screenshotAt = 1.0;
        EXPECT_EQ(RunProbe(h, options).result, 1) << c.file;
        EXPECT_TRUE(h.log().ContainsSubstring(c.logged)) << c.logged;
    }
}
