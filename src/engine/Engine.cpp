/*
 * Forwards the engine's public calls to the one World it owns and keeps a process-wide pointer to
 * the live engine. Scene, screen, focus and frame calls pass straight through, while the audio
 * paths add a fallback device and a pause state. The static SceneManager calls are defined here
 * too and find their world through World::Current(), so they need a living engine. State outside
 * the World survives an engine and is put back separately, between engines.
 */
#include "engine/Engine.hpp"

#include "engine/Application.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/MainThread.hpp"
#include "engine/PictureCache.hpp"
#include "engine/Platform.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Random.hpp"
#include "engine/Renderer.hpp"
#include "engine/Resources.hpp"
#include "engine/SceneManager.hpp"
#include "engine/SpriteDetail.hpp"
#include "engine/Time.hpp"
#include "engine/World.hpp"

#include <cassert>

namespace engine {

namespace {
constinit Engine* g_engine = nullptr;
}

Engine::Engine() : world_(std::make_unique<World>()) {
    g_engine = this;
}

// The world is torn down by hand while g_engine is still set, so code run by that teardown can
// still reach Engine::Current(). Left to the member's own destruction, it would run after the
// pointer was cleared.
Engine::~Engine() {
    world_.reset();
    g_engine = nullptr;
}

Engine* Engine::Current() {
    return g_engine;
}

void Engine::ResetProcessState() {
    assert(!g_engine && "ResetProcessState while an engine runs; destroy the engine first.");
    Screen::width = 480;
    Screen::height = 800;
    Screen::dpi = 160;
    Time::Reset();
    Input::Reset();
    Random::InitState(0);
    PlayerPrefs::Close();
    PlayerPrefs::ResetFailures();
    Resources::ClearInline();
    Resources::SetRoot("");
    Application::ResetQuit();
    Application::Forget();
    Application::SetUrlOpener(nullptr);
    Application::SetClipboardWriter(nullptr);
    MainThread::Clear();
    MainThread::SetWakeUp(nullptr);
    SpriteDetail::Clear();
    PictureCache::Close();
    Camera::main = nullptr;
}

void Engine::RegisterScene(std::string name, std::function<void()> build) {
    world_->RegisterScene(std::move(name), std::move(build));
}

bool Engine::HasScene(std::string_view name) const {
    return world_->HasScene(name);
}

void Engine::LoadSceneNow(std::string_view name) {
    world_->LoadSceneNow(std::string(name));
}

// Null is stored as it is, unlike for the audio device: a frame then draws nothing.
void Engine::SetRenderDevice(RenderDevice* device) {
    world_->renderDevice = device;
}
RenderDevice* Engine::GetRenderDevice() const {
    return world_->renderDevice;
}

void Engine::SetAudioDevice(AudioDevice* device) {
    // Null means no sound hardware: fall back to the silent device, never to nothing.
    if (device)
        world_->audioDevice = device;
    else
        world_->ResetAudioDevice();
}
AudioDevice* Engine::GetAudioDevice() const {
    return world_->audioDevice;
}

void Engine::SetScreen(int width, int height, float dpi) {
    world_->SetScreen(width, height, dpi);
}

void Engine::FeedApplicationPause(bool paused) {
    world_->SetApplicationPaused(paused);
    // Must follow SetApplicationPaused, whose result it reads. Pauses nest, so after two pauses
    // and one resume the app is still in the background and paused alone would wake the sound too
    // early.
    if (world_->audioDevice) world_->audioDevice->SetPaused(world_->InBackground());
}

void Engine::FeedApplicationFocus(bool hasFocus) {
    world_->SetApplicationFocus(hasFocus);
}

void Engine::Frame(float dt) {
    world_->Frame(dt);
}

bool Engine::NeedsEveryFrame() const {
    return world_->NeedsEveryFrame();
}

double Engine::SecondsUntilDue() const {
    return world_->SecondsUntilDue();
}

World& Engine::GetWorld() {
    return *world_;
}

void SceneManager::LoadScene(const std::string& name) {
    World* w = World::Current();
    assert(w && "No engine exists. Create an engine::Engine first.");
    // An unknown name leaves the current scene running, as no request is made.
    if (!w->HasScene(name)) {
        Log("Scene \"" + name + "\" is not registered");
        return;
    }
    w->RequestScene(name);
}

const std::string& SceneManager::ActiveScene() {
    World* w = World::Current();
    assert(w && "No engine exists. Create an engine::Engine first.");
    return w->ActiveSceneName();
}

} // namespace engine
