// The first-level popup speaks of the way the level being started is won, and waits for its tap
// on a screen that stands still.

#include "engine/Engine.hpp"
#include "engine/FrameRecorder.hpp"
#include "engine/GameObject.hpp"
#include "engine/UI.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "game/scenes/play/PlayParts.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

using game::Player;
using game::PLayerInfo;

TEST(FirstLevelPopup, TheTextFitsTheMode) {
    // Each row pairs words the text must hold with a word that belongs to the other mode's text,
    // so a mix-up fails both checks.
    const struct {
        int mode, level;
        const char* says;
        const char* never;
    } cases[] = {
        {1, 1, "Clear every glowing", "points"},
        {1, 2, "bring the star", "points"},
        {0, 1, "Reach 5000 points\nto clear stage 1", "glowing"},
        {0, 2, "Reach 10000 points\nto clear stage 2", "star"},
    };
    for (const auto& c : cases) {
        Player record;
        record.Level = c.level;
        // FirstLevelText takes no arguments, so the mode and level must be put in place here
        // before it is called.
        PLayerInfo::Play(uint8_t(c.mode), record);
        std::string text = scenes::play::FirstLevelText();
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(text.find(c.never), std::string::npos) << text;
    }
}

namespace {

// Counts the frames that reach the screen.
class CountingDevice final : public engine::RenderDevice {
public:
    void BeginFrame(engine::Color) override {}
    void DrawGeometry(const engine::Sprite*, std::span<const engine::Vertex>,
                      std::span<const int>) override {}
    void DrawText(std::string_view, const engine::Rect&, const engine::TextStyle&) override {}
    void SetClip(std::optional<engine::Rect>) override {}
    void EndFrame() override {}
};

} // namespace

TEST(FirstLevelPopup, WaitsForItsTapOnAStillScreen) {
    test::PlayHarness h(test::FilledLevel(1), 1);
    CountingDevice device;
    engine::FrameRecorder recorder(&device);
    h.engine().SetRenderDevice(&recorder);
    h.Open();
    h.Seconds(1.6);
    game::GameController* gc = game::GameController::action;
    ASSERT_TRUE(gc->FirstLevelPopup->activeSelf());
    // The wizard beneath ends its float, and the hint, once it shows, waits in its first pose.
    h.Seconds(2.0);
    const int64_t drawn = recorder.FramesDrawn();
    h.Seconds(6.0);
    EXPECT_EQ(recorder.FramesDrawn(), drawn) << "nothing moved under the popup";

    engine::GameObject* play = engine::GameObject::Find("Close");
    ASSERT_NE(play, nullptr);
    const engine::Rect button = play->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 centre{button.x + button.w / 2, button.y + button.h / 2};
    h.Press(centre);
    h.Frame();
    h.Release(centre);
    h.Frame();
    EXPECT_FALSE(gc->FirstLevelPopup->activeSelf());
    EXPECT_GT(recorder.FramesDrawn(), drawn) << "the tap is drawn at once";
    // The clock runs and the wizard floats again: most frames draw.
    const int64_t closed = recorder.FramesDrawn();
    h.Seconds(1.0);
    EXPECT_GT(recorder.FramesDrawn() - closed, 30);
    h.engine().SetRenderDevice(nullptr);
}
