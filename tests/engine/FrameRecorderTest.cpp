// The recorder in front of the render device: a frame that matches the one on screen is not
// handed on, any change to what would be drawn is, and the cached layer of unchanged first
// draws gives the same frame as drawing it whole.

#include "engine/FrameRecorder.hpp"

#include "engine/Time.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes down every call, as text, so a test can compare what reached the device.
class CallLog final : public RenderDevice {
public:
    std::vector<std::string> calls;
    bool layers = false;

    void BeginFrame(Color c) override { calls.push_back("begin " + std::to_string(c.r)); }
    void DrawGeometry(const Sprite* sprite, std::span<const Vertex> v,
                      std::span<const int> i) override {
        calls.push_back("geometry " + std::to_string(sprite ? sprite->id : 0) + " " +
                        std::to_string(v[0].position.x) + " " + std::to_string(v[0].color.a) + " " +
                        std::to_string(i.size()));
    }
    void DrawText(std::string_view text, const Rect&, const TextStyle& s) override {
        calls.push_back("text " + std::string(text) + " " + std::to_string(s.sizePx));
    }
    void SetClip(std::optional<Rect> box) override {
        calls.push_back(box ? "clip " + std::to_string(box->w) : "clip none");
    }
    void EndFrame() override { calls.push_back("end"); }
    bool BeginLayer(Color) override {
        if (layers) calls.push_back("layer begin");
        return layers;
    }
    void EndLayer() override { calls.push_back("layer end"); }
    void DrawLayer() override { calls.push_back("layer draw"); }
};

// One frame's worth of drawing, with knobs a test turns to change one thing at a time.
struct Scene {
    Sprite a = Sprite::Make(Bitmap(2, 2));
    Sprite b = Sprite::Make(Bitmap(2, 2));
    Color clear = Color::Black();
    float x = 10;
    float alpha = 1;
    const Sprite* sprite = &a;
    std::string text = "Score : 0";
    float textSize = 20;
    std::optional<Rect> clip;
    float movingX = 50; // the last quad, drawn after everything else

    // Draws off the screen are dropped, so every test sees the same screen.
    Scene() {
        Screen::width = 480;
        Screen::height = 800;
    }

    void Quad(RenderDevice& d, const Sprite* s, float left, float a_) const {
        const Color c{1, 1, 1, a_};
        const std::array<Vertex, 4> v{{{{left, 10}, c, {0, 0}},
                                       {{left + 10, 10}, c, {1, 0}},
                                       {{left + 10, 20}, c, {1, 1}},
                                       {{left, 20}, c, {0, 1}}}};
        const std::array<int, 6> i{0, 1, 2, 0, 2, 3};
        d.DrawGeometry(s, v, i);
    }
    void Draw(RenderDevice& d) const {
        d.BeginFrame(clear);
        for (int k = 0; k < 5; ++k)
            Quad(d, &b, float(100 + k * 20), 1);
        Quad(d, sprite, x, alpha);
        d.SetClip(clip);
        d.DrawText(text, {0, 0, 100, 30}, TextStyle{textSize});
        d.SetClip(std::nullopt);
        Quad(d, nullptr, movingX, 1);
        d.EndFrame();
    }
};

TEST(FrameRecorder, HandsOnAFrameOnlyWhenSomethingInItChanged) {
    const std::vector<std::pair<const char*, std::function<void(Scene&)>>> changes = {
        {"clear colour", [](Scene& s) { s.clear = Color::White(); }},
        {"position", [](Scene& s) { s.x = 10.5f; }},
        {"alpha", [](Scene& s) { s.alpha = 0.5f; }},
        {"sprite swap", [](Scene& s) { s.sprite = &s.b; }},
        {"solid colour instead of a sprite", [](Scene& s) { s.sprite = nullptr; }},
        {"text", [](Scene& s) { s.text = "Score : 10"; }},
        {"text size", [](Scene& s) { s.textSize = 21; }},
        {"clip",
         [](Scene& s) {
             s.clip = Rect{0, 0, 50, 50};
         }},
        {"last draw", [](Scene& s) { s.movingX = 51; }},
    };
    for (const auto& [what, change] : changes) {
        CallLog device;
        FrameRecorder recorder(&device);
        Scene scene;
        scene.Draw(recorder);
        EXPECT_TRUE(recorder.LastFrameDrawn()) << "the first frame is always drawn";
        scene.Draw(recorder);
        EXPECT_FALSE(recorder.LastFrameDrawn()) << "an identical frame is skipped";
        const size_t callsBefore = device.calls.size();
        change(scene);
        scene.Draw(recorder);
        EXPECT_TRUE(recorder.LastFrameDrawn()) << what;
        EXPECT_GT(device.calls.size(), callsBefore) << what;
        scene.Draw(recorder);
        EXPECT_FALSE(recorder.LastFrameDrawn()) << what << ": the changed frame is now on screen";
        recorder.Invalidate();
        scene.Draw(recorder);
        EXPECT_TRUE(recorder.LastFrameDrawn()) << what << ": drawn again after Invalidate";
    }
}

TEST(FrameRecorder, DropsDrawsThatCannotShowAndRepeatedClips) {
    CallLog device;
    FrameRecorder recorder(&device);
    Scene scene;
    recorder.BeginFrame(Color::Black());
    scene.Quad(recorder, &scene.a, 30, 0);  // fully transparent
    scene.Quad(recorder, &scene.a, -11, 1); // wholly left of the screen
    scene.Quad(recorder, &scene.a, 481, 1); // wholly right of it
    scene.Quad(recorder, &scene.a, -5, 1);  // partly on screen: kept
    recorder.SetClip(std::nullopt);         // already none
    recorder.SetClip(Rect{0, 0, 8, 8});
    recorder.SetClip(Rect{0, 0, 8, 8});
    recorder.EndFrame();
    const std::vector<std::string> expected = {
        "begin 0.000000", "geometry " + std::to_string(scene.a.id) + " -5.000000 1.000000 6",
        "clip 8.000000", "end"};
    EXPECT_EQ(device.calls, expected);
}

TEST(FrameRecorder, DrawsTheUnchangedFirstCommandsOnceIntoTheLayer) {
    CallLog device;
    device.layers = true;
    FrameRecorder recorder(&device);
    Scene scene;
    scene.Draw(recorder); // first frame: drawn whole, nothing known to be still yet
    ASSERT_EQ(device.calls.front(), "begin 0.000000");
    ASSERT_EQ(std::count(device.calls.begin(), device.calls.end(), "layer begin"), 0);

    // The last quad moves: everything before it goes into the layer once.
    device.calls.clear();
    scene.movingX = 60;
    scene.Draw(recorder);
    EXPECT_EQ(device.calls.front(), "layer begin");
    EXPECT_EQ(recorder.LayerCommands(), 7u) << "five quads, the sprite and the text (no clips)";

    // From now on a frame is the layer and the one quad that moves.
    device.calls.clear();
    scene.movingX = 70;
    scene.Draw(recorder);
    const std::vector<std::string> cheap = {"begin 0.000000", "layer draw",
                                            "geometry 0 70.000000 1.000000 6", "end"};
    EXPECT_EQ(device.calls, cheap);

    // A change inside the layer: the frame is drawn whole, and the layer is made anew from what
    // stayed the same.
    device.calls.clear();
    scene.text = "Score : 50";
    scene.movingX = 80;
    scene.Draw(recorder);
    EXPECT_EQ(device.calls.front(), "layer begin");
    EXPECT_EQ(recorder.LayerCommands(), 6u) << "up to the text";
    EXPECT_NE(std::find(device.calls.begin(), device.calls.end(), "text Score : 50 20.000000"),
              device.calls.end());
}

TEST(FrameRecorder, WithoutLayersDrawsEveryChangedFrameWhole) {
    CallLog device;
    FrameRecorder recorder(&device);
    Scene scene;
    for (int frame = 0; frame < 3; ++frame) {
        device.calls.clear();
        scene.movingX = float(50 + frame);
        scene.Draw(recorder);
        EXPECT_EQ(device.calls.size(), 10u) << "begin, 7 quads, the text, end (no clips)";
    }
    EXPECT_EQ(recorder.FramesDrawn(), 3);
    EXPECT_EQ(recorder.FramesSkipped(), 0);
}

} // namespace
