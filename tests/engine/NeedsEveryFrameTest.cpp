// What a window may leave for a while under a stopped clock: nothing that advances with every
// frame (routines waiting for the next frame or its end, components to start, posted work, a
// held pointer), only what waits for time.

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/MainThread.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace engine;

namespace {

// Waits forever in one chosen way, so the engine can be asked about that kind of wait alone.
class Waiter : public Component {
public:
    enum class Kind { Seconds, NextFrame, EndOfFrame };
    Kind kind = Kind::Seconds;
    void Start() override { StartRoutine(Wait()); }
    Routine Wait() {
        // Starts the same wait again each time it ends; otherwise the routine would be over by the
        // time the test asks.
        for (;;) {
            if (kind == Kind::Seconds) co_await WaitForSeconds{5};
            if (kind == Kind::NextFrame) co_await NextFrame{};
            if (kind == Kind::EndOfFrame) co_await WaitForEndOfFrame{};
        }
    }
};

} // namespace

TEST(NeedsEveryFrame, OnlyWhatWaitsForTimeMayWait) {
    const std::pair<Waiter::Kind, bool> cases[] = {{Waiter::Kind::Seconds, false},
                                                   {Waiter::Kind::NextFrame, true},
                                                   {Waiter::Kind::EndOfFrame, true}};
    for (auto [kind, needs] : cases) {
        test::Harness h;
        h.Frame();
        EXPECT_FALSE(h.engine().NeedsEveryFrame()) << "an empty scene";
        auto* w = GameObject::Create("Waiter")->AddComponent<Waiter>();
        // Set before the first frame, because the routine reads it once Start has run.
        w->kind = kind;
        EXPECT_TRUE(h.engine().NeedsEveryFrame()) << "a component waits for its Start";
        // The first frame runs Start, which ends that reason for needing frames. What remains is
        // the wait itself, and 5 s is far from due.
        h.Frames(2);
        EXPECT_EQ(h.engine().NeedsEveryFrame(), needs) << int(kind);
    }
    test::Harness h;
    h.Frame();
    MainThread::Post([] {});
    EXPECT_TRUE(h.engine().NeedsEveryFrame()) << "posted work";
    // Runs the posted work, after which nothing is left that needs a frame.
    h.Frame();
    EXPECT_FALSE(h.engine().NeedsEveryFrame());
    h.Press({100, 100});
    h.Frame();
    EXPECT_TRUE(h.engine().NeedsEveryFrame()) << "the pointer is held";
    h.Release({100, 100});
    h.Frame();
    EXPECT_FALSE(h.engine().NeedsEveryFrame());
}

namespace {
// Atomic because the hook runs on whichever thread posts.
std::atomic<int> g_wakeUps = 0;
void CountWakeUp() {
    ++g_wakeUps;
}
} // namespace

TEST(NeedsEveryFrame, WorkPostedFromAnotherThreadWakesASleepingLoopOncePerDrain) {
    test::Harness h;
    h.Frame();
    // Reset after a frame has emptied the queue, so counting starts from a drained state.
    g_wakeUps = 0;
    MainThread::SetWakeUp(&CountWakeUp);
    std::thread([] {
        MainThread::Post([] {});
        MainThread::PostAfter(0.5f, [] {});
    }).join();
    // Both posts are done, since join has returned, yet only the first found the queue drained and
    // called the hook.
    EXPECT_EQ(g_wakeUps, 1) << "a run of posts wakes the loop once";
    h.Frame();
    MainThread::Post([] {});
    EXPECT_EQ(g_wakeUps, 2) << "after a drain, the next post wakes it again";
    MainThread::SetWakeUp(nullptr);
    // With no hook set, posting still works and the count stays at 2.
    MainThread::Post([] {});
    EXPECT_EQ(g_wakeUps, 2);
    // Drops what is still queued, so it cannot run in a later test.
    MainThread::Clear();
}
