#pragma once
// Every picture of the game, baked once from the art code on first use and kept for the
// process's life, so scene loads never redraw them.

#include "engine/Sprite.hpp"

#include <array>
#include <vector>

namespace scenes {

struct FrameSprite {
    engine::Sprite sprite;
    engine::Vec2 offset; // from the square the piece is attached to
};

struct SpriteBank {
    // Pixels per board square of world sprites; crisp up to about 800-pixel-wide windows.
    static constexpr int PPU = 96;

    std::vector<engine::Sprite> jewels; // colour 0..6
    engine::Sprite multiColour;
    engine::Sprite star;
    std::array<engine::Sprite, 5> powerMarks; // by power code 1..4
    // Base sprites at CellType - 1 and overlays at CellEffect, as the grid builder indexes them.
    std::vector<engine::Sprite> cellSprites;
    std::array<FrameSprite, 4> sides;
    std::array<FrameSprite, 8> corners;
    // Backdrop 0..3 (others read as 0), drawn on first use.
    const engine::Sprite& Background(int index) const;
    engine::Sprite selector, spark, ring, glow, shard, bombBurst, bolt, miniStar;
    engine::Sprite player;
    // The pictures only boss levels show; together they take longer to draw than all the
    // others, so they are drawn only for boss levels.
    struct BossArt {
        std::array<engine::Sprite, 5> bosses, bossesHurt; // boss 1..5 at 0..4
        engine::Sprite bubble;
    };
    // PrepareBossArt starts drawing them in the background (a boss level is coming); Boss()
    // waits for that, or draws them there and then.
    void PrepareBossArt() const;
    const BossArt& Boss() const;
    // The screen crack a boss throws: a screen-sized picture, likewise drawn only once a boss
    // appears (PrepareCrackedGlass) or when first shown.
    void PrepareCrackedGlass() const;
    const engine::Sprite& CrackedGlass() const;
    // The music and sound toggles' faces: music on, music off, sound on, sound off.
    std::array<engine::Sprite, 4> toggleIcons;
    // UI (pixels per canvas unit 2: drawn at twice the reference size).
    engine::Sprite panel, button, barFrame, timeFill, energyFill, starFilled, starEmpty;
    engine::Sprite iconPause, iconPlay, iconClose, iconMulti, iconRow, iconHome;
    // Boosters and rewarded extras; sharing.
    engine::Sprite hand, arrow, offerTime, offerMulti, offerRow, videoBadge, iconClock, iconShare;

    // The level map (world sprites): button faces locked, open, won, then the earned star and
    // the empty star slot, as the map indexes them; the marker, one path tile (6 x 3 units)
    // and the backdrop stretches from the map's top down, MAP_BACKDROP_HEIGHT units each.
    // Wide enough for a window half again as wide as tall, high enough above level 1 for a
    // narrow one.
    static constexpr float MAP_BACKDROP_WIDTH = 16;
    static constexpr float MAP_BACKDROP_HEIGHT = 12;
    static constexpr float MAP_TOP = 12;
    static constexpr int MAP_BACKDROPS = 20;
    std::array<engine::Sprite, 5> mapSprites;
    engine::Sprite starMarker;
    std::array<engine::Sprite, 3> mapPath; // the first tile, the middle ones, the last
    std::vector<engine::Sprite> mapBackdrops;
    // Pictures are drawn with at most this many times the base pixels.
    static constexpr float MAX_DETAIL = 3;

    static const SpriteBank& Get();
    // Starts drawing every picture on other threads, so the window can open meanwhile; Get()
    // waits for it. withBossArt: the first screen is a boss level, draw its pictures too.
    // detail multiplies every picture's pixels (1 = PPU per board square), for a screen that
    // shows them larger. Call once, early, from the main thread.
    static void BeginBaking(bool withBossArt = false, float detail = 1);
    // The detail the pictures are drawn at (or being drawn at).
    static float Detail();
    // Draws the pictures again at a higher detail on other threads, for a window that grew;
    // nothing when they are already that sharp or a redraw is under way.
    static void Rebake(float detail);
    // Hands a finished redraw to the backend (the sprites keep their ids and sizes; their
    // pixels become sharper). wait blocks until it is done. True when one was handed over.
    static bool FinishRebake(bool wait = false);

private:
    mutable std::array<engine::Sprite, 4> backgrounds;
    mutable engine::Sprite crackedGlass;
    mutable const BossArt* bossArt = nullptr;
};

} // namespace scenes
