/*
 * Runs the engine from one World object, which owns the game objects, keeps flat lists of their
 * components for the frame steps, and schedules coroutines, delayed calls, destroys and scene
 * loads. Frame advances the clock, then goes through input, posted work, Start, Update, routines,
 * animation, drawing, end-of-frame waits, destroys and a requested scene load, in that order.
 * Requests made by game callbacks go into queues that a later step empties, and queued work holds
 * Ref handles that are tested before use. phase_ tells waits begun in the running step from older
 * ones; happenings_ counts activity, so that SecondsUntilDue can say how long no frame is needed.
 */
#include "engine/World.hpp"

#include "engine/Animation.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/MainThread.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Platform.hpp"
#include "engine/Renderer.hpp"
#include "engine/SilentAudioDevice.hpp"
#include "engine/Time.hpp"
#include "engine/Tween.hpp"
#include "engine/UI.hpp"

#include <algorithm>
#include <cassert>
#include <limits>

namespace engine {

namespace {
// Set by the World constructor and cleared by its destructor. constinit makes it null before any
// static constructor runs, so early readers see no engine.
constinit World* g_world = nullptr;
// A timed wait resumes on the first frame at or after its due time; this absorbs the rounding
// of summed frame steps (12 steps of 1/60 s must count as 0.2 s).
constexpr double TIME_EPSILON = 1e-6;
} // namespace

World* World::Current() {
    return g_world;
}

// Time, Input and MainThread keep static state that outlives a World, so it is reset here; a
// second engine in the same process would otherwise begin with the first one's state.
World::World() : silentAudio_(std::make_unique<SilentAudioDevice>()) {
    assert(!g_world && "Only one engine may exist at a time. Destroy the old one first.");
    g_world = this;
    audioDevice = silentAudio_.get();
    Time::Reset();
    Input::Reset();
    MainThread::Clear();
}

// Queues only the roots, as DestroyNow takes the children along. Objects marked to survive scene
// loads go too.
World::~World() {
    // Tear down every object as a scene unload would, so OnDestroy clears static handles.
    for (auto& obj : objects_)
        if (!obj->transform_.parent_ && !obj->destroyQueued_) QueueDestroy(*obj);
    // Must run while g_world is still set, so that OnDestroy handlers can reach World::Current().
    StepDestroy();
    routines_.clear();
    tweens.clear();
    objects_.clear();
    MainThread::Clear();
    g_world = nullptr;
    Camera::main = nullptr;
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(std::string name) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    obj->order_ = nextOrder_++;
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    // Outside a build nothing needs waking here: the object has no components yet, and
    // OnComponentAttached wakes each one as it arrives.
    if (buildDepth_ > 0) pendingAwake_.emplace_back(raw);
    return raw;
}

// Files the component in the lists the frame steps walk, in attach order. ForgetComponent repeats
// the same kind tests, so a new list needs a line in both. On an inactive object the component
// stays asleep until AwakeAndEnable reaches it.
void World::OnComponentAttached(Component& c) {
    c.order_ = nextOrder_++;
    components_.push_back(&c);
    if (!c.HasKind(Component::KindNoUpdate)) updaters_.push_back(&c);
    if (c.HasKind(Component::KindAnimation)) animations_.push_back(&c);
    if (c.HasKind(Component::KindRenderer)) renderers_.push_back(&c);
    if (c.HasKind(Component::KindCanvas)) canvases_.push_back(&c);
    GameObject& obj = c.gameObject();
    if (buildDepth_ > 0) { // the build scope wakes the new parts when it closes
        pendingAwake_.emplace_back(&obj);
        return;
    }
    if (obj.activeInHierarchy()) {
        // Set before the call, so that an activation triggered from inside Awake does not run
        // Awake a second time.
        c.awoken_ = true;
        c.Awake();
        // Awake is game code and may have disabled the component, switched the object off or
        // queued a destroy, so the conditions are read after it.
        if (c.enabled_ && obj.activeInHierarchy() && !c.destroyQueued_) EnableComponent(c);
    }
}

// onEnableCalled_ keeps OnEnable and OnDisable strictly alternating, whichever path leads here. It
// is set before the callback, so a nested enable returns at once.
void World::EnableComponent(Component& c) {
    if (c.onEnableCalled_) return;
    c.onEnableCalled_ = true;
    ++happenings_;
    c.OnEnable();
    // startQueued_ prevents a second entry when a component is switched off and on again before
    // StepStart has run.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(Ref<Component>(&c));
    }
}

void World::DisableComponent(Component& c) {
    if (!c.onEnableCalled_) return;
    c.onEnableCalled_ = false;
    ++happenings_;
    c.OnDisable();
}

// Works in two passes, so all components present at the start have had Awake before the first
// OnEnable among them. Parts already awake are skipped in the first pass, so reactivating an
// object gives OnEnable without a second Awake. The recursion checks each child's own activity,
// which leaves switched-off branches asleep.
void World::AwakeAndEnable(GameObject& object) {
    if (!object.activeInHierarchy() || object.destroyQueued_) return;
    // Copy: Awake may add components or children.
    std::vector<Ref<Component>> comps;
    for (auto& c : object.components_)
        comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c || c->awoken_ || c->destroyQueued_) continue;
        c->awoken_ = true;
        c->Awake();
    }
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (c && c->awoken_ && c->enabled_ && !c->destroyQueued_ && object.activeInHierarchy())
            EnableComponent(*c);
    }
    // Copied only now, so children added by the callbacks above are included, while changes made
    // by the children's own callbacks cannot upset the loop.
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : object.transform_.children_)
        kids.emplace_back(&t->gameObject());
    for (auto& k : kids)
        if (GameObject* g = k.get()) AwakeAndEnable(*g);
}

void World::ActivateTree(GameObject& object, bool /*parentActive*/) {
    AwakeAndEnable(object);
}

// Expects the activity flag to be changed already. Routines stop before OnDisable runs, and
// children that were switched off themselves are passed over because their branch was inactive
// before.
void World::DeactivateTree(GameObject& object) {
    for (auto& c : object.components_) {
        // A routine dies with its object's activity, even on a disabled component.
        StopRoutinesOf(*c);
        if (c->onEnableCalled_) DisableComponent(*c);
    }
    for (Transform* t : object.transform_.children_)
        if (t->gameObject().activeSelf_) DeactivateTree(t->gameObject());
}

// Compares effective activity before and after the write. Under an inactive parent both are false,
// so only the flag changes and no callback runs.
void World::SetActive(GameObject& object, bool value) {
    if (object.activeSelf_ == value) return;
    bool wasActive = object.activeInHierarchy();
    object.activeSelf_ = value;
    GameObject::ActivityChanged();
    bool isActive = object.activeInHierarchy();
    if (!wasActive && isActive) {
        // In a build the waking is put off to EndBuild. AwakeAndEnable checks activity again
        // there, so an object switched on and then off within the scope stays asleep.
        if (buildDepth_ > 0)
            pendingAwake_.emplace_back(&object);
        else
            ActivateTree(object, true);
    }
    // Not put off in a build: components that were never enabled have onEnableCalled_ false and
    // get no OnDisable.
    if (wasActive && !isActive) DeactivateTree(object);
}

void World::OnActivityChanged(GameObject& object, bool nowActive) {
    if (nowActive) {
        if (buildDepth_ > 0)
            pendingAwake_.emplace_back(&object);
        else
            AwakeAndEnable(object);
    } else {
        DeactivateTree(object);
    }
}

void World::SetComponentEnabled(Component& c, bool value) {
    if (c.enabled_ == value) return;
    c.enabled_ = value;
    // A component not yet awake only stores the flag; AwakeAndEnable reads it when the component
    // wakes.
    if (buildDepth_ > 0 || !c.awoken_ || c.destroyQueued_) return;
    if (!c.gameObject().activeInHierarchy()) return;
    if (value)
        EnableComponent(c);
    else
        DisableComponent(c);
}

// Only flags and queues: the object stays allocated until StepDestroy. The flag hides it from
// FindObject at once and makes repeated calls harmless.
void World::QueueDestroy(GameObject& object) {
    if (object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyQueue_.emplace_back(&object);
}

// From here on StepUpdate skips the component, though OnDisable and OnDestroy wait for
// StepDestroy.
void World::QueueDestroy(Component& component) {
    if (component.destroyQueued_) return;
    component.destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(&component);
}

// The delay counts in scaled time. Asked for at clock 10 with a delay of 2, it is due at 12, which
// takes 4 real seconds at time scale 0.5. The object is not flagged until then, so it can still be
// found and used.
void World::QueueDestroyDelayed(GameObject& object, float delay) {
    delayedDestroys_.push_back({Ref<GameObject>(&object), Time::timeAsDouble + double(delay)});
}

// Marks the root because LoadSceneNow tests roots only; a mark on a child alone would not save it.
void World::MarkDontDestroyOnLoad(GameObject& object) {
    object.transform_.root().gameObject().dontDestroyOnLoad_ = true;
}

// Walks the objects in creation order, so the oldest match wins. Inactive objects are not found.
GameObject* World::FindObject(std::string_view name) const {
    for (auto& obj : objects_)
        if (obj->name == name && !obj->destroyQueued_ && obj->activeInHierarchy()) return obj.get();
    return nullptr;
}

void World::BeginBuild() {
    ++buildDepth_;
}

void World::EndBuild() {
    assert(buildDepth_ > 0 && "EndBuild without BeginBuild");
    // Only the outermost scope wakes anything, so a template built inside a scene wakes together
    // with the scene.
    if (--buildDepth_ > 0) return;
    // Wake every object created during the build that is a root of the new trees.
    std::vector<Ref<GameObject>> pending;
    // Swapped out first, so that a build opened by some Awake fills a fresh list and wakes its own
    // objects when it closes. An object can be listed several times, once for itself and once per
    // component added; the first entry does the work and the flags make the rest do nothing.
    pending.swap(pendingAwake_);
    // Creation order: a parent wakes before its children, as the tree was built.
    for (auto& ref : pending)
        if (GameObject* g = ref.get()) AwakeAndEnable(*g);
}

// Ends pending work first, then OnDisable, then OnDestroy. OnDestroy pairs with Awake, so a
// component that never woke gets neither callback.
void World::DestroyComponentNow(Component& c) {
    StopRoutinesOf(c);
    CancelInvokes(c);
    if (c.onEnableCalled_) DisableComponent(c);
    if (c.awoken_) c.OnDestroy();
    auto& comps = c.gameObject().components_;
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
    // The frame lists hold raw pointers, so their entries must be nulled before the erase below
    // lets go of the component.
    ForgetComponent(c);
    if (it != comps.end()) comps.erase(it);
}

// Destroys the object and its subtree at once; the reference is dead on return. Called from
// StepDestroy, outside the loops over the component lists.
void World::DestroyNow(GameObject& object) {
    // Children first leave with their parent.
    std::vector<Transform*> kids = object.transform_.children_;
    for (auto& c : object.components_) {
        StopRoutinesOf(*c);
        CancelInvokes(*c);
        if (c->onEnableCalled_) DisableComponent(*c);
    }
    // A separate loop, so that every component here is already disabled when the first OnDestroy
    // runs.
    for (auto& c : object.components_)
        if (c->awoken_) c->OnDestroy();
    // Uses the copied list because each child calls DetachFromParent in its own DestroyNow. This
    // object's components are still allocated while the children's callbacks run.
    for (Transform* k : kids)
        DestroyNow(k->gameObject());
    for (auto& c : object.components_)
        ForgetComponent(*c);
    object.transform_.DetachFromParent();
    object.MarkDestroyed();
    for (auto& c : object.components_)
        c->MarkDestroyed();
    auto it =
        std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &object; });
    // Frees the object and shifts the later entries, so no caller may be walking objects_ at this
    // point.
    if (it != objects_.end()) objects_.erase(it);
}

// ---------------------------------------------------------------- routines

bool RoutineHandle::Running() const {
    // False once the state has expired, which happens after CompactLists drops a finished routine.
    // A routine that stopped itself counts as not running even before it next suspends.
    auto s = state_.lock();
    return s && !s->finished && !s->killed;
}

void RoutineHandle::await_suspend(Routine::Handle waiter) const {
    RoutineState* ws = waiter.promise().state;
    assert(ws && "A routine must be started with StartRoutine before it can wait.");
    // The target pointer may be empty if that routine is long gone; SuspendOnRoutine then turns
    // this into a wait for the next frame.
    World::Current()->SuspendOnRoutine(*ws, state_.lock());
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    assert(s && "A routine must be started with StartRoutine before it can wait.");
    World::Current()->SuspendOn(*s, RoutineState::Wait::Seconds, double(seconds));
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    assert(s && "A routine must be started with StartRoutine before it can wait.");
    World::Current()->SuspendOn(*s, RoutineState::Wait::NextFrame, 0);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    assert(s && "A routine must be started with StartRoutine before it can wait.");
    World::Current()->SuspendOn(*s, RoutineState::Wait::NextFrame, 0);
    // Assigned after SuspendOn, which clears ready; the other way round the condition would be
    // lost and the routine would resume on the next frame regardless.
    s->ready = ready;
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    assert(s && "A routine must be started with StartRoutine before it can wait.");
    World::Current()->SuspendOn(*s, RoutineState::Wait::EndOfFrame, 0);
}

// Takes over the coroutine and runs it inside this call up to its first wait. A short routine may
// therefore be finished on return, and its handle then reports not running. An empty routine or an
// inactive owner gives an empty handle.
RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner.destroyQueued_ || !owner.gameObject().activeInHierarchy()) {
        Log("Routine not started: object \"" + owner.gameObject().name + "\" is inactive");
        // Release gave up the routine's ownership, so the coroutine frame has to be freed by hand
        // on this path.
        h.destroy();
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = h;
    state->owner = Ref<Component>(&owner);
    state->ownerRaw = &owner;
    h.promise().state = state.get();
    // Must come before Resume: if the routine waits on another one at once, SuspendOnRoutine looks
    // it up in routines_.
    routines_.push_back(state);
    RoutineHandle handle{state};
    Resume(*state);
    return handle;
}

// Records what the routine waits for, plus the phase and frame in which the wait began. The steps
// compare those marks to avoid resuming a routine twice in one pass.
void World::SuspendOn(RoutineState& s, RoutineState::Wait wait, double seconds) {
    s.wait = wait;
    s.ready = nullptr;
    s.waitPhase = phase_;
    s.waitFrame = Time::frameCount;
    if (wait == RoutineState::Wait::Seconds) {
        // A routine resumed by a timed wait counts its next wait from the due time of the
        // last one, so a loop of one-second waits never drifts with the frame rate.
        double base = s.inTimedResume ? s.timedBase : Time::timeAsDouble;
        // For example, a wait due at 5.0 that resumes at 5.016 sets timedBase to 5.0, so a
        // following one-second wait is due at 6.0 and not at 6.016.
        s.due = base + seconds;
    }
    // The old due time serves one wait only; after any other kind of wait, the next timed one
    // counts from the clock again.
    s.inTimedResume = false;
}

void World::SuspendOnRoutine(RoutineState& waiter, const std::shared_ptr<RoutineState>& target) {
    waiter.inTimedResume = false;
    waiter.waitPhase = phase_;
    if (!target || target->finished || target->killed) {
        // Already over: resume on the next frame rather than recursing now.
        waiter.wait = RoutineState::Wait::NextFrame;
        waiter.waitFrame = Time::frameCount;
        return;
    }
    waiter.wait = RoutineState::Wait::Routine;
    waiter.waitingOn = target;
    // The target keeps weak pointers, and only routines_ holds the shared pointer for this state,
    // so it is searched by address.
    for (auto& w : routines_)
        if (w.get() == &waiter) target->waiters.push_back(w);
}

void World::Resume(RoutineState& s) {
    if (s.finished || s.killed) return;
    ++happenings_;
    s.wait = RoutineState::Wait::None;
    // Tells FinishRoutine that the coroutine is executing. Destroying a coroutine that is not
    // suspended is undefined behaviour, so a stop from inside only sets killed, and the check
    // after resume() finishes the job.
    s.running = true;
    s.handle.resume();
    s.running = false;
    s.inTimedResume = false;
    if (s.killed || s.handle.done()) FinishRoutine(s);
}

// Ends a routine, whether it ran out or was stopped, and resumes those waiting for it right here,
// inside the caller. Any call that stops routines can therefore run other routines' code.
void World::FinishRoutine(RoutineState& s) {
    if (s.finished) return;
    if (s.running) { // stopped from inside itself: finish once it suspends
        s.killed = true;
        return;
    }
    // Set before the frame is destroyed, so that a local's destructor which stops this routine
    // again returns early.
    s.finished = true;
    s.killed = true;
    if (s.handle) s.handle.destroy();
    s.handle = nullptr;
    // Moved out first, so the loop does not depend on the state's own list while resumed routines
    // run.
    auto waiters = std::move(s.waiters);
    for (auto& w : waiters)
        if (auto ws = w.lock(); ws && ws->wait == RoutineState::Wait::Routine) Resume(*ws);
}

void World::StopRoutine(const RoutineHandle& handle) {
    if (auto s = handle.State().lock()) FinishRoutine(*s);
}

void World::StopRoutinesOf(const Component& owner) {
    // Reads size() on each turn because resumed waiters may start routines. Finished entries stay
    // in place until CompactLists, so the indexes hold.
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i]; // keep alive: finishing may resume waiters
        if (s->ownerRaw == &owner && !s->finished) FinishRoutine(*s);
    }
}

// Stores the current phase so that StepRoutines can hold back calls made while it runs. With zero
// delay, a call made in Update runs later in the same frame, but one made by a routine in
// StepRoutines waits for the next frame.
void World::Invoke(Component& owner, std::function<void()> fn, float delay) {
    invokes_.push_back({Ref<Component>(&owner), &owner, Time::timeAsDouble + double(delay),
                        std::move(fn), phase_});
}

void World::CancelInvokes(const Component& owner) {
    std::erase_if(invokes_, [&](const Invocation& i) { return i.ownerRaw == &owner; });
}

bool World::HasInvokes(const Component& owner) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const Invocation& i) { return i.ownerRaw == &owner; });
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, std::function<void()> build) {
    // Registering a name again replaces its build function.
    scenes_[std::move(name)] = std::move(build);
}

bool World::HasScene(std::string_view name) const {
    // The map's std::less<> comparator allows a lookup by string_view without building a string.
    return scenes_.find(name) != scenes_.end();
}

// Keeps one request: with several in a frame the last one wins. The name is not checked until
// StepSceneLoad runs at the end of the frame.
void World::RequestScene(std::string name) {
    pendingScene_ = std::move(name);
    scenePending_ = true;
}

// An unregistered name is logged and the current scene stays. Otherwise the roots not marked as
// kept are queued with their children.
void World::LoadSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log("Scene \"" + name + "\" is not registered");
        return;
    }
    for (auto& obj : objects_)
        if (!obj->transform_.parent_ && !obj->dontDestroyOnLoad_) QueueDestroy(*obj);
    // Empties the queues before the build, so the old scene's OnDestroy calls cannot clear handles
    // the new scene has just set. They still see the old scene name.
    StepDestroy();
    activeScene_ = name;
    BeginBuild();
    it->second();
    EndBuild();
}

// ---------------------------------------------------------------- frame

void World::SetScreen(int width, int height, float dpi) {
    Screen::width = width;
    Screen::height = height;
    Screen::dpi = dpi;
}

void World::SetApplicationPaused(bool paused) {
    ++happenings_;
    // Two pauses and one resume go 0, 1, 2, 1, which is still background. The max keeps an
    // unmatched resume at 0.
    backgroundDepth_ = paused ? backgroundDepth_ + 1 : std::max(0, backgroundDepth_ - 1);
    // Collected first, as the handlers may create or destroy components. Disabled components are
    // told as well: only being awake and active counts.
    std::vector<Ref<Component>> comps;
    for (Component* c : components_)
        if (c && c->awoken_ && c->gameObject().activeInHierarchy()) comps.emplace_back(c);
    for (auto& r : comps)
        if (Component* c = r.get()) c->OnApplicationPause(paused);
}

void World::SetApplicationFocus(bool hasFocus) {
    ++happenings_;
    std::vector<Ref<Component>> comps;
    for (Component* c : components_)
        if (c && c->awoken_ && c->gameObject().activeInHierarchy()) comps.emplace_back(c);
    for (auto& r : comps)
        if (Component* c = r.get()) c->OnApplicationFocus(hasFocus);
}

bool World::Runs(const Component& component) const {
    return backgroundDepth_ == 0 || component.gameObject().runsInBackground();
}

void World::Frame(float dt) {
    // Time first: everything in this frame sees the same clock. In the background the game's
    // clock stands still whatever its time scale says.
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = InBackground() ? 0.0f : dt * Time::timeScale;
    // The first frame has no history and takes its step as it is. Later the value moves a fifth of
    // the way: 0.016 before and a step of 0.036 give 0.0128 + 0.0072 = 0.020.
    Time::smoothDeltaTime = Time::frameCount == 0
                                ? Time::deltaTime
                                : Time::smoothDeltaTime * 0.8f + Time::deltaTime * 0.2f;
    // Summed in double, since a float total would lose small steps as it grows; the float clocks
    // are copies of these sums.
    Time::timeAsDouble += double(Time::deltaTime);
    Time::unscaledTimeAsDouble += double(dt);
    Time::time = float(Time::timeAsDouble);
    Time::unscaledTime = float(Time::unscaledTimeAsDouble);
    unscaledClock = Time::unscaledTimeAsDouble;
    // Raised before the steps, so a wait begun in this frame carries the current count and
    // StepRoutines leaves it for the next one.
    ++Time::frameCount;

    ++phase_;
    Input::BeginFrame(float(Screen::height));
    if (Input::Touched() || !MainThread::Empty()) ++happenings_;
    UiSystem::KeyboardStep();
    DispatchPointer();
    MainThread::Drain(Time::unscaledTimeAsDouble);
    ++phase_;
    StepStart();
    ++phase_;
    StepUpdate();
    ++phase_;
    StepRoutines();
    ++phase_;
    StepAnimate();
    ++phase_;
    StepRender();
    ++phase_;
    StepEndOfFrame();
    ++phase_;
    StepDestroy();
    StepSceneLoad();
    // Comes last because the steps walk the lists by index and rely on entries being nulled, not
    // moved.
    CompactLists();
    // What happened between frames (the app sent to the background, the focus lost) counts too.
    quietFrames_ = happenings_ == happeningsAtFrameEnd_ ? quietFrames_ + 1 : 0;
    happeningsAtFrameEnd_ = happenings_;
}

bool World::NeedsEveryFrame() const {
    if (!startQueue_.empty() || scenePending_ || !MainThread::Empty() || Input::GetMouseButton(0))
        return true;
    return std::any_of(routines_.begin(), routines_.end(), [](const auto& s) {
        if (s->finished) return false;
        // The condition is called here too, outside StepRoutines, so it may run more than once a
        // frame. While it is false the routine does not force frames.
        if (s->wait == RoutineState::Wait::NextFrame) return !s->ready || s->ready();
        return s->wait == RoutineState::Wait::EndOfFrame;
    });
}

double World::SecondsUntilDue() const {
    // Two quiet frames: the one after a happening, in which Updates answer it, and one more.
    constexpr int QUIET_FRAMES_BEFORE_DUE = 2;
    // Anything that happened lately, or that moves with each frame, makes the answer 0 before any
    // due time is looked at.
    if (quietFrames_ < QUIET_FRAMES_BEFORE_DUE || NeedsEveryFrame()) return 0;
    constexpr double NEVER = std::numeric_limits<double>::infinity();
    double soonest = NEVER; // in real seconds
    for (const Component* c : updaters_) {
        if (!c || !c->started_ || c->destroyQueued_ || !c->enabled_) continue;
        if (!c->gameObject().activeInHierarchy() || !Runs(*c)) continue;
        const double in = c->UpdateDueIn();
        if (in <= 0) return 0;
        soonest = std::min(soonest, in);
    }
    // Scaled time stands still: nothing it drives is ever due.
    if (Time::timeScale <= 0 || InBackground()) return soonest;
    for (const Component* c : animations_) {
        if (!c || !c->enabled_ || c->destroyQueued_ || !c->awoken_) continue;
        if (!static_cast<const Animation*>(c)->Still() && c->gameObject().activeInHierarchy())
            return 0;
    }
    if (Tween::AnyRunning()) return 0;
    double due = NEVER;
    for (const auto& s : routines_)
        if (!s->finished && s->wait == RoutineState::Wait::Seconds && OwnerRuns(*s))
            due = std::min(due, s->due);
    for (const Invocation& i : invokes_)
        due = std::min(due, i.due);
    for (const DelayedDestroy& d : delayedDestroys_)
        if (d.object) due = std::min(due, d.due);
    if (due == NEVER) return soonest;
    // Turns scaled time into real time: due at 12 with the clock at 10 and time scale 0.5 gives 4
    // seconds. Overdue work gives 0, not a negative number.
    return std::min(soonest, std::max(0.0, (due - Time::timeAsDouble) / double(Time::timeScale)));
}

// The UI gets a press first; the object under the pointer is looked up only if the UI did not take
// it and there is a main camera.
void World::DispatchPointer() {
    Input::SetPointerOverUI(false);
    if (Input::GetMouseButtonDown(0)) {
        bool ui = UiSystem::PointerDown();
        Input::SetPointerOverUI(ui);
        pointerDownTarget_.reset();
        if (!ui && Camera::main) {
            Vec3 w = Camera::main->ScreenToWorldPoint(Input::mousePosition());
            if (BoxCollider2D* col = Physics2D::OverlapPoint(w.xy())) {
                GameObject& obj = col->gameObject();
                // Remembers the collider so that the release goes to the object the press began
                // on, wherever the pointer is by then.
                pointerDownTarget_ = Ref<Component>(col);
                std::vector<Ref<Component>> comps;
                for (auto& c : obj.Components())
                    comps.emplace_back(c.get());
                for (auto& r : comps)
                    if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->OnMouseDown();
            }
        }
    } else if (Input::GetMouseButton(0)) {
        UiSystem::PointerHeld();
    }
    // Not an else branch, so a press and release within one frame are both delivered.
    if (Input::GetMouseButtonUp(0)) {
        UiSystem::PointerUp();
        // Empty if the press hit nothing or its collider has gone since; no OnMouseUp is sent
        // then.
        if (Component* col = pointerDownTarget_.get()) {
            GameObject& obj = col->gameObject();
            std::vector<Ref<Component>> comps;
            for (auto& c : obj.Components())
                comps.emplace_back(c.get());
            for (auto& r : comps)
                if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->OnMouseUp();
        }
        pointerDownTarget_.reset();
    }
}

void World::StepStart() {
    std::vector<Ref<Component>> queue;
    // Swapped out, so components enabled by a Start call get their own Start in the next frame.
    queue.swap(startQueue_);
    for (auto& ref : queue) {
        Component* c = ref.get();
        if (!c) continue;
        if (c->started_ || c->destroyQueued_) {
            c->startQueued_ = false;
            continue;
        }
        // Frozen in the background: it starts once the app is back.
        if (!Runs(*c)) {
            // startQueued_ stays true on this path, which keeps EnableComponent from adding a
            // second entry.
            startQueue_.push_back(ref);
            continue;
        }
        c->startQueued_ = false;
        if (!c->isActiveAndEnabled()) continue; // queued again by its next OnEnable
        // Set before Start, so that switching the component off and on inside Start does not queue
        // it again.
        c->started_ = true;
        ++happenings_;
        c->Start();
    }
}

void World::StepUpdate() {
    size_t count = updaters_.size(); // components added during Update wait for next frame
    // By index, because Update may add components and make the vector reallocate. Destroyed
    // components leave nulls, so the count stays valid.
    for (size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (!c || !c->started_ || c->destroyQueued_ || !c->enabled_) continue;
        if (!c->gameObject().activeInHierarchy() || !Runs(*c)) continue;
        c->Update();
    }
}

// Resumes next-frame and conditional waits, then timed waits, then runs delayed calls. Routines
// whose owner is frozen in the background are passed over and keep their wait.
void World::StepRoutines() {
    const uint64_t stepPhase = phase_;
    // Index loop: resumed routines may start new ones, which must wait for the next frame.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        auto s = routines_[i];
        if (!s->finished && s->wait == RoutineState::Wait::NextFrame &&
            s->waitFrame < Time::frameCount && OwnerRuns(*s) && (!s->ready || s->ready()))
            Resume(*s);
    }
    // Counted again to take in routines started by the first pass; their waitPhase equals
    // stepPhase, so they are not resumed in this step.
    count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        auto s = routines_[i];
        // A timed wait always lasts into a later frame, even when it is already due.
        if (s->finished || s->wait != RoutineState::Wait::Seconds || s->waitPhase >= stepPhase ||
            s->waitFrame >= Time::frameCount || !OwnerRuns(*s))
            continue;
        if (Time::timeAsDouble + TIME_EPSILON >= s->due) {
            // Hands the due time to SuspendOn, which bases the routine's next timed wait on it.
            s->inTimedResume = true;
            s->timedBase = s->due;
            Resume(*s);
        }
    }
    // Delayed calls whose time has come, in the order they were asked for.
    std::vector<Invocation> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        const Component* owner = it->owner.get();
        if (it->phase < stepPhase && Time::timeAsDouble + TIME_EPSILON >= it->due &&
            (!owner || Runs(*owner))) {
            // Due calls are moved out before the first one runs, so a call that uses Invoke or
            // CancelInvokes cannot disturb this loop. Calls whose owner is gone are taken out as
            // well and then dropped.
            due.push_back(std::move(*it));
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    happenings_ += due.size();
    for (auto& inv : due)
        if (Component* c = inv.owner.get(); c && !c->destroyQueued_) inv.fn();
}

void World::StepAnimate() {
    // Decorative loops rest once the player has left the screen alone this long.
    constexpr double LOOPS_REST_AFTER_SECONDS = 3.0;
    // Uses unscaled time, so the rest begins after the same real time whatever the time scale.
    quietSeconds_ = Input::Touched() ? 0.0 : quietSeconds_ + double(Time::unscaledDeltaTime);
    Animation::SetRest(PopupLayer::InFront(), quietSeconds_ >= LOOPS_REST_AFTER_SECONDS);
    // Scaled time stands still in the background: nothing to advance.
    if (InBackground()) return;
    float dt = Time::deltaTime;
    size_t count = animations_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = animations_[i];
        if (!c || !c->enabled_ || c->destroyQueued_) continue;
        // A clip-less animation has nothing to advance, active or not.
        if (!c->awoken_ || !static_cast<Animation*>(c)->isPlaying()) continue;
        if (!c->gameObject().activeInHierarchy()) continue;
        static_cast<Animation*>(c)->Advance(dt);
    }
    Tween::AdvanceAll(dt);
}

void World::StepRender() {
    // Without a render device the frame's other steps still run and nothing is drawn.
    if (!renderDevice) return;
    Camera* cam = Camera::main;
    renderDevice->BeginFrame(cam ? cam->backgroundColor : Color::Black());
    if (cam) {
        // The sort keys are read once per renderer: a world position walks up the parents.
        drawList_.clear();
        for (Component* c : renderers_) {
            if (!c || !c->enabled_) continue;
            if (c->destroyQueued_ || !c->gameObject().activeInHierarchy()) continue;
            auto* r = static_cast<Renderer*>(c);
            drawList_.push_back({r, r->sortingOrder, r->transform().position().z});
        }
        // Lower order is drawn first, and within an order the larger z: (order 0, z 5), (0, 1),
        // (1, 9) are drawn in that sequence. Being stable, the sort keeps ties in attach order, so
        // equal sprites do not flicker.
        std::stable_sort(drawList_.begin(), drawList_.end(), [](const Drawn& a, const Drawn& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z; // farther first
            return false;
        });
        DrawContext ctx = cam->Context(renderDevice);
        for (const Drawn& d : drawList_)
            d.renderer->Draw(ctx);
    }
    // Drawn after the world, so the UI lies on top; it is drawn without a camera too.
    UiSystem::Render(*renderDevice);
    renderDevice->EndFrame();
}

// A wait begun earlier in this frame, say in Update, has a lower phase and resumes now. One begun
// in this step has the same phase and waits for the next frame, so a loop of such waits runs once
// a frame.
void World::StepEndOfFrame() {
    const uint64_t stepPhase = phase_;
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        auto s = routines_[i];
        if (!s->finished && s->wait == RoutineState::Wait::EndOfFrame && s->waitPhase < stepPhase &&
            OwnerRuns(*s))
            Resume(*s);
    }
}

// Frees what was queued during the frame, components before objects. The destructor and
// LoadSceneNow call it too, when they need the queues emptied at once.
void World::StepDestroy() {
    // Delayed destroys whose time has come join this frame's deferred ones.
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        GameObject* g = it->object.get();
        if (!g) {
            it = delayedDestroys_.erase(it);
        } else if (Time::timeAsDouble + TIME_EPSILON >= it->due) {
            QueueDestroy(*g);
            ++happenings_;
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may destroy more; loop until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (auto& r : comps)
            if (Component* c = r.get()) {
                // DestroyNow will handle this component; treating it here as well would split its
                // teardown from the rest of its object.
                if (c->gameObject().destroyQueued_) continue; // goes with its object
                DestroyComponentNow(*c);
            }
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyQueue_);
        happenings_ += objs.size() + comps.size();
        // A child queued along with its parent may already have gone in the parent's DestroyNow,
        // so each Ref is tested.
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyNow(*g);
    }
}

void World::StepSceneLoad() {
    if (!scenePending_) return;
    // Cleared before loading, so a scene requested by the new scene's build or Awake is kept for
    // the next frame.
    scenePending_ = false;
    std::string name = std::move(pendingScene_);
    ++happenings_;
    LoadSceneNow(name);
}

// Nulls the entries without erasing them, because a frame step may be walking these lists by index
// further up the call stack.
void World::ForgetComponent(Component& c) {
    auto forget = [&c](std::vector<Component*>& list) {
        auto it = std::find(list.begin(), list.end(), &c);
        if (it != list.end()) *it = nullptr;
    };
    forget(components_);
    if (!c.HasKind(Component::KindNoUpdate)) forget(updaters_);
    if (c.HasKind(Component::KindAnimation)) forget(animations_);
    if (c.HasKind(Component::KindRenderer)) forget(renderers_);
    if (c.HasKind(Component::KindCanvas)) forget(canvases_);
    componentsDirty_ = true;
}

void World::CompactLists() {
    // The flag saves scanning the lists in frames where no component was removed.
    if (componentsDirty_) {
        std::erase(components_, nullptr);
        std::erase(updaters_, nullptr);
        std::erase(animations_, nullptr);
        std::erase(renderers_, nullptr);
        std::erase(canvases_, nullptr);
        componentsDirty_ = false;
    }
    // Dropping the state here is what makes outstanding RoutineHandles expire.
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

} // namespace engine
