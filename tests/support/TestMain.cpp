// The test binary's start. Every test begins from the state of a fresh process, so a test
// passes or fails the same alone, after any other test, or in any shuffled order.

#include "game/scenes/Scenes.hpp"

#include <gtest/gtest.h>

namespace {

class FreshProcessState final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { scenes::ResetProcessState(); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
