#pragma once
// Engine internals: the object store and the schedulers behind the frame steps.
// Game code uses GameObject, Component, Time and the free functions instead.

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Routine.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RenderDevice;
class AudioDevice;
class Camera;
class Renderer;

struct TweenState;

struct RoutineState {
    enum class Wait { None, NextFrame, Seconds, EndOfFrame, Routine };
    Routine::Handle handle;
    Ref<Component> owner;
    Component* ownerRaw = nullptr;
    Wait wait = Wait::None;
    double due = 0;                                   // Seconds: scaled time at which it resumes
    std::function<bool()> ready;                      // NextFrame: only once this holds
    uint64_t waitPhase = 0;                           // phase counter when the wait began
    int64_t waitFrame = 0;                            // frame in which the wait began
    std::weak_ptr<RoutineState> waitingOn;            // Routine wait
    std::vector<std::weak_ptr<RoutineState>> waiters; // routines waiting for this one
    bool running = false;
    bool finished = false;
    bool killed = false;
    bool inTimedResume = false; // resumed by a timed wait, not yet suspended again
    double timedBase = 0;       // due time of the wait that resumed it
};

class World {
public:
    World();
    ~World();

    static World* Current();

    // ---- Objects
    GameObject* NewObject(std::string name);
    void OnComponentAttached(Component& component);
    void SetActive(GameObject& object, bool value);
    void SetComponentEnabled(Component& component, bool value);
    // The object's effective activity changed through its parent.
    void OnActivityChanged(GameObject& object, bool nowActive);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void QueueDestroyDelayed(GameObject& object, float delay);
    void MarkDontDestroyOnLoad(GameObject& object);
    GameObject* FindObject(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    const std::vector<Component*>& Components() const { return components_; }
    // The canvases among them, in the same order (entries may be null until the frame ends).
    const std::vector<Component*>& Canvases() const { return canvases_; }

    // Templates and scenes build inside a scope; Awake/OnEnable run when the outermost closes.
    void BeginBuild();
    void EndBuild();

    // ---- Routines and delayed calls
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutinesOf(const Component& owner);
    void SuspendOn(RoutineState& state, RoutineState::Wait wait, double seconds);
    void SuspendOnRoutine(RoutineState& waiter, const std::shared_ptr<RoutineState>& target);
    void Invoke(Component& owner, std::function<void()> fn, float delay);
    void CancelInvokes(const Component& owner);
    bool HasInvokes(const Component& owner) const;

    // ---- Scenes
    void RegisterScene(std::string name, std::function<void()> build);
    bool HasScene(std::string_view name) const;
    void RequestScene(std::string name);
    void LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_; }

    // ---- Frame
    void Frame(float dt);
    // Whether something advances with every frame whatever the clock says: a routine waiting
    // for the next frame or the end of one, a component to start, a scene to load, work posted
    // to the main thread, or the pointer held down.
    bool NeedsEveryFrame() const;
    // Real seconds from the end of this frame until a frame could change anything without
    // input or an event: 0 when something advances with every frame (NeedsEveryFrame, an Update
    // due in any frame, a clip or tween on the move, or one of the two frames after one in
    // which anything happened); else the nearest of the Updates' due times (UpdateDueIn) and
    // the scaled waits, delayed calls and delayed destroys; infinity when nothing is due.
    double SecondsUntilDue() const;
    // The app went to (true) or came back from (false) the background. Calls nest: a window
    // minimised while a full-screen ad is in front stays in the background until both end.
    void SetApplicationPaused(bool paused);
    // In the background the game stands frozen, as a phone freezes it: its scaled clock stops
    // and only objects kept running in the background (KeepRunningInBackground) start, update,
    // resume their routines and take button presses. Platform events, unscaled delayed work,
    // drawing and destroys go on.
    bool InBackground() const { return backgroundDepth_ > 0; }
    // Whether this component takes its frame steps now.
    bool Runs(const Component& component) const;
    void SetApplicationFocus(bool hasFocus);
    void SetScreen(int width, int height, float dpi);

    // Tweens live here so they die with the engine; Tween's functions reach them.
    std::vector<std::shared_ptr<TweenState>> tweens;
    // The UI event system's press in progress.
    Ref<Component> uiPressed; // a Button
    Ref<Component> uiScroll;  // a ScrollView
    Ref<Component> uiFocused; // the Button the keyboard focus ring is on
    Vec2 uiDownPos, uiLastPos;
    float uiScale = 1;

    RenderDevice* renderDevice = nullptr;
    AudioDevice* audioDevice = nullptr; // never null: the engine's silent device by default
    void ResetAudioDevice() { audioDevice = silentAudio_.get(); }
    // Unscaled seconds since the engine started, for audio bookkeeping.
    double unscaledClock = 0;

private:
    void ActivateTree(GameObject& object, bool parentActive);
    void DeactivateTree(GameObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AwakeAndEnable(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    // Takes the component out of the frame steps' lists (compacted at the end of the frame).
    void ForgetComponent(Component& component);
    void FinishRoutine(RoutineState& state);
    bool OwnerRuns(const RoutineState& state) const {
        const Component* owner = state.owner.get();
        return !owner || Runs(*owner);
    }
    void Resume(RoutineState& state);
    void StepStart();
    void StepUpdate();
    void StepRoutines();
    void StepAnimate();
    void StepRender();
    void StepEndOfFrame();
    void StepDestroy();
    void StepSceneLoad();
    void DispatchPointer();
    void CompactLists();

    struct Invocation {
        Ref<Component> owner;
        const Component* ownerRaw;
        double due;
        std::function<void()> fn;
        uint64_t phase;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // The same components, filtered for the update and animate steps, in the same order.
    std::vector<Component*> updaters_;
    std::vector<Component*> animations_;
    // The renderers and the canvases among components_, in the same order: a map of hundreds of
    // buttons, most of them switched off, has thousands of other components that a frame's
    // drawing and the UI's look for what is in front never need.
    std::vector<Component*> renderers_;
    std::vector<Component*> canvases_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<Invocation> invokes_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<GameObject>> pendingAwake_;
    // The renderers drawn this frame with their sort keys (kept to spare an allocation a frame).
    struct Drawn {
        Renderer* renderer;
        int order;
        float z;
    };
    std::vector<Drawn> drawList_;
    int buildDepth_ = 0;
    uint64_t nextOrder_ = 1;
    uint64_t phase_ = 1; // advances at every frame step boundary
    std::map<std::string, std::function<void()>, std::less<>> scenes_;
    std::string pendingScene_;
    bool scenePending_ = false;
    std::string activeScene_;
    Ref<Component> pointerDownTarget_;
    std::unique_ptr<AudioDevice> silentAudio_;
    bool componentsDirty_ = false;
    double quietSeconds_ = 0; // unscaled time since the player last did anything
    // Counts what happened (a routine resumed, a delayed call or a Start ran, a component was
    // switched on or off, an object went, a scene loaded, input or posted work arrived, the app
    // lost the focus or went to the background), and the frames in a row that ended with
    // nothing new since the last: an Update answers a change in the next frame.
    uint64_t happenings_ = 0;
    uint64_t happeningsAtFrameEnd_ = 0;
    int quietFrames_ = 0;
    int backgroundDepth_ = 0;
};

} // namespace engine
