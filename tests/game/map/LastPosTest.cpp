// The map's remembered place: only a number that lies on the map is taken from the store;
// anything else reads as the default, is said once and is replaced, and the map then opens at
// its top with the marker above level 1.

#include "game/map/LastPos.hpp"
#include "app/StateDump.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Renderer.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/progress/PrefKeys.hpp"
#include "support/NavHarness.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

using namespace game;
using engine::PlayerPrefs;

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// Whether the line holds a number JSON cannot read: inf or nan as printf writes them.
bool HasNonJsonNumber(const std::string& line) {
    for (size_t i = 1; i + 3 <= line.size(); ++i) {
        std::string word = line.substr(i, 3);
        for (char& c : word)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const char before = line[i - 1];
        if ((word == "inf" || word == "nan") && (before == ' ' || before == '[' || before == '-'))
            return true;
    }
    return false;
}

} // namespace

TEST(LastPos, OnlyPlacesOnTheMapAreTaken) {
    const struct {
        float value;
        bool y, x; // taken as LASTPOS, as LASTPOSX
    } cases[] = {
        {3.5f, true, false},     // level 1's row, the default
        {-211.0f, true, false},  // level 720's row
        {0.5f, true, true},      //
        {-2.0f, true, true},     // the first column
        {2.0f, true, true},      // the last column
        {3.6f, false, false},    // above level 1
        {-211.5f, false, false}, // below level 720
        {2.5f, true, false},     //
        {-2.5f, true, false},    //
        {1e30f, false, false},   //
        {-1e30f, false, false},  //
        {INF, false, false},     //
        {-INF, false, false},    //
        {NOT_A_NUMBER, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LastPos::CheckY(c.value).has_value(), c.y) << c.value;
        EXPECT_EQ(LastPos::CheckX(c.value).has_value(), c.x) << c.value;
    }
}

TEST(LastPos, AStoredPlaceOffTheMapOpensTheMapAtItsTopOnceSaid) {
    // A float store cannot hold 1e308: it reads back as infinity, as does a value too large for
    // a float written by hand.
    const struct {
        float y, x;
        int refusals;
    } cases[] = {{INF, -2.0f, 1}, {-INF, INF, 2}, {500.0f, -1.0f, 1}, {3.5f, -900.0f, 1}};
    for (const auto& c : cases) {
        test::NavHarness h;
        PlayerPrefs::SetFloat(keys::LASTPOS, c.y);
        PlayerPrefs::SetFloat(keys::LASTPOSX, c.x);
        h.OpenMapReady();
        CameraMovement* cam = CameraMovement::mcamera;
        ASSERT_NE(cam, nullptr);
        const engine::Vec3 marker = cam->StarPoint->transform().localPosition;
        EXPECT_TRUE(std::isfinite(marker.x) && std::isfinite(marker.y)) << c.y << ", " << c.x;
        EXPECT_FLOAT_EQ(marker.y, LastPos::CheckY(c.y) ? c.y : keys::LASTPOS_DEFAULT);
        EXPECT_FLOAT_EQ(marker.x, LastPos::CheckX(c.x) ? c.x : keys::LASTPOSX_DEFAULT);
        EXPECT_NEAR(engine::Camera::main->transform().position().y, CameraMovement::TOP_Y, 0.01f)
            << "the map opens at its top";
        size_t said = 0;
        for (const std::string& line : h.log().Lines())
            said += line.find("is not on the map") != std::string::npos ? 1 : 0;
        EXPECT_EQ(said, size_t(c.refusals)) << c.y << ", " << c.x;
        EXPECT_TRUE(LastPos::CheckY(PlayerPrefs::GetFloat(keys::LASTPOS, 0)).has_value());
        EXPECT_TRUE(LastPos::CheckX(PlayerPrefs::GetFloat(keys::LASTPOSX, 0)).has_value());
        // The map's line then writes numbers JSON can read.
        const std::string line = app::StateJson(h.Elapsed());
        EXPECT_FALSE(HasNonJsonNumber(line)) << line.substr(0, 200);
        EXPECT_NE(line.find("\"LASTPOS\": 3.5, "), std::string::npos) << line.substr(0, 200);
    }
}

TEST(LastPos, TheMapsStateLineWritesNullForANumberThatIsNotFinite) {
    test::NavHarness h;
    h.OpenMapReady();
    // What the store or the marker may still hold after the map has read them.
    PlayerPrefs::SetFloat(keys::LASTPOS, INF);
    PlayerPrefs::SetFloat(keys::LASTPOSX, -INF);
    CameraMovement::mcamera->StarPoint->transform().localPosition = {NOT_A_NUMBER, INF, 0};
    const std::string line = app::StateJson(h.Elapsed());
    EXPECT_NE(line.find("\"LASTPOS\": null, \"LASTPOSX\": null, \"StarPoint\": [null, null]"),
              std::string::npos)
        << line.substr(0, 240);
    EXPECT_FALSE(HasNonJsonNumber(line)) << line;
}
