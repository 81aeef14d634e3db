// The frame steps run in the engine's fixed order, and routines resume where they should.

#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "engine/SceneManager.hpp"
#include "engine/Time.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Points at a vector local to the running test, so the test sets it back to null before that
// vector goes away. While it is null, Trace drops its text.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    // The frame number is part of each entry, so "Update@2" pins both the order and the frame of a
    // step.
    if (g_trace) g_trace->push_back(s + "@" + std::to_string(Time::frameCount));
}

class Probe : public Component {
public:
    bool startRoutineInUpdate = false;
    void Awake() override { Trace("Awake"); }
    void OnEnable() override { Trace("OnEnable"); }
    void Start() override { Trace("Start"); }
    void Update() override {
        Trace("Update");
        if (startRoutineInUpdate) {
            // Cleared before the routine starts, so later Updates do not start a second one and
            // the trace holds a single run of Steps.
            startRoutineInUpdate = false;
            StartRoutine(Steps());
            // Lands after "routine begins" in the trace, because StartRoutine runs the body up to
            // its first co_await before it returns.
            Trace("after StartRoutine");
        }
    }
    Routine Steps() {
        Trace("routine begins");
        co_await NextFrame{};
        Trace("after NextFrame");
        // Reached in frame 2, after that frame's Update. The wait ends in the same frame, once
        // Render has been traced, not in frame 3.
        co_await WaitForEndOfFrame{};
        Trace("after EndOfFrame");
    }
};

// Records the frame on which it was drawn, so end-of-frame resumes can be placed after it.
class DrawProbe : public Renderer {
public:
    void Draw(const DrawContext&) override { Trace("Render"); }
};

// Swallows all drawing. The test gives the engine a device but reads only the trace.
class NullDevice : public RenderDevice {
public:
    void BeginFrame(Color) override {}
    void DrawGeometry(const Sprite*, std::span<const Vertex>, std::span<const int>) override {}
    void DrawText(std::string_view, const Rect&, const TextStyle&) override {}
    void SetClip(std::optional<Rect>) override {}
    void EndFrame() override {}
};

} // namespace

TEST(FrameOrder, StartPrecedesUpdateAndRoutinesResumeInTheirSteps) {
    test::Harness h;
    std::vector<std::string> trace;
    g_trace = &trace;
    NullDevice device;
    h.engine().SetRenderDevice(&device);
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    (void)cam;
    auto* obj = GameObject::Create("Probe");
    obj->AddComponent<DrawProbe>();
    auto* p = obj->AddComponent<Probe>();
    // AddComponent has already run Awake and OnEnable by now, but Update first runs in frame 1, so
    // the flag is still set in time.
    p->startRoutineInUpdate = true;
    h.Frames(3);
    g_trace = nullptr;
    // Creation callbacks carry frame 0, as they run inside AddComponent, while Start waits for
    // frame 1 and comes just before the first Update. Frame 3 has no routine entry because Steps
    // ended in frame 2.
    std::vector<std::string> expected = {"Awake@0",  "OnEnable@0",         "Start@1",
                                         "Update@1", "routine begins@1",   "after StartRoutine@1",
                                         "Render@1", "Update@2",           "after NextFrame@2",
                                         "Render@2", "after EndOfFrame@2", "Update@3",
                                         "Render@3"};
    EXPECT_EQ(trace, expected);
}

namespace {
class Waiter : public Component {
public:
    // Stays -1 until the wait ends, so a routine that never resumes fails the frame comparison.
    double resumedAt = -1;
    int64_t resumedFrame = -1;
    float seconds = 0.2f;
    void Start() override { StartRoutine(Wait()); }
    Routine Wait() {
        co_await WaitForSeconds{seconds};
        resumedAt = Time::timeAsDouble;
        resumedFrame = Time::frameCount;
    }
};
} // namespace

TEST(FrameOrder, TimedWaitResumesOnFirstFrameAtOrAfterItsDueTime) {
    struct Case {
        double step;
        float seconds;
        int64_t frame; // frame on which it resumes (Start ran on frame 1)
    };
    // The wait begins on frame 1. At 1/60 a step, 0.2 s is 12 more steps, so frame 13; at 1/30 it
    // is 6 more, so frame 7. At 0.15 frame 2 is only 0.15 s later, too early, so frame 3. A wait
    // of zero still gives up the rest of its frame and resumes on frame 2.
    const Case cases[] = {
        {1.0 / 60, 0.2f, 13}, {1.0 / 30, 0.2f, 7}, {0.15, 0.2f, 3}, {0.05, 0.0f, 2}};
    for (const Case& c : cases) {
        test::Harness h(1, c.step);
        auto* w = GameObject::Create("W")->AddComponent<Waiter>();
        // Must be set before the first frame, since Start launches the routine that reads it.
        w->seconds = c.seconds;
        // Longer than the slowest case, which needs 13 frames.
        h.Frames(20);
        EXPECT_EQ(w->resumedFrame, c.frame) << "step " << c.step;
        EXPECT_GE(w->resumedAt + 1e-9, c.step + double(c.seconds)) << "step " << c.step;
    }
}

namespace {
// Kept outside Loader because the load destroys that component before the test can look at it.
constinit bool g_afterRequestSeen = false;
class Loader : public Component {
public:
    void Update() override {
        // Waits for frame 2 so the test can first see the scene alive after a whole frame.
        // "Second" has no Loader, so the request is not repeated.
        if (Time::frameCount == 2) {
            SceneManager::LoadScene("Second");
            // Still runs, on a live object: the load waits for the frame's end.
            g_afterRequestSeen = gameObject().Alive();
        }
    }
};
class Keeper : public Component {
public:
    int value = 0;
};
} // namespace

TEST(FrameOrder, SceneLoadHappensAfterTheFrameAndSurvivorsKeepState) {
    test::Harness h;
    // A Ref turns false when its object is destroyed, which lets the test ask about objects that
    // may be gone. A raw pointer would dangle.
    Ref<GameObject> kept;
    Ref<GameObject> firstSceneObject;
    // Runs when the scene is loaded, not here, and fills the two Refs above through the reference
    // capture.
    h.Register("First", [&] {
        GameObject::Create("Loader")->AddComponent<Loader>();
        firstSceneObject = GameObject::Find("Loader");
        auto* k = GameObject::Create("Keeper");
        k->AddComponent<Keeper>()->value = 42;
        DontDestroyOnLoad(k);
        kept = k;
    });
    h.Register("Second", [&] { GameObject::Create("SecondObject"); });
    h.Load("First");
    h.Frame();
    EXPECT_TRUE(firstSceneObject);
    h.Frame(); // requests the load
    // The load asked for in Update is complete by the time Frame returns, so the old scene's
    // objects are already gone.
    EXPECT_FALSE(firstSceneObject);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetComponent<Keeper>()->value, 42);
    EXPECT_NE(GameObject::Find("SecondObject"), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene(), "Second");
    EXPECT_TRUE(g_afterRequestSeen);
}

TEST(FrameOrder, DestroyedObjectsReadAsEmptyFromTheNextFrameOn) {
    test::Harness h;
    auto* obj = GameObject::Create("Doomed");
    auto* comp = obj->AddComponent<Keeper>();
    Ref<GameObject> ref = obj;
    // Follows the component, not the object, and must empty along with it.
    Ref<Keeper> cref = comp;
    Destroy(obj);
    EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
    EXPECT_TRUE(cref);
    h.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(ref.get(), nullptr);
    Destroy(ref.get()); // destroying nothing is harmless
    h.Frame();
}

TEST(FrameOrder, DelayedDestroyWaitsScaledTime) {
    test::Harness h(1, 0.1);
    Ref<GameObject> ref = GameObject::Create("Later");
    Destroy(ref.get(), 0.5f);
    // Four steps of 0.1 make 0.4 s, short of the 0.5 s delay.
    h.Frames(4);
    EXPECT_TRUE(ref);
    Time::timeScale = 0;
    h.Frames(10);
    EXPECT_TRUE(ref) << "time scale 0 freezes delayed destroys";
    Time::timeScale = 1;
    // The ten frozen frames added nothing, so this is the fifth scaled step and brings the delay
    // to 0.5 s.
    h.Frame();
    EXPECT_FALSE(ref);
}
