// The detail the pictures are drawn at follows what the screens really show: a board square,
// a map unit and a canvas unit get at least one picture pixel per screen pixel, and not much
// more than one step over that.

#include "game/screen/PictureDetail.hpp"
#include "engine/Renderer.hpp"
#include "engine/UI.hpp"
#include "engine/World.hpp"
#include "support/NavHarness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

using game::PictureDetail;

// Screen pixels per world unit of the main camera.
float CameraPixelsPerUnit() {
    const engine::Camera* cam = engine::Camera::main;
    return cam->WorldToScreenPoint({1, 0, 0}).x - cam->WorldToScreenPoint({0, 0, 0}).x;
}

// Screen pixels per canvas unit of the most enlarged canvas.
float LargestCanvasScale() {
    float k = 0;
    for (engine::Component* c : engine::World::Current()->Components())
        if (auto* canvas = dynamic_cast<engine::Canvas*>(c)) k = std::max(k, canvas->ScaleFactor());
    return k;
}

void ExpectCovers(float detail, float base, float needed, const char* what) {
    EXPECT_GE(detail * base, needed * 0.999f) << what << " drawn coarser than shown";
    EXPECT_LT(detail * base,
              std::max(needed, PictureDetail::MIN * base) + PictureDetail::STEP * base + 0.01f)
        << what << " drawn over a step finer than shown: " << detail * base << " for " << needed;
}

TEST(PictureDetail, MatchesWhatThePlayScreenTheMapAndTheCanvasesShow) {
    const struct {
        int w, h;
    } cases[] = {{480, 800}, {360, 800}, {800, 600}, {960, 1600}, {1080, 2400}, {1920, 1080}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h);
        SCOPED_TRACE(name);
        const PictureDetail d = PictureDetail::For(c.w, c.h);
        test::NavHarness h;
        h.UseAssetsFolder();
        h.engine().SetScreen(c.w, c.h);
        h.Load("PlayScene");
        h.Frames(2);
        ExpectCovers(d.board, 96, CameraPixelsPerUnit(), "a board square");
        ExpectCovers(d.ui, 2, LargestCanvasScale(), "a canvas unit");
        h.OpenMap();
        h.Frames(2);
        ExpectCovers(d.map, 96, CameraPixelsPerUnit(), "a map unit");
    }
}

TEST(PictureDetail, StaysInItsBoundsInWholeSteps) {
    for (const auto& [w, h] : {std::pair{1, 1}, {100, 100}, {8000, 8000}, {480, 800}}) {
        const PictureDetail d = PictureDetail::For(w, h);
        for (float f : {d.board, d.map, d.ui}) {
            EXPECT_GE(f, PictureDetail::MIN) << w << "x" << h;
            EXPECT_LE(f, PictureDetail::MAX) << w << "x" << h;
            EXPECT_FLOAT_EQ(f / PictureDetail::STEP, float(int(f / PictureDetail::STEP)));
        }
    }
    EXPECT_EQ(PictureDetail::For(0, 0), PictureDetail{}) << "no screen: the base detail";
}

} // namespace
