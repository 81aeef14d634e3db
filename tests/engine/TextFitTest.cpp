// Fitting a label's text to its box, with a font whose every glyph is as wide as half its
// size and whose lines are 1.2 sizes apart: text that fits stands as written, a little too
// long shrinks, longer wraps where the box is tall enough, and shrinks and wraps where not.

#include "engine/TextFit.hpp"
#include "engine/UI.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

engine::Vec2 Measure(std::string_view text, float sizePx) {
    size_t widest = 0, lines = 1, run = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            run = 0;
        } else {
            widest = std::max(widest, ++run);
        }
    }
    return {float(widest) * sizePx / 2, float(lines) * sizePx * 1.2f};
}

TEST(TextFit, TextIsWrappedOrShrunkOnlyAsFarAsItsBoxNeeds) {
    struct Case {
        const char* what;
        const char* text;
        engine::Vec2 box;
        const char* fitted;
        float sizePx;
    } cases[] = {
        {"fits as written", "Play", {100, 30}, "Play", 20},
        {"own lines kept", "Boss fight!\nFill it", {200, 60}, "Boss fight!\nFill it", 20},
        // 13 glyphs are 130 px at 20; the box is a few short, so 19 px rather than a broken line.
        {"a little too long", "Tap to use it", {125, 30}, "Tap to use it", 19},
        {"wraps in a tall box",
         "Tap a jewel to use the booster",
         {160, 80},
         "Tap a jewel to\nuse the booster",
         20},
        {"own lines wrap too",
         "Fight!\nEvery jewel hits the boss",
         {140, 100},
         "Fight!\nEvery jewel\nhits the boss",
         20},
        // Two lines need 48 px at 20; the box has 40, so the size steps down until they fit.
        {"shrinks and wraps", "Clear the glowing cells", {130, 40}, "Clear the\nglowing cells", 16},
        // Half the size is the floor; a word wider than the box at that size runs over.
        {"never below half", "Extraordinarily", {40, 20}, "Extraordinarily", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::FittedText f = engine::FitText(c.text, c.box, 20, 10, Measure);
        EXPECT_EQ(f.text, c.fitted);
        EXPECT_FLOAT_EQ(f.sizePx, c.sizePx);
        if (std::string(c.what) != "never below half") {
            engine::Vec2 size = Measure(f.text, f.sizePx);
            EXPECT_LE(size.x, c.box.x + 0.5f);
            EXPECT_LE(size.y, c.box.y + 0.5f);
        }
    }
}

TEST(TextFit, WrapFillsEachLineGreedilyAndKeepsALongWordWhole) {
    EXPECT_EQ(engine::WrapText("a bb ccc dddd", 35, 10, Measure), "a bb\nccc\ndddd");
    EXPECT_EQ(engine::WrapText("tiny  spaces", 100, 10, Measure), "tiny spaces");
    EXPECT_EQ(engine::WrapText("unbreakable", 20, 10, Measure), "unbreakable");
}

// A device that records what it was asked to draw, measuring with the font above.
class MeasuringDevice final : public engine::RenderDevice {
public:
    std::vector<std::pair<std::string, float>> drawn;
    int measured = 0;
    void BeginFrame(engine::Color) override {}
    void DrawGeometry(const engine::Sprite*, std::span<const engine::Vertex>,
                      std::span<const int>) override {}
    void DrawText(std::string_view text, const engine::Rect&,
                  const engine::TextStyle& style) override {
        drawn.emplace_back(std::string(text), style.sizePx);
    }
    engine::Vec2 MeasureText(std::string_view text, const engine::TextStyle& style) override {
        ++measured;
        return Measure(text, style.sizePx);
    }
    void SetClip(std::optional<engine::Rect>) override {}
    void EndFrame() override {}
};

TEST(TextFit, ALabelDrawsItsFittedTextAndMeasuresOnlyWhenSomethingChanges) {
    MeasuringDevice device;
    engine::Text label;
    label.text = "Tap a jewel to use the booster";
    label.fontSize = 10; // canvas units; two pixels each below
    label.DrawUi(device, {0, 0, 160, 80}, 1, 2);
    ASSERT_EQ(device.drawn.size(), 1u);
    EXPECT_EQ(device.drawn[0].first, "Tap a jewel to\nuse the booster");
    EXPECT_FLOAT_EQ(device.drawn[0].second, 20);
    int measured = device.measured;
    label.DrawUi(device, {0, 0, 160, 80}, 1, 2);
    EXPECT_EQ(device.measured, measured) << "the same label in the same box is not fitted again";
    EXPECT_EQ(device.drawn[1], device.drawn[0]);

    label.DrawUi(device, {0, 0, 400, 80}, 1, 2);
    EXPECT_EQ(device.drawn[2].first, label.text) << "a wider box takes the line whole";
    label.fitToBox = false;
    label.DrawUi(device, {0, 0, 160, 80}, 1, 2);
    EXPECT_EQ(device.drawn[3].first, label.text) << "a label may opt out";
}

} // namespace
