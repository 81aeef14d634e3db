/*
 * Puts the engine's process-wide state (preferences, resources, random source, quit flag) into a
 * known condition, then owns one engine that a test drives by hand. Engine time moves only when a
 * frame is run: each frame's length is passed to the engine and added to elapsed_, and the longer
 * runs are loops over Frame. Pointer and key calls only feed the input, so a test has to run a
 * frame after them. As that state is static, two harnesses alive at once would overwrite each
 * other's setup.
 */
#include "support/Harness.hpp"

#include "engine/Application.hpp"
#include "engine/Input.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Random.hpp"
#include "engine/Renderer.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"
#include "game/product/Product.hpp"
#include "game/progress/PlayerUtils.hpp"

#include <atomic>
#include <random>
#include <unistd.h>

namespace test {

Harness::Harness(uint64_t seed, double step) : step_(step) {
    // The capture starts first and the destructor drops it last, so it spans the engine's whole
    // life.
    log_ = std::make_unique<engine::LogCapture>();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::ResetFailures();
    game::PlayerUtils::ForgetUnsaved();
    engine::PlayerPrefs::OpenInMemory();
    engine::Resources::ClearInline();
    engine::Resources::SetRoot("");
    engine::Random::InitState(seed);
    engine::Application::ResetQuit();
    // The game as a run of it gives itself to the engine, with the built-in settings.
    game::Product::Install();
    engine_ = std::make_unique<engine::Engine>();
    engine_->SetScreen(480, 800, 160);
}

Harness::~Harness() {
    // The engine goes first, while the store, the resources and the log its teardown may touch are
    // still in place.
    engine_.reset();
    engine::PlayerPrefs::Close();
    engine::Resources::ClearInline();
    log_.reset();
}

void Harness::SetResource(std::string name, std::string text) {
    engine::Resources::SetInline(std::move(name), std::move(text));
}

void Harness::UseAssetsFolder() {
    engine::Resources::SetRoot(std::string(GF_SOURCE_DIR) + "/assets");
}

void Harness::Register(std::string name, std::function<void()> build) {
    engine_->RegisterScene(std::move(name), std::move(build));
}

void Harness::Load(const std::string& name) {
    engine_->LoadSceneNow(name);
}

void Harness::FrameOf(double seconds) {
    engine_->Frame(float(seconds));
    elapsed_ += seconds;
}

void Harness::Frame() {
    engine_->Frame(float(step_));
    elapsed_ += step_;
}

void Harness::Frames(int count) {
    for (int i = 0; i < count; ++i)
        Frame();
}

void Harness::Seconds(double seconds) {
    // Time rounds up to whole frames: 0.02 s at 1/60 runs two. The 1e-9 absorbs rounding in the
    // sum, which could otherwise cost an extra frame.
    double end = elapsed_ + seconds - 1e-9;
    while (elapsed_ < end)
        Frame();
}

bool Harness::RunUntil(const std::function<bool()>& cond, double maxSeconds) {
    // The condition is tested before the first frame and again after the last one, so one that
    // already holds costs no time.
    double end = elapsed_ + maxSeconds;
    while (!cond()) {
        if (elapsed_ >= end) return false;
        Frame();
    }
    return true;
}

void Harness::Press(engine::Vec2 screen) {
    engine::Input::FeedPointerDown(screen);
}
void Harness::Move(engine::Vec2 screen) {
    engine::Input::FeedPointerMove(screen);
}
void Harness::Release(engine::Vec2 screen) {
    engine::Input::FeedPointerUp(screen);
}

engine::Vec2 Harness::WorldToScreenTopLeft(engine::Vec2 world) const {
    engine::Camera* cam = engine::Camera::main;
    if (!cam) return world;
    engine::Vec2 s = cam->WorldToScreenPoint({world, 0});
    // The camera counts y from the bottom, the pointer from the top: on the 800-pixel screen 200
    // becomes 600.
    return {s.x, float(engine::Screen::height) - s.y};
}

void Harness::PressWorld(engine::Vec2 world) {
    Press(WorldToScreenTopLeft(world));
}
void Harness::MoveWorld(engine::Vec2 world) {
    Move(WorldToScreenTopLeft(world));
}
void Harness::ReleaseWorld(engine::Vec2 world) {
    Release(WorldToScreenTopLeft(world));
}
void Harness::BackKey() {
    engine::Input::FeedBackKey();
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, the counter the folders within
    // one.
    path_ = std::filesystem::temp_directory_path() /
            ("glimmerfizz-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code a failed removal is ignored; an exception leaving a destructor would end
    // the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace test
