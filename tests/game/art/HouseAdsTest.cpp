#include "game/art/HouseAds.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace art {
namespace {

// The card picture is drawn in bands to keep its drawing memory small; the bands must join into
// the picture a single whole-card canvas draws, for every theme and at sizes that do not divide
// into whole bands (the last band is short).
TEST(HouseAdsTest, APictureDrawnInBandsMatchesItDrawnWhole) {
    for (int theme = 0; theme < HOUSE_AD_THEMES; ++theme) {
        for (auto [w, h] : {std::pair{380, 238}, std::pair{150, 112}}) {
            const engine::Bitmap whole = HouseAdPicture(theme, w, h, h);
            const engine::Bitmap banded = HouseAdPicture(theme, w, h);
            ASSERT_EQ(banded.width, w);
            ASSERT_EQ(banded.height, h);
            int worst = 0;
            size_t differing = 0;
            for (size_t i = 0; i < whole.pixels.size(); ++i) {
                const int d = std::abs(int(whole.pixels[i]) - int(banded.pixels[i]));
                worst = std::max(worst, d);
                differing += d > 0;
            }
            EXPECT_LE(worst, 1) << "theme " << theme << " at " << w << "x" << h;
            EXPECT_LT(differing, whole.pixels.size() / 100) << "theme " << theme;
            int visible = 0;
            for (size_t i = 3; i < banded.pixels.size(); i += 4)
                visible += banded.pixels[i] > 0;
            EXPECT_GT(visible, w * h * 9 / 10) << "theme " << theme << ": the card fills its box";
        }
    }
}

} // namespace
} // namespace art
