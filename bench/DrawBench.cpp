// What a drawn frame costs on SDL's software renderer, through the frame recorder that redraws
// only what changed: busy play (a level with a hinted swap every two seconds, its cascades, the
// clock) and idle play (the clock and the hint) at 480 x 800 and 1080 x 1920, and the level map
// flung up and down. Reports the time per frame drawn (logic included), and how many frames were
// drawn.

#include "backend/headless/OffscreenTarget.hpp"
#include "engine/Engine.hpp"
#include "engine/FrameRecorder.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Random.hpp"
#include "engine/Renderer.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "game/scenes/Scenes.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using namespace game;

constexpr float STEP = 1.0f / 60.0f;

engine::Vec2 SquareOnScreen(engine::Vec2 square) {
    engine::GameObject* parent = JewelSpawner::spawn->JewelParent.get();
    engine::Vec2 world = parent->transform().TransformPoint(square);
    engine::Vec2 s = engine::Camera::main->WorldToScreenPoint({world, 0});
    return {s.x, float(engine::Screen::height) - s.y};
}

// Plays level 7 on the software renderer at the benchmark's size, settled first, then 600 frames
// of play, each one run through play(engine, frame) (which steps the engine at least once), and
// reports the time per frame the recorder drew, and the most the software device kept for
// pictures drawn turned.
template <class Play>
void PlayDrawn(benchmark::State& state, Play play) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::SetLogSink([](std::string_view, void*) {}, nullptr);
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::OpenInMemory();
    engine::Resources::SetRoot(std::string(GF_SOURCE_DIR) + "/assets");
    double seconds = 0;
    int64_t drawn = 0;
    size_t turnedBytes = 0;
    for (auto _ : state) {
        engine::Random::InitState(7);
        engine::Engine engine;
        engine.SetScreen(width, height);
        backend::OffscreenTarget target(width, height, "");
        engine::FrameRecorder recorder(&target.Device());
        engine.SetRenderDevice(&recorder);
        scenes::RegisterAll(engine);
        PLayerInfo::PlayLevel(7);
        engine.LoadSceneNow("PlayScene");
        // The board builds and settles first; only play is timed.
        for (int f = 0; f < 180; ++f)
            engine.Frame(STEP);
        const int64_t drawnBefore = recorder.FramesDrawn();
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < 600; ++f) {
            play(engine, f);
            turnedBytes = std::max(turnedBytes, target.Device().Turned().Bytes());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        drawn += recorder.FramesDrawn() - drawnBefore;
        engine.SetRenderDevice(nullptr);
    }
    state.counters["ms_per_drawn_frame"] = drawn > 0 ? seconds * 1000.0 / double(drawn) : 0.0;
    state.counters["drawn_frames"] = double(drawn) / double(state.iterations());
    state.counters["turned_kB"] = double(turnedBytes) / 1024.0;
}

void BusyPlayDrawn(benchmark::State& state) {
    PlayDrawn(state, [](engine::Engine& engine, int f) {
        if (f % 120 == 0 && Supporter::sp && Supporter::sp->isNoMoreMove()) {
            engine::Input::FeedPointerDown(SquareOnScreen(Supporter::sp->AvaiableMove[0]));
            engine.Frame(STEP);
            engine::Input::FeedPointerMove(SquareOnScreen(Supporter::sp->AvaiableMove[1]));
            engine.Frame(STEP);
            engine::Input::FeedPointerUp(SquareOnScreen(Supporter::sp->AvaiableMove[1]));
        }
        engine.Frame(STEP);
    });
}

// The window's clock scenarios: the play screen left alone, its clock ticking and, from the
// third second without a move, the hint's two jewels wobbling on.
void IdlePlayDrawn(benchmark::State& state) {
    PlayDrawn(state, [](engine::Engine& engine, int) { engine.Frame(STEP); });
}

// The level map flung as bench/window's map-fling scenario flings it: a quick drag up or down
// the middle of the screen every 1.2 s, let go to glide, the frames between drawn as they come.
// A third argument of 1 draws into pixels of a window's format (no alpha, X11's byte order), as
// the window does, rather than the screenshots' RGBA.
void MapFlingDrawn(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const Uint32 format = state.range(2) == 1 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::SetLogSink([](std::string_view, void*) {}, nullptr);
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::OpenInMemory();
    double seconds = 0;
    int64_t drawn = 0;
    double keptMb = 0;
    uint64_t made = 0;
    for (auto _ : state) {
        engine::Random::InitState(7);
        engine::Engine engine;
        engine.SetScreen(width, height);
        backend::OffscreenTarget target(width, height, "", format);
        engine::FrameRecorder recorder(&target.Device());
        engine.SetRenderDevice(&recorder);
        scenes::RegisterAll(engine);
        CameraMovement::StarPointMoveIndex = -1;
        const uint64_t madeBefore = target.Device().Stretches().Made();
        engine.LoadSceneNow("MapScene");
        // The buttons build and level 1's popup opens; the back key closes it.
        for (int f = 0; f < 120; ++f)
            engine.Frame(STEP);
        engine::Input::FeedKey(engine::KeyCode::Escape);
        for (int f = 0; f < 60; ++f)
            engine.Frame(STEP);
        const float x = float(width) / 2;
        const float near = float(height) * 0.375f, far = float(height) * 0.75f;
        const int64_t drawnBefore = recorder.FramesDrawn();
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < 720; ++f) {
            const int phase = f % 72;
            const bool up = (f / 72) % 2 == 0;
            const float from = up ? far : near, to = up ? near : far;
            if (phase == 0) engine::Input::FeedPointerDown({x, from});
            if (phase >= 1 && phase <= 5)
                engine::Input::FeedPointerMove({x, from + (to - from) * float(phase) / 5});
            if (phase == 7) engine::Input::FeedPointerUp({x, to});
            engine.Frame(STEP);
            keptMb = std::max(keptMb, double(target.Device().Stretches().Bytes()) / (1 << 20));
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        drawn += recorder.FramesDrawn() - drawnBefore;
        made += target.Device().Stretches().Made() - madeBefore;
        engine.SetRenderDevice(nullptr);
    }
    state.counters["ms_per_drawn_frame"] = drawn > 0 ? seconds * 1000.0 / double(drawn) : 0.0;
    state.counters["drawn_frames"] = double(drawn) / double(state.iterations());
    // The scaled pictures kept between frames, at most, and how many were scaled per run.
    state.counters["kept_MB"] = keptMb;
    state.counters["scaled"] = double(made) / double(state.iterations());
}

} // namespace

BENCHMARK(MapFlingDrawn)
    ->Args({480, 800, 0})
    ->Args({480, 800, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BusyPlayDrawn)
    ->Args({480, 800})
    ->Args({1080, 1920})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(IdlePlayDrawn)
    ->Args({480, 800})
    ->Args({1080, 1920})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
