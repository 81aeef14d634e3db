#pragma once
// The engine instance: owns the scene's objects and runs one frame at a time in a fixed order.
//
// One frame:
//   1. queued platform events -> input state; pointer down/up to the collider under the pointer
//   2. Start of components that became active since the last frame
//   3. Update of every active, enabled component, in creation order
//   4. routines whose wait is over: one-frame waits, then timed waits; then delayed calls
//   5. animation clips and tweens advance by scaled time; clip events fire
//   6. render
//   7. end-of-frame waits resume
//   8. deferred and delayed destroys happen
//   9. a scene load requested during the frame happens

#include "engine/Math.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class RenderDevice;
class AudioDevice;
class World;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live instance; only one exists at a time.
    static Engine* Current();
    // Everything the engine keeps for the whole process (screen, clock, input, random source,
    // preference store, resources, application settings, posted work, sharper pictures, the
    // picture cache) back to how a fresh process starts. Only while no engine exists.
    static void ResetProcessState();

    // Scenes are built by name: the builder creates the scene's objects.
    void RegisterScene(std::string name, std::function<void()> build);
    bool HasScene(std::string_view name) const;
    // Loads at once (before the first frame); during a frame use SceneManager::LoadScene.
    void LoadSceneNow(std::string_view name);

    // Devices may be null: nothing is drawn, nothing is heard.
    void SetRenderDevice(RenderDevice* device);
    RenderDevice* GetRenderDevice() const;
    void SetAudioDevice(AudioDevice* device);
    AudioDevice* GetAudioDevice() const;

    // Screen size in pixels and density in dots per inch.
    void SetScreen(int width, int height, float dpi = 160.0f);

    // The app went to (true) or came back from (false) the background; calls nest. In the
    // background the game stands frozen (World::InBackground).
    void FeedApplicationPause(bool paused);
    // The window lost (false) or regained (true) the focus: another window is in front.
    void FeedApplicationFocus(bool hasFocus);

    // Runs one whole frame; dt is the real time since the last frame in seconds.
    void Frame(float dt);
    // Whether the next frame may be late without any effect but its lateness while the clock
    // stands still (time scale 0): false when something advances with every frame (a routine
    // waiting for the next frame or its end, a component to start, a scene to load, work
    // posted to the main thread, the pointer held down).
    bool NeedsEveryFrame() const;
    // Unscaled seconds until the next frame could change anything without input or an event
    // (World::SecondsUntilDue): 0 when something advances with every frame, infinity when
    // nothing is due.
    double SecondsUntilDue() const;

    World& GetWorld();

private:
    std::unique_ptr<World> world_;
};

} // namespace engine
