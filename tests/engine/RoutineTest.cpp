// Routines: stopping (by handle, all, with the owner), nesting, time scale, and frame-rate
// independence of timed waits.

#include "engine/Animation.hpp"
#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/Tween.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Every tick of every Ticker, counted where a destroyed Ticker cannot take it along.
int ticksSeen = 0;

// Runs two endless routines, one counting scaled seconds and one counting frames. Neither loop
// returns, so they end only by being stopped, and the kept handles let a test stop or query each
// one separately.
class Ticker : public Component {
public:
    int ticks = 0;
    int frames = 0;
    RoutineHandle secondsLoop;
    RoutineHandle frameLoop;
    void Begin() {
        secondsLoop = StartRoutine(EverySecond());
        frameLoop = StartRoutine(EveryFrame());
    }
    Routine EverySecond() {
        for (;;) {
            co_await WaitForSeconds{1.0f};
            ++ticks;
            ++ticksSeen;
        }
    }
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            ++frames;
        }
    }
};

} // namespace

TEST(Routine, StopsByHandleByStopAllAndWithItsOwner) {
    // Steps of 0.25 s are exact in binary, so 2 s is eight steps and gives two ticks without
    // rounding trouble.
    test::Harness h(1, 0.25);
    for (const char* how : {"handle", "all", "destroy", "deactivate"}) {
        auto* obj = GameObject::Create("T");
        // In the "destroy" case the raw pointer is stale by the end of the loop body, so the
        // cleanup there goes through this Ref.
        Ref<GameObject> objRef = obj;
        auto* t = obj->AddComponent<Ticker>();
        t->Begin();
        h.Seconds(2.0);
        int ticks = t->ticks;
        EXPECT_EQ(ticks, 2) << how;
        std::string w = how;
        if (w == "handle") {
            t->StopRoutine(t->secondsLoop);
            t->StopRoutine(t->frameLoop);
        } else if (w == "all") {
            t->StopAllRoutines();
        } else if (w == "destroy") {
            Destroy(obj);
        } else {
            obj->SetActive(false);
        }
        // In the "destroy" case t is still read here, which relies on Destroy leaving the object
        // alive until a frame runs. These reads must stay ahead of h.Seconds.
        Ref<Ticker> ref = t;
        // Copies of the handles and a count kept outside the object outlive a destroyed owner.
        RoutineHandle seconds = t->secondsLoop, frames = t->frameLoop;
        // ticksSeen keeps growing over the four cases, so it is compared with a snapshot rather
        // than with a fixed number.
        int counted = ticksSeen;
        h.Seconds(3.0);
        EXPECT_EQ(bool(ref), w != "destroy") << how;
        EXPECT_EQ(ticksSeen, counted) << how << ": no tick after the stop";
        EXPECT_FALSE(seconds.Running()) << how;
        EXPECT_FALSE(frames.Running()) << how;
        if (ref) {
            EXPECT_EQ(ref->ticks, ticks) << how;
            EXPECT_FALSE(ref->secondsLoop.Running()) << how;
            EXPECT_FALSE(ref->frameLoop.Running()) << how;
        }
        if (w == "deactivate") {
            // Reactivating does not bring the routines back.
            obj->SetActive(true);
            h.Seconds(2.0);
            EXPECT_EQ(ref->ticks, ticks);
        }
        Destroy(objRef.get());
        h.Frame();
    }
}

TEST(Routine, OneSecondLoopNeverDriftsWithTheFrameRate) {
    // 0.07 does not divide a second, so the first tick comes late, at 1.05 s. If each wait started
    // afresh from that late moment, ticks would be 1.05 s apart and 270 s would give only 257 of
    // them.
    for (double step : {1.0 / 30, 1.0 / 60, 1.0 / 144, 0.07}) {
        test::Harness h(1, step);
        auto* t = GameObject::Create("Clock")->AddComponent<Ticker>();
        t->Begin();
        // 270 s of scaled time, counted in whole frames.
        long frames = std::lround(std::ceil(270.0 / step - 1e-9));
        // For the 0.07 step this is 3858 frames, or 270.06 s. The 1e-9 taken off above keeps a
        // quotient a hair over a whole number from adding a frame.
        h.Frames(int(frames));
        EXPECT_EQ(t->ticks, 270) << "step " << step;
    }
}

namespace {
class Parent : public Component {
public:
    std::vector<std::string> log;
    Routine Child(float s) {
        log.push_back("child start");
        co_await WaitForSeconds{s};
        log.push_back("child end");
    }
    Routine Outer() {
        log.push_back("outer start");
        // Child runs at once up to its first wait; awaiting the returned handle then suspends
        // Outer until Child has ended.
        co_await StartRoutine(Child(0.5f));
        // Logs hundredths of a second, with 0.5 added so that a time slightly under 0.5 s still
        // gives 50 and not 49.
        log.push_back("outer resumed at " + std::to_string(int(Time::timeAsDouble * 100 + 0.5)));
    }
};
} // namespace

TEST(Routine, AwaitingAStartedRoutineResumesWhenItEnds) {
    test::Harness h(1, 0.1);
    auto* p = GameObject::Create("P")->AddComponent<Parent>();
    p->StartRoutine(p->Outer());
    // No frame has run yet: both entries come from inside StartRoutine.
    EXPECT_EQ(p->log, (std::vector<std::string>{"outer start", "child start"}));
    // One second, twice what the child needs. The logged 50 shows that Outer resumed in the frame
    // in which Child ended, since one step later would read 60.
    h.Frames(10);
    EXPECT_EQ(p->log, (std::vector<std::string>{"outer start", "child start", "child end",
                                                "outer resumed at 50"}));
}

namespace {
// Sets a wait on scaled time beside a wait on frames, so that a test can freeze the first and
// watch the second go on.
class Freezable : public Component {
public:
    int timed = 0, frames = 0, calls = 0;
    Routine Timed() {
        for (;;) {
            co_await WaitForSeconds{0.1f};
            ++timed;
        }
    }
    Routine Frames() {
        for (;;) {
            co_await NextFrame{};
            ++frames;
        }
    }
};
} // namespace

TEST(Routine, TimeScaleZeroFreezesScaledThingsButNotFrameWaits) {
    test::Harness h(1, 0.05);
    auto* obj = GameObject::Create("F");
    auto* f = obj->AddComponent<Freezable>();
    f->StartRoutine(f->Timed());
    f->StartRoutine(f->Frames());
    f->Invoke([f] { ++f->calls; }, 0.3f);
    auto* anim = obj->AddComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1.0f;
    // Moves x from 0 to 10 over one second, so 0.3 s of scaled time must give 3. The tween below
    // covers the same distance, with linear easing so that it also reads 3 then.
    clip->curves.push_back(AnimationClip::Linear(AnimProperty::LocalX, 1.0f, 0, 10));
    anim->AddClip(clip, "slide");
    anim->Play("slide");
    auto* tweened = GameObject::Create("Tweened");
    Tween::Move(tweened, {10, 0, 0}, 1.0f).SetEase(ease::Linear);

    h.Frames(4); // 0.2 s
    float x = obj->transform().localPosition.x, tx = tweened->transform().localPosition.x;
    int timed = f->timed, frames = f->frames;
    EXPECT_EQ(timed, 2);
    Time::timeScale = 0;
    // Twenty steps would be a full second at normal scale, enough to finish the clip, the tween
    // and the delayed call if any of them ignored the scale.
    h.Frames(20);
    EXPECT_EQ(f->timed, timed);
    EXPECT_EQ(f->calls, 0);
    EXPECT_EQ(f->frames, frames + 20) << "one-frame waits keep resuming";
    EXPECT_FLOAT_EQ(obj->transform().localPosition.x, x);
    EXPECT_FLOAT_EQ(tweened->transform().localPosition.x, tx);
    Time::timeScale = 1;
    h.Frames(2); // 0.3 s in all: the delayed call is due
    EXPECT_EQ(f->timed, timed + 1);
    EXPECT_EQ(f->calls, 1);
    EXPECT_NEAR(obj->transform().localPosition.x, 3.0f, 1e-4);
    EXPECT_NEAR(tweened->transform().localPosition.x, 3.0f, 1e-4);
}
