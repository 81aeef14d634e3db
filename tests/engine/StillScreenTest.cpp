// How long a window may wait between the frames of a screen that stands still: what the world
// says is due next, and the policy both window loops share.

#include "engine/StillScreen.hpp"
#include "engine/Animation.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/Tween.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr double NEVER = std::numeric_limits<double>::infinity();

class Sleeper : public Component {
public:
    float seconds = 2;
    void Start() override { StartRoutine(Sleep()); }
    Routine Sleep() { co_await WaitForSeconds{seconds}; }
};

class Countdown : public Component {
public:
    double dueIn = 0;
    double UpdateDueIn() const override { return dueIn; }
    void Update() override {}
};

// A routine that looks at a flag every frame, beside one that waits until the flag is up: both
// must act in the same frames.
class Watcher : public Component {
public:
    bool flag = false;
    bool poll = true;
    std::vector<int64_t> polled, waited;
    void Start() override {
        if (poll) StartRoutine(Poll());
        StartRoutine(Wait());
    }
    Routine Poll() {
        for (;;) {
            if (flag) polled.push_back(Time::frameCount);
            co_await NextFrame{};
        }
    }
    Routine Wait() {
        for (;;) {
            if (flag) waited.push_back(Time::frameCount);
            co_await WaitUntil{[this] { return flag; }};
        }
    }
};

// Lets the frames after the scene's build pass, so that nothing has just happened.
void Settle(test::Harness& h) {
    h.Frames(3);
}

} // namespace

TEST(StillScreen, TheWorldSaysWhatIsDueNextInRealSeconds) {
    struct Case {
        std::string what;
        std::function<void()> build;
        float timeScale;
        double expected; // seconds after the settled frames; NEVER or 0 as they stand
    };
    const double step = 1.0 / 60.0;
    const double settled = 3 * step; // the frames Settle runs after the build
    const Case cases[] = {
        {"an empty scene", [] {}, 1, NEVER},
        {"a timed wait", [] { GameObject::Create("S")->AddComponent<Sleeper>()->seconds = 2; }, 1,
         2 - (settled - step)},
        {"a timed wait on a half-speed clock",
         [] { GameObject::Create("S")->AddComponent<Sleeper>()->seconds = 2; }, 0.5f,
         (2 - 0.5 * (settled - step)) / 0.5},
        {"a timed wait on a stopped clock",
         [] { GameObject::Create("S")->AddComponent<Sleeper>()->seconds = 2; }, 0, NEVER},
        {"a delayed call",
         [] {
             auto* c = GameObject::Create("C")->AddComponent<Countdown>();
             c->dueIn = NEVER;
             c->Invoke([] {}, 1.5f);
         },
         1, 1.5 - settled},
        {"a delayed destroy", [] { Destroy(GameObject::Create("D"), 3.0f); }, 1, 3 - settled},
        {"an Update due in 0.7 s",
         [] { GameObject::Create("C")->AddComponent<Countdown>()->dueIn = 0.7; }, 1, 0.7},
        {"an Update due every frame",
         [] { GameObject::Create("C")->AddComponent<Countdown>()->dueIn = 0; }, 0, 0},
        {"a looping clip",
         [] {
             auto* anim = GameObject::Create("A")->AddComponent<Animation>();
             anim->AddClip(AnimationClip::FromSampler(
                               1, [](GameObject&, float) {}, WrapMode::Loop),
                           "Loop");
             anim->Play("Loop");
         },
         1, 0},
        {"a tween",
         [] {
             Tween::Move(GameObject::Create("T"), {1, 0, 0}, 5);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        test::Harness h;
        Time::timeScale = c.timeScale;
        c.build();
        Settle(h);
        const double due = h.engine().SecondsUntilDue();
        if (std::isinf(c.expected) || c.expected == 0)
            EXPECT_EQ(due, c.expected) << c.what;
        else
            EXPECT_NEAR(due, c.expected, 1e-4) << c.what;
    }
}

TEST(StillScreen, AFrameJustAfterSomethingHappenedIsNoTimeToSleep) {
    test::Harness h;
    GameObject::Create("S")->AddComponent<Sleeper>()->seconds = 0.5f;
    Settle(h);
    std::vector<double> dues;
    for (int i = 0; i < 40; ++i) {
        h.Frame();
        dues.push_back(h.engine().SecondsUntilDue());
    }
    size_t resumed = 0;
    while (resumed < dues.size() && dues[resumed] > 0)
        ++resumed;
    ASSERT_LT(resumed + 2, dues.size()) << "the wait never ended";
    // The frame of the resume and the next, in which Updates answer it, are busy.
    EXPECT_EQ(dues[resumed + 1], 0);
    EXPECT_EQ(dues[resumed + 2], NEVER);

    // So is what happens between frames: the window lost the focus.
    h.engine().FeedApplicationFocus(false);
    for (int i = 0; i < 2; ++i) {
        h.Frame();
        EXPECT_EQ(h.engine().SecondsUntilDue(), 0) << "frame " << i << " after the focus went";
    }
    h.Frame();
    EXPECT_EQ(h.engine().SecondsUntilDue(), NEVER);
}

TEST(StillScreen, WaitUntilActsInTheFramesAPerFrameLookWouldAndLetsTheWindowSleepMeanwhile) {
    {
        test::Harness h;
        auto* w = GameObject::Create("W")->AddComponent<Watcher>();
        h.Frames(2);
        const std::vector<std::pair<int, bool>> script = {
            {3, true}, {2, false}, {4, true}, {1, false}};
        for (auto [frames, flag] : script) {
            w->flag = flag;
            h.Frames(frames);
        }
        EXPECT_EQ(w->waited, w->polled);
        EXPECT_EQ(w->waited.size(), 7u);
    }
    test::Harness g;
    auto* alone = GameObject::Create("W")->AddComponent<Watcher>();
    alone->poll = false;
    g.Frames(2);
    EXPECT_FALSE(g.engine().NeedsEveryFrame()) << "nothing to wait for yet";
    alone->flag = true;
    EXPECT_TRUE(g.engine().NeedsEveryFrame()) << "ready: it resumes next frame";
}

TEST(StillScreen, AStillScreenWaitsForWhatIsDueAndAtMostHalfASecond) {
    struct Case {
        std::string what;
        std::function<void()> build;
        float timeScale;
        bool resizing;
        // The wait expected, from what the world says is due.
        std::function<double(double due)> expected;
    };
    auto idle = [](double) { return StillScreen::IDLE_FRAME_SECONDS; };
    auto slowed = [](double) { return StillScreen::SLOWED_FRAME_SECONDS; };
    const Case cases[] = {
        {"nothing due", [] {}, 1, false, idle},
        {"a wait due within the half second",
         [] { GameObject::Create("S")->AddComponent<Sleeper>()->seconds = 0.3f; }, 1, false,
         [](double due) { return due + 0.002; }},
        {"a wait due within a slowed frame",
         [] { GameObject::Create("S")->AddComponent<Sleeper>()->seconds = 0.05f; }, 1, false,
         slowed},
        {"an Update due every frame",
         [] { GameObject::Create("C")->AddComponent<Countdown>()->dueIn = 0; }, 1, false, slowed},
        {"a window settling its size", [] {}, 1, true, slowed},
        {"a stopped clock", [] {}, 0, false, idle},
        {"a stopped clock and an Update due every frame",
         [] { GameObject::Create("C")->AddComponent<Countdown>()->dueIn = 0; }, 0, false, slowed},
    };
    for (const Case& c : cases) {
        test::Harness h;
        Time::timeScale = c.timeScale;
        c.build();
        Settle(h);
        StillScreen still;
        // A frame that drew, then still frames until the loop may wait: a few when something
        // is due later, a second (half under a stopped clock) when something is due in any
        // frame.
        EXPECT_EQ(still.FrameEnded(h.engine(), true, c.resizing), 0) << c.what << ": drawn";
        const bool later =
            c.expected(h.engine().SecondsUntilDue()) > StillScreen::SLOWED_FRAME_SECONDS;
        const int stillFrames = later              ? StillScreen::STILL_FRAMES_BEFORE_WAITING
                                : c.timeScale == 0 ? StillScreen::STILL_FRAMES_BEFORE_IDLE
                                                   : StillScreen::STILL_FRAMES_BEFORE_SLOWING;
        for (int i = 1; i < stillFrames; ++i)
            EXPECT_EQ(still.FrameEnded(h.engine(), false, c.resizing), 0) << c.what << " " << i;
        const double due = h.engine().SecondsUntilDue();
        const double wait = still.FrameEnded(h.engine(), false, c.resizing);
        EXPECT_DOUBLE_EQ(wait, c.expected(due)) << c.what;
        EXPECT_EQ(still.Idled(), wait > StillScreen::SLOWED_FRAME_SECONDS) << c.what;
        EXPECT_EQ(still.LongestStep(0.1),
                  still.Idled() ? StillScreen::IDLE_FRAME_SECONDS + 0.1 : 0.1)
            << c.what;
    }
}
