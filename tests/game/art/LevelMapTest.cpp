// The map's pictures: the path passes the levels in the order they are played, and its tiles
// meet without a seam; a locked button keeps room for its number below the padlock.

#include "game/art/LevelMap.hpp"

#include <gtest/gtest.h>

#include <string>

namespace art {
namespace {

constexpr int PPU = 32;

// Whether the road covers a point of the tile, in map units from the period's top middle, y
// down (the tile's own view).
bool Road(const engine::Bitmap& tile, float x, float y) {
    int px = int(float(tile.width) / 2 + x * PPU);
    int py = int(float(PATH_TILE_LAP) + y * PPU);
    return tile.At(px, py)[3] > 200;
}

TEST(LevelMapTest, ThePathRunsAlongEachRowThenBackToTheStartOfTheNext) {
    const engine::Bitmap tile = MapPathTile(PPU, PathTileKind::Middle);
    ASSERT_EQ(tile.width, 6 * PPU);
    ASSERT_EQ(tile.height, 3 * PPU + 2 * PATH_TILE_LAP);
    const struct {
        const char* where;
        float x, y;
        bool road;
    } points[] = {
        {"row 1, level 1 to 5", 0, 0.75f, true},
        {"row 2, level 6 to 10", 0, 2.25f, true},
        {"the way back from level 5 to level 6, between the rows", 0, 1.58f, true},
        {"its bend down past level 5", 2.4f, 1.15f, true},
        {"its bend down to level 6", -2.33f, 1.9f, true},
        {"the way on from level 10, leaving the tile", 0, 2.98f, true},
        {"the way in from the tile above", 0, 0.02f, true},
        // Where a snaking road would run: the row's right end bending straight into the next
        // row's right end, and the left bends.
        {"no bend joining level 5 to level 10", 2.72f, 1.5f, false},
        {"no bend on the left at the top", -2.72f, 0.05f, false},
        {"no bend on the left at the bottom", -2.72f, 2.95f, false},
    };
    for (const auto& p : points)
        EXPECT_EQ(Road(tile, p.x, p.y), p.road) << p.where;

    // The first tile has no way in, the last no way on.
    EXPECT_FALSE(Road(MapPathTile(PPU, PathTileKind::First), 0, 0.02f));
    EXPECT_FALSE(Road(MapPathTile(PPU, PathTileKind::Last), 0, 2.98f));
}

TEST(LevelMapTest, NeighbouringTilesDrawTheSameSliverWhereTheyOverlap) {
    const engine::Bitmap above = MapPathTile(PPU, PathTileKind::First);
    const engine::Bitmap below = MapPathTile(PPU, PathTileKind::Middle);
    // The last 2 * LAP rows of the tile above are the first 2 * LAP rows of the tile below.
    for (int row = 0; row < 2 * PATH_TILE_LAP; ++row)
        for (int x = 0; x < above.width; ++x) {
            const uint8_t* a = above.At(x, above.height - 2 * PATH_TILE_LAP + row);
            const uint8_t* b = below.At(x, row);
            ASSERT_EQ(std::string(a, a + 4), std::string(b, b + 4)) << "row " << row << " x " << x;
        }
}

} // namespace
} // namespace art
