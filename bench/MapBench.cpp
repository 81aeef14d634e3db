// The level map: its start (scene build to the frame with all 720 buttons built), one frame
// while it scrolls (logic plus draw submission to a device that only counts), and the memory
// the scene adds.

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Platform.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/UI.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/map/DataLoader.hpp"
#include "game/map/MapCulling.hpp"
#include "game/scenes/Scenes.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>

namespace {

using namespace game;
using Clock = std::chrono::steady_clock;

constexpr float STEP = 1.0f / 60.0f;

// Takes every draw call and rasterises nothing: what the frame submits, without the backend.
class CountingDevice : public engine::RenderDevice {
public:
    long quads = 0, texts = 0;
    void BeginFrame(engine::Color) override { quads = texts = 0; }
    void DrawGeometry(const engine::Sprite*, std::span<const engine::Vertex> v,
                      std::span<const int>) override {
        quads += long(v.size() / 4);
        benchmark::DoNotOptimize(v.data());
    }
    void DrawText(std::string_view, const engine::Rect&, const engine::TextStyle&) override {
        ++texts;
    }
    void SetClip(std::optional<engine::Rect>) override {}
    void EndFrame() override {}
};

bool AllBuilt() {
    DataLoader* d = DataLoader::Data;
    return d && !d->listmap.empty() && d->listmap.back();
}

struct Quiet {
    Quiet() {
        engine::SetLogSink([](std::string_view, void*) {}, nullptr);
    }
};

void OpenStore() {
    static Quiet quiet;
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::OpenInMemory();
    // The map's pictures are drawn once per process, before any measured scene load.
    art::SpriteBank::Show(art::SpriteBank::MAP);
}

// Wall time of the scene build plus every frame up to and including the one that builds
// the buttons; the frames before it only wait out the loading bar's two 0.3 s steps.
void BM_MapSceneStart(benchmark::State& state) {
    OpenStore();
    double worst = 0, buildFrame = 0;
    for (auto _ : state) {
        engine::Engine engine;
        engine.SetScreen(480, 800);
        CountingDevice device;
        engine.SetRenderDevice(&device);
        scenes::RegisterAll(engine);
        CameraMovement::StarPointMoveIndex = -1;
        auto start = Clock::now();
        engine.LoadSceneNow("MapScene");
        double frames = 0;
        while (!AllBuilt()) {
            auto f0 = Clock::now();
            engine.Frame(STEP);
            frames = std::chrono::duration<double, std::milli>(Clock::now() - f0).count();
        }
        double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        worst = std::max(worst, total);
        buildFrame = std::max(buildFrame, frames);
        state.SetIterationTime(total / 1000.0);
        engine.SetRenderDevice(nullptr);
    }
    state.counters["worst_ms"] = worst;
    state.counters["build_frame_ms"] = buildFrame;
}
BENCHMARK(BM_MapSceneStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One frame while a fling glides the map through the middle levels: scroll view, camera,
// culling, every component's step, and the draw calls of what is on screen. With argument 0
// the culling keeps everything active, to show what the off-screen buttons would cost.
void BM_MapScrollFrame(benchmark::State& state) {
    OpenStore();
    engine::Engine engine;
    engine.SetScreen(480, 800);
    CountingDevice device;
    engine.SetRenderDevice(&device);
    scenes::RegisterAll(engine);
    CameraMovement::StarPointMoveIndex = -1;
    // Every level open with stars: every button on screen draws its face, stars and number.
    std::string progress;
    for (int level = 1; level <= 720; ++level)
        progress += "False," + std::to_string(level % 4) + ",1000,0,";
    engine::PlayerPrefs::SetString("DATA", progress);
    engine::PlayerPrefs::SetInt("one", 1);
    engine::PlayerPrefs::SetInt("LevelComplete", 719); // odd: no popup, no rate-us prompt
    engine.LoadSceneNow("MapScene");
    while (!AllBuilt())
        engine.Frame(STEP);
    engine.Frame(STEP);
    CameraMovement* cam = CameraMovement::mcamera;
    if (state.range(0) == 0)
        if (auto* culling = cam->GetComponent<MapCulling>()) culling->margin = 1000;
    engine::ScrollView* sv = cam->scroll.get();
    float top = cam->ContentYFor(-20), bottom = cam->ContentYFor(-190);
    sv->SetContentY(top);
    float step = 30; // canvas units a frame: a brisk scroll
    long quads = 0, frames = 0;
    for (auto _ : state) {
        float y = sv->ContentY() + step;
        if (y > bottom || y < top) step = -step;
        sv->SetContentY(y);
        engine.Frame(STEP);
        quads += device.quads;
        ++frames;
    }
    state.counters["quads_per_frame"] = double(quads) / double(std::max(frames, 1L));
    state.counters["texts_per_frame"] = double(device.texts);
    size_t active = 0;
    for (const auto& b : DataLoader::Data->listmap)
        active += b && b->activeSelf() ? 1 : 0;
    state.counters["buttons_active"] = double(active);
    engine.SetRenderDevice(nullptr);
}
BENCHMARK(BM_MapScrollFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Heap the map scene holds once built, beyond what the process held before it (the baked
// pictures, made once per process, are counted apart).
void BM_MapSceneMemory(benchmark::State& state) {
    OpenStore();
    double sceneMb = 0;
    for (auto _ : state) {
        engine::Engine engine;
        engine.SetScreen(480, 800);
        scenes::RegisterAll(engine);
        CameraMovement::StarPointMoveIndex = -1;
        size_t before = mallinfo2().uordblks;
        engine.LoadSceneNow("MapScene");
        while (!AllBuilt())
            engine.Frame(STEP);
        engine.Frame(STEP);
        size_t after = mallinfo2().uordblks;
        sceneMb = double(after - before) / (1024.0 * 1024.0);
    }
    const art::SpriteBank& bank = art::SpriteBank::Get();
    size_t pixels = 0;
    auto add = [&pixels](const engine::Sprite& s) { pixels += size_t(s.Width() * s.Height()); };
    for (const auto& s : bank.mapSprites)
        add(s);
    for (const auto& s : bank.mapPath)
        add(s);
    for (const auto& s : bank.mapBackdrops)
        add(s);
    add(bank.starMarker);
    state.counters["scene_MB"] = sceneMb;
    state.counters["map_pictures_MB"] = double(pixels * 4) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MapSceneMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
