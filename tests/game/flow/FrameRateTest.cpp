// The game's timing does not depend on the frame rate or on frames being left undrawn: the
// level clock ticks once a second at any rate and under uneven steps, a frame the window skips
// moves no deadline, and a scripted game ends the same at 30, 60 and 144 frames per second.

#include "app/StateDump.hpp"
#include "backend/headless/HeadlessSteps.hpp"
#include "engine/Engine.hpp"
#include "engine/FrameRecorder.hpp"
#include "engine/Time.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "game/rules/SpawnController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace game;

namespace {

struct Rate {
    const char* name;
    double hz; // 0 = jittered steps of 4..40 ms
};
constexpr Rate RATES[] = {{"30 Hz", 30}, {"60 Hz", 60}, {"144 Hz", 144}, {"jitter", 0}};

double StepOf(const Rate& rate) {
    return rate.hz > 0 ? 1.0 / rate.hz : 1.0 / 60.0;
}

// A device that draws nothing and counts what reaches it.
class NullDevice final : public engine::RenderDevice {
public:
    int frames = 0;
    void BeginFrame(engine::Color) override {}
    void DrawGeometry(const engine::Sprite*, std::span<const engine::Vertex>,
                      std::span<const int>) override {}
    void DrawText(std::string_view, const engine::Rect&, const engine::TextStyle&) override {}
    void SetClip(std::optional<engine::Rect>) override {}
    void EndFrame() override { ++frames; }
};

std::string ReadLevel(const std::string& name) {
    std::ifstream file(std::string(GF_SOURCE_DIR) + "/assets/Maps/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST(FrameRate, TheLevelClockTicks270TimesIn270SecondsAtAnyRate) {
    for (const Rate& rate : RATES) {
        test::PlayHarness h(test::FilledLevel(1), 7, 1, 1, StepOf(rate));
        backend::HeadlessSteps steps(StepOf(rate), rate.hz <= 0, 7);
        h.Open();
        std::vector<double> ticks;
        int last = Timer::timer->GameTime;
        ASSERT_EQ(last, 270) << rate.name;
        while (h.Elapsed() < 300 && GameController::action->GameState == Timer::PLAYING) {
            h.FrameOf(steps.Next());
            const int now = Timer::timer->GameTime;
            if (now != last) {
                EXPECT_EQ(now, last - 1) << rate.name << ": one second per tick";
                ticks.push_back(engine::Time::timeAsDouble);
                last = now;
            }
        }
        ASSERT_EQ(ticks.size(), 270u) << rate.name;
        // Each tick lands on the first frame at or after its second: never early, never later
        // than one step, and with no drift over the whole level.
        const double maxStep = rate.hz > 0 ? StepOf(rate) : 0.040;
        for (size_t k = 1; k < ticks.size(); ++k) {
            const double due = ticks[0] + double(k);
            EXPECT_GE(ticks[k], due - maxStep - 1e-6) << rate.name << " tick " << k;
            EXPECT_LE(ticks[k], due + maxStep + 1e-6) << rate.name << " tick " << k;
        }
        EXPECT_NEAR(ticks.back() - ticks.front(), 269.0, maxStep + 1e-6) << rate.name;
        EXPECT_EQ(GameController::action->GameState, Timer::LOST) << rate.name;
    }
}

TEST(FrameRate, FramesLeftUndrawnMoveNoDeadline) {
    // The same seeded level twice, once drawn through the recorder that skips unchanged frames
    // and once not drawn at all: every frame sees the same clock, score and board. The play
    // screen always moves something (the player's character floats); the pause panel stands
    // still once it is up.
    auto play = [](bool drawn, int64_t* skipped) {
        test::PlayHarness h(ReadLevel("40"), 40, 1, 2024);
        NullDevice device;
        engine::FrameRecorder recorder(&device);
        if (drawn) h.engine().SetRenderDevice(&recorder);
        h.OpenPlayable();
        std::vector<std::string> trace;
        for (int turn = 0; turn < 6; ++turn) {
            if (turn == 3) Timer::timer->Pause();
            if (turn == 4) Timer::timer->Resume();
            if (turn != 3 && Supporter::sp->isNoMoreMove()) {
                engine::Vec2 a = Supporter::sp->AvaiableMove[0], b = Supporter::sp->AvaiableMove[1];
                h.Drag(a.x, a.y, b.x, b.y);
            }
            for (int f = 0; f < 240; ++f) {
                h.Frame();
                trace.push_back(std::to_string(engine::Time::timeAsDouble) + " " +
                                std::to_string(Timer::timer->GameTime));
            }
            trace.push_back(app::PlayStateJson(h.Elapsed()));
        }
        if (skipped) *skipped = recorder.FramesSkipped();
        h.engine().SetRenderDevice(nullptr);
        return trace;
    };
    int64_t skipped = 0;
    const std::vector<std::string> withSkips = play(true, &skipped);
    const std::vector<std::string> undrawn = play(false, nullptr);
    EXPECT_GT(skipped, 100) << "the pause panel stands still";
    ASSERT_EQ(withSkips.size(), undrawn.size());
    for (size_t i = 0; i < withSkips.size(); ++i)
        ASSERT_EQ(withSkips[i], undrawn[i]) << "frame " << i;
}

TEST(FrameRate, AScriptedGameEndsTheSameAt30And60And144Hz) {
    // Swaps at fixed moments of game time (each the move the hint shows then), as an input
    // script would make them; only the frame length differs between the runs.
    std::vector<std::string> results;
    for (const Rate& rate : RATES) {
        if (rate.hz <= 0) continue;
        test::PlayHarness h(ReadLevel("40"), 40, 1, 2024, StepOf(rate));
        h.OpenPlayable();
        for (int turn = 0; turn < 8; ++turn) {
            if (Supporter::sp->isNoMoreMove()) {
                engine::Vec2 a = Supporter::sp->AvaiableMove[0], b = Supporter::sp->AvaiableMove[1];
                h.Drag(a.x, a.y, b.x, b.y);
            }
            h.Seconds(3.5);
        }
        h.Seconds(6.0);
        std::string state = app::PlayStateJson(0);
        // The clock's second is the same; its reading differs by at most the frame it lands in.
        results.push_back(state);
    }
    for (size_t i = 1; i < results.size(); ++i)
        EXPECT_EQ(results[i], results[0]) << RATES[i].name << " against " << RATES[0].name;
}
