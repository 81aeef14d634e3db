// What a drawn frame costs on SDL's software renderer, through the frame recorder that redraws
// only what changed: busy play (a level with a hinted swap every two seconds, its cascades, the
// clock) at 480 x 800 and 1080 x 1920. Reports the time per frame drawn (logic included), and
// how many frames were drawn whole or in part.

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
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "game/scenes/Scenes.hpp"

#include <benchmark/benchmark.h>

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

void BusyPlayDrawn(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::SetLogSink([](std::string_view, void*) {}, nullptr);
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::OpenInMemory();
    engine::Resources::SetRoot(std::string(GF_SOURCE_DIR) + "/assets");
    double seconds = 0;
    int64_t drawn = 0;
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
            if (f % 120 == 0 && Supporter::sp && Supporter::sp->isNoMoreMove()) {
                engine::Input::FeedPointerDown(SquareOnScreen(Supporter::sp->AvaiableMove[0]));
                engine.Frame(STEP);
                engine::Input::FeedPointerMove(SquareOnScreen(Supporter::sp->AvaiableMove[1]));
                engine.Frame(STEP);
                engine::Input::FeedPointerUp(SquareOnScreen(Supporter::sp->AvaiableMove[1]));
            }
            engine.Frame(STEP);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        drawn += recorder.FramesDrawn() - drawnBefore;
        engine.SetRenderDevice(nullptr);
    }
    state.counters["ms_per_drawn_frame"] = drawn > 0 ? seconds * 1000.0 / double(drawn) : 0.0;
    state.counters["drawn_frames"] = double(drawn) / double(state.iterations());
}

} // namespace

BENCHMARK(BusyPlayDrawn)
    ->Args({480, 800})
    ->Args({1080, 1920})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
