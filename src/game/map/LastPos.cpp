/*
 * Reads the remembered map place from PlayerPrefs and vets it. Y and X give Read a key, a default
 * and the matching check, and a refused value is overwritten with the default. The limits come
 * from DataLoader::MapPos, so they follow the button layout.
 */
#include "game/map/LastPos.hpp"

#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/map/DataLoader.hpp"
#include "game/progress/PrefKeys.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace game {

namespace {

// Stored places are button positions, exact in a float; this only absorbs rounding.
constexpr float SLACK = 0.001f;

std::optional<float> Within(float value, float low, float high) {
    // NaN compares false with both limits and would pass as in range without the isfinite test.
    if (!std::isfinite(value) || value < low - SLACK || value > high + SLACK) return std::nullopt;
    return value;
}

float Read(const char* key, float fallback, std::optional<float> (*check)(float)) {
    const float stored = engine::PlayerPrefs::GetFloat(key, fallback);
    // The fallback goes through the check too when nothing is stored, so a default must itself lie
    // on the map.
    if (check(stored)) return stored;
    char text[96];
    std::snprintf(text, sizeof text, "Map: stored %s %g is not on the map; using %g", key,
                  double(stored), double(fallback));
    engine::Log(text);
    engine::PlayerPrefs::SetFloat(key, fallback);
    return fallback;
}

} // namespace

std::optional<float> LastPos::CheckY(float y) {
    // Rows run downwards, so level 1 gives the upper limit, 3.5, and level 720 the lower, -211.
    const float first = DataLoader::MapPos(0).y + 0.5f;
    const float last = DataLoader::MapPos(DataLoader::LEVELS - 1).y + 0.5f;
    return Within(y, std::min(first, last), std::max(first, last));
}

std::optional<float> LastPos::CheckX(float x) {
    float low = DataLoader::MapPos(0).x;
    float high = low;
    for (int i = 1; i < DataLoader::LEVELS; ++i) {
        low = std::min(low, DataLoader::MapPos(i).x);
        high = std::max(high, DataLoader::MapPos(i).x);
    }
    return Within(x, low, high);
}

float LastPos::Y() {
    return Read(keys::LASTPOS, keys::LASTPOS_DEFAULT, &CheckY);
}

float LastPos::X() {
    return Read(keys::LASTPOSX, keys::LASTPOSX_DEFAULT, &CheckX);
}

} // namespace game
