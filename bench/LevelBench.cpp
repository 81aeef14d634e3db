// A whole level played headless, from the board build to the result screen, by a player that
// makes the hinted move whenever the board is quiet. Reports the cost per simulated second.

#include "engine/Engine.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Random.hpp"
#include "engine/Renderer.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "game/rules/StarMove.hpp"
#include "game/scenes/Scenes.hpp"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace game;

constexpr float STEP = 1.0f / 60.0f;

engine::Vec2 SquareOnScreen(engine::Vec2 square) {
    engine::GameObject* parent = JewelSpawner::spawn->JewelParent.get();
    engine::Vec2 world = parent->transform().TransformPoint(square);
    engine::Vec2 s = engine::Camera::main->WorldToScreenPoint({world, 0});
    return {s.x, float(engine::Screen::height) - s.y};
}

// Plays one level to its end (or 300 simulated seconds); returns the simulated seconds.
double PlayLevel(int level, uint64_t seed) {
    engine::Random::InitState(seed);
    engine::Engine engine;
    engine.SetScreen(480, 800);
    scenes::RegisterAll(engine);
    PLayerInfo::PlayLevel(level);
    engine.LoadSceneNow("PlayScene");
    double t = 0;
    double nextMove = 2.0;
    for (; t < 300; t += STEP) {
        engine.Frame(STEP);
        GameController* gc = GameController::action;
        if (!gc) break;
        if (gc->GameState == Timer::WIN || gc->GameState == Timer::LOST) {
            if (Timer::timer &&
                (Timer::timer->WinUI->activeSelf() || Timer::timer->LoseUI->activeSelf()))
                break;
            continue;
        }
        // The player closes the boss's introduction at once.
        if (EffectSpawner::effect && EffectSpawner::effect->isInfoShowing &&
            EffectSpawner::effect->bossInfo && EffectSpawner::effect->bossInfo->activeSelf())
            EffectSpawner::effect->HideBossLevelInfo();
        // ... and the star's instruction.
        if (gc->GameState == Timer::PAUSE && JewelSpawner::spawn->StarEffect)
            if (auto* star = JewelSpawner::spawn->StarEffect->GetComponent<StarMove>())
                star->closeInstruction();
        // A quick player: the hinted move once the board has settled for a moment.
        if (t >= nextMove && gc->GameState == Timer::PLAYING && Supporter::sp->isNoMoreMove()) {
            engine::Input::FeedPointerDown(SquareOnScreen(Supporter::sp->AvaiableMove[0]));
            engine.Frame(STEP);
            t += STEP;
            // Drag onto the partner, then let go a frame later, as a finger does.
            engine::Input::FeedPointerMove(SquareOnScreen(Supporter::sp->AvaiableMove[1]));
            engine.Frame(STEP);
            t += STEP;
            engine::Input::FeedPointerUp(SquareOnScreen(Supporter::sp->AvaiableMove[1]));
            nextMove = t + 1.2;
        }
    }
    return t;
}

void BM_WholeLevel(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::OpenInMemory();
    engine::Resources::SetRoot(std::string(GF_SOURCE_DIR) + "/assets");
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        simulated += PlayLevel(int(state.range(0)), 11);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["simulated_s"] = simulated / double(state.iterations());
    state.counters["us_per_simulated_s"] = simulated > 0 ? wall / simulated * 1e6 : 0;
}
BENCHMARK(BM_WholeLevel)->Arg(7)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
