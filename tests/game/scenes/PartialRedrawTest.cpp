// The game's own screens drawn through the recorder on the software renderer, with its cached
// layer and its redraws of the changed rectangles only, come out pixel for pixel as the same
// frames drawn whole: a level played with swaps and cascades, and the map flung and gliding.

#include "backend/headless/OffscreenTarget.hpp"
#include "engine/Engine.hpp"
#include "engine/FrameRecorder.hpp"
#include "engine/Platform.hpp"
#include "engine/Time.hpp"
#include "game/board/Supporter.hpp"
#include "support/NavHarness.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using backend::OffscreenTarget;

namespace {

// Every draw goes to the recorder, which redraws in part on its own target, and to a second
// target that draws every frame whole.
class Both final : public engine::RenderDevice {
public:
    Both(engine::RenderDevice& recorder, engine::RenderDevice& whole)
        : recorder_(recorder), whole_(whole) {}
    void BeginFrame(engine::Color c) override {
        recorder_.BeginFrame(c);
        whole_.BeginFrame(c);
    }
    void DrawGeometry(const engine::Sprite* s, std::span<const engine::Vertex> v,
                      std::span<const int> i) override {
        recorder_.DrawGeometry(s, v, i);
        whole_.DrawGeometry(s, v, i);
    }
    void DrawText(std::string_view t, const engine::Rect& b, const engine::TextStyle& s) override {
        recorder_.DrawText(t, b, s);
        whole_.DrawText(t, b, s);
    }
    void SetClip(std::optional<engine::Rect> b) override {
        recorder_.SetClip(b);
        whole_.SetClip(b);
    }
    void EndFrame() override {
        recorder_.EndFrame();
        whole_.EndFrame();
    }

private:
    engine::RenderDevice& recorder_;
    engine::RenderDevice& whole_;
};

// Pixels that differ; -1 when one cannot be read. A scaled picture cut by a rectangle's edge is
// copied from its scaling as a whole, kept from an earlier frame or made now, in the picture's
// own format as SDL makes it: the parts match the whole exactly (a shifted texel would show
// tens of levels).
constexpr int ROUNDING = 0;

int Differing(const OffscreenTarget& a, const OffscreenTarget& b) {
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            uint8_t p[4], q[4];
            if (!a.ReadPixel(x, y, p) || !b.ReadPixel(x, y, q)) return -1;
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(p[c]) - int(q[c])) > ROUNDING) ++differing;
        }
    return differing;
}

std::string ReadLevel(const std::string& name) {
    std::ifstream file(std::string(GF_SOURCE_DIR) + "/assets/Maps/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs frames, comparing the two targets every few frames.
struct Watch {
    OffscreenTarget recorded{engine::Screen::width, engine::Screen::height, ""};
    OffscreenTarget whole{engine::Screen::width, engine::Screen::height, ""};
    engine::FrameRecorder recorder{&recorded.Device()};
    Both both{recorder, whole.Device()};

    // The whole frames are scaled by SDL copy by copy, with no scaled picture kept.
    Watch() { whole.Device().Stretches().SetBudget(0); }

    void Frames(test::Harness& h, int count, const char* what) {
        for (int f = 0; f < count; ++f) {
            h.Frame();
            if (f % 10 != 0) continue;
            const int differing = Differing(recorded, whole);
            EXPECT_EQ(differing, 0) << what << ", frame " << f;
        }
    }
};

} // namespace

TEST(PartialRedraw, APlayedLevelLooksAsIfEveryFrameWereDrawnWhole) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    test::PlayHarness h(ReadLevel("40"), 40, 1, 2024);
    Watch watch;
    h.engine().SetRenderDevice(&watch.both);
    h.OpenPlayable();
    for (int turn = 0; turn < 3; ++turn) {
        if (game::Supporter::sp->isNoMoreMove()) {
            const engine::Vec2 a = game::Supporter::sp->AvaiableMove[0];
            const engine::Vec2 b = game::Supporter::sp->AvaiableMove[1];
            h.Drag(a.x, a.y, b.x, b.y);
        }
        watch.Frames(h, 120, "a swap and its cascade");
    }
    EXPECT_GT(watch.recorder.FramesDrawn(), 200);
    h.engine().SetRenderDevice(nullptr);
}

TEST(PartialRedraw, AFlungMapLooksAsIfEveryFrameWereDrawnWhole) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    test::NavHarness h;
    Watch watch;
    h.engine().SetRenderDevice(&watch.both);
    h.OpenMapReady();
    watch.Frames(h, 60, "the map at rest");
    // A fling up the map: a quick drag, then the glide.
    const float x = float(engine::Screen::width) / 2;
    h.Press({x, 600});
    for (float y = 580; y >= 400; y -= 30) {
        h.Frame();
        h.Move({x, y});
    }
    h.Frame();
    h.Release({x, 380});
    watch.Frames(h, 120, "the map gliding");
    EXPECT_GT(watch.recorder.FramesDrawn(), 60);
    EXPECT_GT(watch.recorded.Device().Stretches().Made(), 0u) << "the scaled pictures were kept";
    h.engine().SetRenderDevice(nullptr);
}
