// Frames drawn through the recorder, with its cached layer and its redraws of changed parts only
// (in one rectangle or several), come out pixel for pixel as the same frames drawn whole on the
// software renderer.

#include "backend/headless/OffscreenTarget.hpp"
#include "engine/FrameRecorder.hpp"
#include "engine/Time.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

using backend::OffscreenTarget;
using engine::Color;
using engine::Rect;
using engine::Vertex;

namespace {

constexpr int SIZE = 120;

engine::Sprite Gradient(int w, int h, uint8_t alpha) {
    engine::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.At(x, y);
            p[0] = uint8_t(x * 255 / w);
            p[1] = uint8_t(y * 255 / h);
            p[2] = uint8_t((x + y) * 127 / (w + h));
            p[3] = alpha;
        }
    return engine::Sprite::Make(std::move(b));
}

void Quad(engine::RenderDevice& d, const engine::Sprite* s, Rect r, Color c, float turn = 0) {
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    const float cs = std::cos(turn), sn = std::sin(turn);
    auto at = [&](float x, float y) {
        return engine::Vec2{cx + (x - cx) * cs - (y - cy) * sn, cy + (x - cx) * sn + (y - cy) * cs};
    };
    const std::array<Vertex, 4> v{{{at(r.x, r.y), c, {0, 0}},
                                   {at(r.x + r.w, r.y), c, {1, 0}},
                                   {at(r.x + r.w, r.y + r.h), c, {1, 1}},
                                   {at(r.x, r.y + r.h), c, {0, 1}}}};
    const std::array<int, 6> i{0, 1, 2, 0, 2, 3};
    d.DrawGeometry(s, v, i);
}

struct Scene {
    engine::Sprite backdrop = Gradient(30, 30, 255);
    engine::Sprite piece = Gradient(8, 8, 200);

    // Frame k: a backdrop and still tiles, one piece that moves, a solid and a picture that turn,
    // one that fades in and out, a text that changes twice and a clip that moves once.
    void Draw(engine::RenderDevice& d, int k) const {
        d.BeginFrame(Color::Hex(0x203040));
        Quad(d, &backdrop, {0, 0, SIZE, SIZE}, Color::White());
        for (int t = 0; t < 6; ++t)
            Quad(d, &piece, {float(10 + t * 17), 70, 15, 15}, Color{1, 1, 1, 0.6f});
        Quad(d, &piece, {float(5 + k * 7), float(20 + k * 3), 20, 20}, Color::White());
        Quad(d, nullptr, {80, 15, 20, 12}, Color{1, 0.5f, 0, 0.8f}, 0.3f * float(k));
        Quad(d, &piece, {62, 44, 22, 18}, Color::White(), 0.21f * float(k % 5) - 0.4f);
        Quad(d, &piece, {40, 40, 30, 30}, Color{1, 1, 1, k % 3 == 0 ? 0.0f : 0.3f * float(k % 3)});
        d.SetClip(Rect{0, float(k < 5 ? 90 : 88), SIZE, 30});
        d.DrawText(k < 3 ? "12" : (k < 6 ? "34" : "56"), {0, 90, SIZE, 30}, engine::TextStyle{22});
        d.SetClip(std::nullopt);
        Quad(d, &piece, {100, float(100 - k), 12, 12}, Color::White());
        d.EndFrame();
    }
};

// The software device as the recorder sees it: as it is (it keeps its frame; the regions each
// frame is drawn in are counted), or as a renderer that loses its frame at each present would
// be, which has every change drawn whole over the cached layer.
class Forward final : public engine::RenderDevice {
public:
    Forward(engine::RenderDevice& d, bool keepsFrame) : d_(d), keepsFrame_(keepsFrame) {}
    int mostRegions = 0; // in any one frame
    void BeginFrame(Color c) override { d_.BeginFrame(c); }
    void DrawGeometry(const engine::Sprite* s, std::span<const Vertex> v,
                      std::span<const int> i) override {
        d_.DrawGeometry(s, v, i);
    }
    void DrawText(std::string_view t, const Rect& b, const engine::TextStyle& s) override {
        d_.DrawText(t, b, s);
    }
    void SetClip(std::optional<Rect> b) override { d_.SetClip(b); }
    void EndFrame() override {
        mostRegions = std::max(mostRegions, regions_);
        regions_ = 0;
        d_.EndFrame();
    }
    bool BeginLayer(Color c) override { return d_.BeginLayer(c); }
    void EndLayer() override { d_.EndLayer(); }
    void DrawLayer() override { d_.DrawLayer(); }
    bool KeepsFrame() const override { return keepsFrame_ && d_.KeepsFrame(); }
    void BeginRegion(Color c, const Rect& r) override {
        ++regions_;
        widestRegion = std::max(widestRegion, r.w);
        d_.BeginRegion(c, r);
    }
    std::optional<Rect> TextTouched(std::string_view t, const Rect& b,
                                    const engine::TextStyle& s) override {
        return d_.TextTouched(t, b, s);
    }
    float widestRegion = 0; // in any frame

private:
    engine::RenderDevice& d_;
    bool keepsFrame_;
    int regions_ = 0;
};

// Pixels of the two targets that differ by more than rounding; -1 when one cannot be read.
int Differing(const OffscreenTarget& a, const OffscreenTarget& b) {
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            uint8_t p[4], q[4];
            if (!a.ReadPixel(x, y, p) || !b.ReadPixel(x, y, q)) return -1;
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(p[c]) - int(q[c])) > 1) ++differing;
        }
    return differing;
}

} // namespace

TEST(RecordedFrames, MatchTheSameFramesDrawnWhole) {
    test::Harness h; // the font folder and a quiet log
    engine::Screen::width = SIZE;
    engine::Screen::height = SIZE;
    for (bool keepsFrame : {true, false}) {
        SCOPED_TRACE(keepsFrame ? "changes redrawn in place"
                                : "changes drawn whole over the layer");
        OffscreenTarget recorded(SIZE, SIZE, "");
        OffscreenTarget whole(SIZE, SIZE, "");
        Forward device(recorded.Device(), keepsFrame);
        ASSERT_TRUE(recorded.Device().KeepsFrame());
        engine::FrameRecorder recorder(&device);
        Scene scene;
        // Each frame twice: the repeat is skipped and must leave the picture as it was.
        for (int k = 0; k < 9; ++k) {
            for (int repeat = 0; repeat < 2; ++repeat) {
                scene.Draw(recorder, k);
                scene.Draw(whole.Device(), k);
                EXPECT_EQ(Differing(recorded, whole), 0)
                    << "frame " << k << (repeat ? " (repeated)" : "");
            }
        }
        EXPECT_EQ(recorder.FramesSkipped(), 9);
        EXPECT_GT(recorder.LayerCommands(), 0u) << "the backdrop and tiles came from the layer";
    }
}

TEST(RecordedFrames, ScatteredChangesDrawnInSeveralRectanglesMatchTheFramesDrawnWhole) {
    // Changes far apart (the corners), overlapping ones, two under a clip (one turning), a text
    // that changes, and a piece that comes and goes, on a screen large enough for them to be drawn
    // apart.
    constexpr int BIG = 240;
    test::Harness h;
    engine::Screen::width = BIG;
    engine::Screen::height = BIG;
    Scene art;
    auto draw = [&art](engine::RenderDevice& d, int k) {
        d.BeginFrame(Color::Hex(0x102030));
        Quad(d, &art.backdrop, {0, 0, BIG, BIG}, Color::White());
        for (int t = 0; t < 8; ++t)
            Quad(d, &art.piece, {float(10 + t * 28), 120, 24, 24}, Color{1, 1, 1, 0.6f});
        Quad(d, &art.piece, {float(5 + 3 * k), float(5 + 2 * k), 16, 16}, Color::White());
        Quad(d, &art.piece, {float(8 + 4 * k), 14, 20, 8}, Color{1, 1, 1, 0.7f});
        Quad(d, nullptr, {200, 20, 20, 12}, Color{1, 0.5f, 0, 0.8f}, 0.3f * float(k));
        if (k >= 5 && k < 7) Quad(d, &art.piece, {30, 60, 10, 10}, Color::White());
        d.SetClip(Rect{100, 150, 40, 40});
        Quad(d, &art.piece, {float(90 + 3 * k), 160, 20, 20}, Color::White());
        Quad(d, &art.piece, {118, 168, 24, 20}, Color{1, 1, 1, 0.8f}, 0.15f * float(k) + 0.1f);
        d.SetClip(std::nullopt);
        d.DrawText(k < 4 ? "12" : "34", {0, 200, 80, 20}, engine::TextStyle{14});
        Quad(d, &art.piece, {float(210 - 3 * k), float(215 - k), 16, 16}, Color::White());
        d.EndFrame();
    };
    OffscreenTarget recorded(BIG, BIG, "");
    OffscreenTarget whole(BIG, BIG, "");
    Forward device(recorded.Device(), true);
    engine::FrameRecorder recorder(&device);
    for (int k = 0; k < 10; ++k) {
        draw(recorder, k);
        draw(whole.Device(), k);
        EXPECT_EQ(Differing(recorded, whole), 0) << "frame " << k;
    }
    EXPECT_GE(device.mostRegions, 3) << "the corners and the middle were drawn apart";
}

TEST(RecordedFrames, AChangingTextIsRedrawnWhereItsLinesAreNotAcrossTheScreen) {
    // A card's countdown ticking in the middle of a wide screen, over a picture.
    constexpr int WIDE = 320;
    test::Harness h;
    engine::Screen::width = WIDE;
    engine::Screen::height = SIZE;
    Scene art;
    auto draw = [&art](engine::RenderDevice& d, int k) {
        d.BeginFrame(Color::Hex(0x102030));
        Quad(d, &art.backdrop, {0, 0, WIDE, SIZE}, Color::White());
        engine::TextStyle style{20};
        style.outlinePx = 2;
        d.DrawText("Reward in " + std::to_string(5 - k), {0, 50, WIDE, 30}, style);
        d.EndFrame();
    };
    OffscreenTarget recorded(WIDE, SIZE, "");
    OffscreenTarget whole(WIDE, SIZE, "");
    Forward device(recorded.Device(), true);
    engine::FrameRecorder recorder(&device);
    for (int k = 0; k < 5; ++k) {
        draw(recorder, k);
        draw(whole.Device(), k);
        EXPECT_EQ(Differing(recorded, whole), 0) << "frame " << k;
    }
    EXPECT_GT(device.widestRegion, 0);
    EXPECT_LT(device.widestRegion, WIDE / 2) << "the line, not a band across the screen";
}
