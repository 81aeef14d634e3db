// In the background the game stands frozen: no start, update, routine, delayed call, clip or
// tween of the game advances and its scaled clock stops, while an object kept running in the
// background (what the platform shows in front) goes on. Background calls nest.

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/Tween.hpp"
#include "engine/UI.hpp"
#include "engine/World.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts what reaches it: starts, updates, routine steps of both kinds and a delayed call.
class Ticker : public Component {
public:
    int starts = 0, updates = 0, frames = 0, seconds = 0, invoked = 0;
    void Start() override {
        ++starts;
        StartRoutine(EveryFrame());
        StartRoutine(EverySecond());
        Invoke([this] { ++invoked; }, 0.5f);
    }
    void Update() override { ++updates; }
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            ++frames;
        }
    }
    Routine EverySecond() {
        for (;;) {
            co_await WaitForSeconds{1.0f};
            ++seconds;
        }
    }
};

} // namespace

TEST(Background, TheGameStandsFrozenWhileWhatIsInFrontGoesOn) {
    test::Harness h;
    auto* game = GameObject::Create("Game")->AddComponent<Ticker>();
    auto* front = GameObject::Create("Front");
    KeepRunningInBackground(front);
    auto* ad = GameObject::Create("Card", front)->AddComponent<Ticker>();
    Tween::Move(&game->gameObject(), {10, 0, 0}, 2.0f);

    h.engine().FeedApplicationPause(true);
    h.engine().FeedApplicationPause(true); // a window minimised under the ad
    const double clock = Time::timeAsDouble;
    h.Seconds(3);
    EXPECT_EQ(game->starts, 0) << "starts once the app is back";
    EXPECT_EQ(game->updates, 0);
    EXPECT_EQ(Time::timeAsDouble, clock) << "the scaled clock stands still";
    EXPECT_EQ(Time::deltaTime, 0.0f);
    EXPECT_EQ(game->gameObject().transform().localPosition.x, 0.0f) << "tweens wait";
    EXPECT_EQ(ad->starts, 1);
    EXPECT_GT(ad->updates, 170);
    EXPECT_GT(ad->frames, 170) << "frame waits of what is in front go on";

    h.engine().FeedApplicationPause(false);
    h.Seconds(1);
    EXPECT_EQ(game->starts, 0) << "still behind the ad";
    EXPECT_TRUE(h.engine().GetWorld().InBackground());

    h.engine().FeedApplicationPause(false);
    EXPECT_FALSE(h.engine().GetWorld().InBackground());
    h.Seconds(1.05);
    EXPECT_EQ(game->starts, 1);
    EXPECT_GT(game->frames, 55);
    EXPECT_EQ(game->seconds, 1);
    EXPECT_EQ(game->invoked, 1);
    EXPECT_GT(game->gameObject().transform().localPosition.x, 0.0f);
    EXPECT_NEAR(Time::timeAsDouble, clock + 1.05, 0.02) << "the clock picks up where it stood";
}

TEST(Background, AGameButtonHeldWhenTheAdCameUpDoesNotFireButTheAdsOwnButtonsDo) {
    test::Harness h;
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* box = GameObject::Create("Button", canvas);
    box->AddComponent<RectTransform>()->Stretch();
    box->AddComponent<Image>();
    int clicks = 0;
    box->AddComponent<Button>()->onClick = [&] { ++clicks; };
    h.Frame();

    h.Press({240, 400});
    h.Frame();
    h.engine().FeedApplicationPause(true);
    h.Release({240, 400});
    h.Frame();
    EXPECT_EQ(clicks, 0);

    KeepRunningInBackground(canvas);
    h.Press({240, 400});
    h.Frame();
    h.Release({240, 400});
    h.Frame();
    EXPECT_EQ(clicks, 1);
}
