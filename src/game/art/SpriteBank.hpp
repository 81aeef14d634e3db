#pragma once
// Every picture of the game, drawn from the art code in groups: a scene names the groups it
// shows, they are drawn when it loads (the first scene's while the window opens), and the
// groups the new scene does not show are let go, so a screen carries only its own pictures.

#include "engine/Sprite.hpp"
#include "game/screen/PictureDetail.hpp"

#include <array>
#include <memory>
#include <vector>

namespace art {

struct FrameSprite {
    engine::Sprite sprite;
    engine::Vec2 offset; // from the square the piece is attached to
};

struct SpriteBank {
    // Pixels per board square of world sprites at detail 1; the pictures are drawn at the
    // detail the screen needs (game::PictureDetail), their sizes in units stay the same.
    static constexpr int PPU = 96;

    // ---- groups
    using Groups = unsigned;
    // What the objects that outlive scene loads (navigation, notices, house ads, native ad
    // panels) and most screens show: never let go.
    static constexpr Groups KIT = 1;
    static constexpr Groups MENU = 2; // the splash and home screens
    static constexpr Groups PLAY = 4; // the play screen (boss art and the crack on demand)
    static constexpr Groups MAP = 8;  // the level map
    static constexpr Groups ALL = KIT | MENU | PLAY | MAP;

    // ---- KIT (UI, 2 pixels per canvas unit at detail 1)
    engine::Sprite panel, button, barFrame, timeFill, starFilled, starEmpty, iconClose, iconShare;
    // The music and sound toggles' faces: music on, music off, sound on, sound off.
    std::array<engine::Sprite, 4> toggleIcons;

    // ---- MENU
    std::vector<engine::Sprite> logoJewels; // colour 0..4, drawn 76 canvas units wide

    // ---- PLAY
    std::vector<engine::Sprite> jewels; // colour 0..6
    engine::Sprite multiColour;
    engine::Sprite star;
    std::array<engine::Sprite, 5> powerMarks; // by power code 1..4
    // Base sprites at CellType - 1 and overlays at CellEffect, as the grid builder indexes them.
    std::vector<engine::Sprite> cellSprites;
    std::array<FrameSprite, 4> sides;
    std::array<FrameSprite, 8> corners;
    engine::Sprite selector, ring, glow, shard, bombBurst, bolt, miniStar;
    engine::Sprite player;
    engine::Sprite energyFill, iconPause, iconMulti, iconRow;
    // Boosters and rewarded extras.
    engine::Sprite hand, arrow, offerTime, offerMulti, offerRow, videoBadge;
    // The pictures only boss levels show; together they take longer to draw than all the
    // others, so they are drawn only for boss levels, and let go with the play screen.
    struct BossArt {
        std::array<engine::Sprite, 5> bosses, bossesHurt; // boss 1..5 at 0..4
        engine::Sprite bubble;
    };
    // PrepareBossArt starts drawing them in the background (a boss level is coming); Boss()
    // waits for that, or draws them there and then. They stay until the play screen goes.
    void PrepareBossArt() const;
    const BossArt& Boss() const;
    // The screen crack a boss throws: a screen-sized picture, likewise drawn only once a boss
    // appears (PrepareCrackedGlass) or when first shown.
    void PrepareCrackedGlass() const;
    const engine::Sprite& CrackedGlass() const;

    // ---- MAP (world sprites): button faces locked, open, won, then the earned star and the
    // empty star slot, as the map indexes them; the marker, the keyboard's ring, one path tile
    // (6 x 3 units) and the backdrop stretches from the map's top down, MAP_BACKDROP_HEIGHT
    // units each. Wide enough for a window half again as wide as tall, high enough above
    // level 1 for a narrow one.
    static constexpr float MAP_BACKDROP_WIDTH = 16;
    static constexpr float MAP_BACKDROP_HEIGHT = 12;
    static constexpr float MAP_TOP = 12;
    static constexpr int MAP_BACKDROPS = 20;
    std::array<engine::Sprite, 5> mapSprites;
    engine::Sprite starMarker, mapSelector;
    std::array<engine::Sprite, 3> mapPath; // the first tile, the middle ones, the last
    std::vector<engine::Sprite> mapBackdrops;
    engine::Sprite iconHome;

    // ---- any scene: backdrop 0..3 (others read as 0), drawn when asked for and kept only
    // while something shows it.
    engine::Sprite Background(int index) const;

    // ---- baking
    // The bank, once a bake that BeginBaking started is done. Pictures of groups not shown
    // are empty.
    static const SpriteBank& Get();
    // For a scene's build, before it takes any picture: draws the groups (and the kit) that
    // are not drawn yet, on the worker threads, and lets go of every other group. Sprites of
    // let-go groups that objects still hold keep drawing until those objects are gone.
    static const SpriteBank& Show(Groups groups);
    // The groups drawn now.
    static Groups Shown();
    // Groups never let go, beside the kit (none unless asked): for tests that build a scene
    // with every picture at hand, to compare with what its own groups give it.
    static void Keep(Groups groups);
    // Starts drawing the first scene's groups on other threads, so the window can open
    // meanwhile; Show and Get wait for it. withBossArt: the first screen is a boss level, draw
    // its pictures too. detail: what the window needs. Call once, early, from the main thread.
    static void BeginBaking(Groups groups, bool withBossArt, game::PictureDetail detail);
    // BeginBaking for a start on the splash: only the pictures its first frame shows (the
    // logo's jewels, the loading bar, its backdrop) are drawn before it, for ShowSplash; the
    // rest of the menus' groups is drawn after that frame (AfterFrame) while the bar fills;
    // kept ones are read back a few a frame. True when the splash's pictures are drawn, not
    // read back (a build's first start).
    static bool BeginBakingSplash(game::PictureDetail detail);
    // For the splash's build: Show(MENU), or, after BeginBakingSplash, the splash's own
    // pictures with the rest of its groups to come (Progress).
    static const SpriteBank& ShowSplash();
    // After every frame: starts the drawing the splash left for after its first frame; where
    // bakes are spread over frames (the browser), moves the one a screen waits for first on
    // by about budgetSeconds (a picture at least); hands a finished sharper redraw over
    // (FinishRebake).
    static void AfterFrame(double budgetSeconds = 0.004);
    // How much of the drawing the next screen waits for is done, 0..1: the share of the menus'
    // pictures drawn while the splash shows, else 1.
    static float Progress();
    // Whether drawing under way needs frames (AfterFrame) to move on or be handed over.
    static bool Baking();
    // Bakes in the background spread over frames, as in the browser, on a machine with
    // threads (for tests); false goes back to the platform's way.
    static void BakeBetweenFrames(bool between);
    // The detail new pictures are drawn at: the last BeginBaking or Rebake, else what the
    // engine's screen (or a 480 x 800 one) needs.
    static game::PictureDetail Detail();
    // For a window whose size settled: later groups follow it, and the groups shown now are
    // drawn again sharper on other threads where they are coarser than it needs; nothing
    // when they are sharp enough or a redraw is under way.
    static void Rebake(game::PictureDetail detail);
    // Hands a finished redraw to the backend (the sprites keep their ids and sizes; their
    // pixels become sharper). wait blocks until it is done. True when one was handed over.
    static bool FinishRebake(bool wait = false);
    // Whether sharper pictures are being drawn in the background.
    static bool Rebaking();
    // Waits for any drawing under way, lets go of every picture and forgets the detail and the
    // kept groups: the bank of a fresh process. Only while no engine exists; the app calls it
    // as it ends, so nothing is left to the process's exit.
    static void Reset();

private:
    struct Backdrop {
        engine::Sprite shape; // everything but the pixels
        std::weak_ptr<const engine::Bitmap> pixels;
    };
    mutable std::array<Backdrop, 4> backgrounds;
    // The first screen's backdrop, drawn with its groups and held until the next scene.
    engine::Sprite firstBackdrop;
    Groups shown = 0;
    // The detail each group (KIT, MENU, PLAY, MAP by bit) was drawn at.
    std::array<game::PictureDetail, 4> drawnAt{};

    friend class PictureBaker;
};

} // namespace art
