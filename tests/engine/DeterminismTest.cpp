// The same scripted run gives the same end state at any fixed step.

#include "engine/GameObject.hpp"
#include "engine/Random.hpp"
#include "engine/Time.hpp"
#include "engine/Tween.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {
class Script : public Component {
public:
    std::vector<int> draws;
    int phase = 0;
    void Start() override { StartRoutine(Run()); }
    // The move runs from 0.5 to about 1.5 s and the routine resumes at about 1.75 s, so phase 2 is
    // set before phase 3 and cannot overwrite it. Five draws 0.1 s apart end near 2.25 s, and the
    // scaling near 2.55 s, inside the 3 s that the test runs.
    Routine Run() {
        co_await WaitForSeconds{0.5f};
        phase = 1;
        Tween::Move(&gameObject(), {4, 2, 0}, 1.0f).OnComplete([this] { phase = 2; });
        co_await WaitForSeconds{1.25f};
        for (int i = 0; i < 5; ++i) {
            draws.push_back(Random::Range(0, 6));
            co_await WaitForSeconds{0.1f};
        }
        phase = 3;
        Tween::Scale(&gameObject(), {2, 2, 1}, 0.3f);
    }
};
} // namespace

TEST(Determinism, SameScriptSameEndStateAtEveryStep) {
    std::vector<int> firstDraws;
    for (double step : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        test::Harness h(99, step);
        auto* obj = GameObject::Create("Scripted");
        auto* s = obj->AddComponent<Script>();
        h.Seconds(3.0);
        EXPECT_EQ(s->phase, 3) << "step " << step;
        // Compared exactly, without a tolerance: a tween has to land on its target value whatever
        // the step.
        EXPECT_EQ(obj->transform().localPosition, (Vec3{4, 2, 0})) << "step " << step;
        EXPECT_EQ(obj->transform().localScale, (Vec3{2, 2, 1})) << "step " << step;
        // The first step's draws become the reference for the other two.
        if (firstDraws.empty())
            firstDraws = s->draws;
        else
            EXPECT_EQ(s->draws, firstDraws) << "step " << step;
        EXPECT_EQ(s->draws.size(), 5u);
    }
}
