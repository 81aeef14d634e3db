// Turning away from a level being played pauses it, with the pause panel on screen; in any
// other state nothing happens, and neither does an app pause alone (a full-screen ad in front).

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

namespace {

using game::Timer;

TEST(FocusPause, FocusLossOrBackgroundPausesOnlyALevelInPlay) {
    struct Case {
        const char* what;
        bool viaFocus;          // else only an app pause, as a full-screen ad sends
        Timer::GameState state; // the level state at that moment
        bool expectPause;
    } cases[] = {{"focus lost while playing", true, Timer::PLAYING, true},
                 {"an ad in front while playing", false, Timer::PLAYING, false},
                 {"focus lost on the win screen", true, Timer::WIN, false},
                 {"focus lost on the lose screen", true, Timer::LOST, false},
                 {"an ad in front on the lose screen", false, Timer::LOST, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::PlayHarness h(test::FilledLevel(1));
        h.OpenPlayable();
        game::GameController* gc = game::GameController::action;
        ASSERT_EQ(gc->GameState, Timer::PLAYING);
        gc->GameState = c.state;
        if (c.viaFocus)
            h.engine().FeedApplicationFocus(false);
        else
            h.engine().FeedApplicationPause(true);
        h.Frame();
        engine::GameObject* panel = Timer::timer->PauseUI.get();
        EXPECT_EQ(panel->activeSelf(), c.expectPause);
        EXPECT_EQ(gc->GameState, c.expectPause ? int(Timer::PAUSE) : c.state);
        EXPECT_EQ(engine::Time::timeScale, c.expectPause ? 0.0f : 1.0f);

        // Coming back leaves the panel up: the player resumes when ready.
        if (c.viaFocus)
            h.engine().FeedApplicationFocus(true);
        else
            h.engine().FeedApplicationPause(false);
        h.Frame();
        EXPECT_EQ(panel->activeSelf(), c.expectPause);
        if (c.expectPause) {
            int left = Timer::timer->GameTime;
            h.Seconds(3);
            EXPECT_EQ(Timer::timer->GameTime, left) << "the clock stays frozen";
            Timer::timer->Resume();
            EXPECT_EQ(gc->GameState, Timer::PLAYING);
        }
    }
}

TEST(FocusPause, PausedLevelIsNotPausedTwice) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    Timer::timer->Pause();
    h.Frame();
    h.engine().FeedApplicationFocus(false);
    h.Frame();
    EXPECT_EQ(game::GameController::action->GameState, Timer::PAUSE);
    Timer::timer->Resume();
    h.Frame();
    EXPECT_EQ(game::GameController::action->GameState, Timer::PLAYING);
    EXPECT_FALSE(Timer::timer->PauseUI->activeSelf());
}

} // namespace
