// The point test picks the collider drawn in front; linear clips land exactly; decorative loops
// rest while nothing else on screen moves.

#include "engine/Animation.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Renderer.hpp"
#include "engine/UI.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {
// The collider keeps its default size, a unit square centred on pos. The sorting order sits on the
// sprite renderer, and the point test reads it from there to decide which box is in front.
GameObject* Box(const char* name, Vec3 pos, int order) {
    auto* g = GameObject::Create(name);
    g->transform().localPosition = pos;
    g->AddComponent<BoxCollider2D>();
    g->AddComponent<SpriteRenderer>()->sortingOrder = order;
    return g;
}
} // namespace

TEST(Physics2D, OverlapPointReturnsTheFrontMostEnabledCollider) {
    test::Harness h;
    GameObject* jewel = Box("Jewel", {2, 3, 0}, 1);
    // The box spans x 1.5 to 2.5 and y 2.5 to 3.5, so 2.3 is inside and 2.6 just outside.
    EXPECT_EQ(Physics2D::OverlapPoint({2.3f, 3.2f}), jewel->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({2.6f, 3.0f}), nullptr) << "outside the unit box";

    GameObject* blocker = Box("Blocker", {2, 3, 0}, 10);
    // Now spans x -8 to 12 and covers the jewel wholly; order 10 against 1 puts it in front.
    blocker->GetComponent<BoxCollider2D>()->size = {20, 20};
    EXPECT_EQ(Physics2D::OverlapPoint({2, 3}), blocker->GetComponent<BoxCollider2D>());

    // Switches off the collider alone. The object and its sprite stay active, yet the point falls
    // through to the jewel.
    blocker->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 3}), jewel->GetComponent<BoxCollider2D>());

    // Same sorting order: nearer in z wins.
    GameObject* nearer = Box("Nearer", {2, 3, -1}, 1);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 3}), nearer->GetComponent<BoxCollider2D>());
    // An inactive object takes its collider out of the test as well.
    nearer->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 3}), jewel->GetComponent<BoxCollider2D>());

    // A collider on a scaled, moved parent follows it.
    auto* board = GameObject::Create("Board");
    board->transform().localPosition = {-3, -4, 0};
    board->transform().localScale = {0.5f, 0.5f, 1};
    GameObject* child = Box("Child", {0, 0, 0}, 1);
    child->transform().SetParent(&board->transform(), false);
    // Set after SetParent, so it counts in the board's space: x is -3 + 4 * 0.5 = -1 and y is -4 +
    // 4 * 0.5 = -2.
    child->transform().localPosition = {4, 4, 0}; // world (-1, -2)
    // The parent's scale halves the box too, to x -1.25 to -0.75 and y -2.25 to -1.75. So -1.2
    // hits and -1.3 misses.
    EXPECT_EQ(Physics2D::OverlapPoint({-1.2f, -1.8f}), child->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({-1.3f, -2.0f}), nullptr);
}

TEST(Animation, LinearMoveClipEndsExactlyAtItsTargetWithTheComponentOff) {
    // 0.3 s is 9, 18 and 43.2 steps. The last does not divide evenly, so the clip is overshot and
    // must be held at its end value.
    for (double step : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        test::Harness h(1, step);
        auto* obj = GameObject::Create("Mover");
        obj->transform().localPosition = {2, 4, 0.5f};
        auto* anim = obj->AddComponent<Animation>();
        auto clip = std::make_shared<AnimationClip>();
        clip->length = 0.3f;
        // There is no curve for z, so its 0.5 has to survive. The Enabled curve runs from 1 to 0
        // and turns the component off at the end.
        clip->curves = {AnimationClip::Linear(AnimProperty::LocalX, 0.3f, 2, 3),
                        AnimationClip::Linear(AnimProperty::LocalY, 0.3f, 4, 4),
                        AnimationClip::Linear(AnimProperty::Enabled, 0.3f, 1, 0)};
        anim->AddClip(clip, "Moveto");
        anim->Play("Moveto");
        h.Seconds(0.15);
        // Halfway is 4.5 steps at 1/30. Four or five steps give x of 2.444 or 2.556, both within
        // 0.06 of 2.5.
        EXPECT_NEAR(obj->transform().localPosition.x, 2.5f, 0.06f);
        EXPECT_TRUE(anim->enabled());
        h.Seconds(0.15 + 1e-6);
        EXPECT_EQ(obj->transform().localPosition, (Vec3{3, 4, 0.5f})) << "step " << step;
        EXPECT_FALSE(anim->enabled()) << "step " << step;
        EXPECT_FALSE(anim->isPlaying());
    }
}

TEST(Animation, EventsFireOnceWhenTheirTimeIsCrossed) {
    test::Harness h(1, 0.1);
    auto* obj = GameObject::Create("Cell");
    auto* anim = obj->AddComponent<Animation>();
    // Writes the clip time into the scale, so the event below can read back the time that was
    // sampled.
    auto clip = AnimationClip::FromSampler(0.5f, [](GameObject& g, float t) {
        g.transform().localScale = {1 + t, 1 + t, 1};
    });
    int fired = 0;
    float firedAt = -1;
    clip->AddEvent(0.25f, [&](GameObject& g) {
        ++fired;
        firedAt = g.transform().localScale.x - 1;
    });
    anim->AddClip(clip, "CellChangeSprite");
    anim->Play("CellChangeSprite");
    // One second, twice the clip's length, so an event that fired again would be counted.
    h.Frames(10);
    EXPECT_EQ(fired, 1);
    // The steps land on 0.2 and 0.3, so 0.25 is crossed at 0.3. The pose is already sampled there
    // when the event runs.
    EXPECT_NEAR(firedAt, 0.3f, 1e-5f) << "fires in the step that crosses its time";
    EXPECT_FALSE(anim->IsPlaying("CellChangeSprite"));
    // A clip that has run out can be played again; an unknown name gives false.
    EXPECT_TRUE(anim->Play("CellChangeSprite"));
    EXPECT_FALSE(anim->Play("NoSuchClip"));
}

TEST(Animation, DecorativeLoopsRestInTheirFirstPoseUnderAPopupOrWhenLeftAlone) {
    test::Harness h(1, 0.1);
    // Three loops of one second that write their clip time into x, one for each kind of rest.
    const Rest rests[] = {Rest::Never, Rest::UnderPopup, Rest::WhenIdle};
    std::vector<GameObject*> loops;
    for (Rest rest : rests) {
        auto* obj = GameObject::Create("Loop");
        auto clip = AnimationClip::FromSampler(
            1.0f, [](GameObject& g, float t) { g.transform().localPosition.x = 0.5f + t; },
            WrapMode::Loop);
        clip->rest = rest;
        auto* anim = obj->AddComponent<Animation>();
        anim->AddClip(clip, "Loop");
        anim->Play("Loop");
        loops.push_back(obj);
    }
    auto* popup = GameObject::Create("Popup");
    popup->AddComponent<PopupLayer>();
    popup->SetActive(false);
    // Over the next second: whether each loop moved, and where it was at the end.
    auto watch = [&](std::vector<bool>& moved, std::vector<float>& at) {
        std::vector<float> before;
        for (GameObject* g : loops)
            before.push_back(g->transform().localPosition.x);
        moved.assign(loops.size(), false);
        for (int f = 0; f < 10; ++f) {
            h.Frame();
            for (size_t i = 0; i < loops.size(); ++i) {
                moved[i] = moved[i] || loops[i]->transform().localPosition.x != before[i];
                before[i] = loops[i]->transform().localPosition.x;
            }
        }
        at = before;
    };
    std::vector<bool> moved;
    std::vector<float> at;

    h.Seconds(0.45);
    watch(moved, at); // to 1.45 s: the player touched nothing yet, not for long
    EXPECT_EQ(moved, (std::vector<bool>{true, true, true}));

    popup->SetActive(true);
    h.Seconds(0.6); // the resting loops end their cycle at 2 s
    watch(moved, at);
    EXPECT_EQ(moved, (std::vector<bool>{true, false, false})) << "under the popup";
    EXPECT_FLOAT_EQ(at[1], 0.5f) << "in the clip's first pose";
    EXPECT_FLOAT_EQ(at[2], 0.5f);

    // The tap that closes the popup: both take up from where they rested.
    popup->SetActive(false);
    h.Press({10, 10});
    h.Frame();
    h.Release({10, 10});
    h.Frame();
    EXPECT_NEAR(loops[1]->transform().localPosition.x, 0.7f, 1e-4f);
    EXPECT_NEAR(loops[2]->transform().localPosition.x, 0.7f, 1e-4f);

    // Left alone for three seconds, the idle loop ends its cycle and rests too; the one for
    // popups plays on.
    h.Seconds(4.0);
    watch(moved, at);
    EXPECT_EQ(moved, (std::vector<bool>{true, true, false})) << "left alone";
    EXPECT_FLOAT_EQ(at[2], 0.5f);

    // A key is a touch as good as the pointer's.
    Input::FeedKey(KeyCode::Down);
    h.Frame();
    EXPECT_NEAR(loops[2]->transform().localPosition.x, 0.6f, 1e-4f) << "woken at once";
}
