// Engine hot paths: one whole frame of a busy scene.

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Its loop has no exit, so every object keeps a wait pending; at 1/60 s a frame, 0.25 s means a
// turn about every 15 frames, not each frame.
class Spinner : public Component {
public:
    void Start() override { StartRoutine(Spin()); }
    Routine Spin() {
        for (;;) {
            co_await WaitForSeconds{0.25f};
            transform().localRotation += 5;
        }
    }
};

// One frame of the engine with 200 active objects, each with a sprite, a collider and a routine.
void BM_EngineFrame200Objects(benchmark::State& state) {
    LogCapture quiet;
    Engine engine;
    engine.SetScreen(480, 800);
    GameObject::Create("Camera")->AddComponent<Camera>();
    Sprite sprite = Sprite::Make(Bitmap(8, 8), 8);
    for (int i = 0; i < 200; ++i) {
        auto* g = GameObject::Create("Jewel");
        // Squares repeat after 7 x 9 = 63 objects, so 200 of them stack three or four deep: 0, 63,
        // 126 and 189 share (0, 0).
        g->transform().localPosition = {float(i % 7), float(i / 7 % 9), 0};
        g->AddComponent<SpriteRenderer>()->sprite = sprite;
        g->AddComponent<BoxCollider2D>();
        g->AddComponent<Spinner>();
    }
    // One untimed frame first, to keep first-frame work out of the measurement.
    engine.Frame(1.0f / 60);
    for (auto _ : state)
        engine.Frame(1.0f / 60);
}
BENCHMARK(BM_EngineFrame200Objects)->ComputeStatistics("median", [](const std::vector<double>& v) {
    // The input is const, so a copy is sorted. An even count gives the upper middle value: index 2
    // of four.
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
});

void BM_OverlapPoint200Colliders(benchmark::State& state) {
    LogCapture quiet;
    Engine engine;
    for (int i = 0; i < 200; ++i) {
        auto* g = GameObject::Create("Jewel");
        g->transform().localPosition = {float(i % 7), float(i / 7 % 9), 0};
        g->AddComponent<BoxCollider2D>();
    }
    // The point lies just off square (3, 4), where objects 31, 94 and 157 are stacked.
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics2D::OverlapPoint({3.1f, 4.2f}));
}
BENCHMARK(BM_OverlapPoint200Colliders);

} // namespace
