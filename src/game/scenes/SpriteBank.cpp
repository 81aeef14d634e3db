#include "game/scenes/SpriteBank.hpp"

#include "game/art/Backgrounds.hpp"
#include "game/art/Boosters.hpp"
#include "game/art/Cells.hpp"
#include "game/art/Characters.hpp"
#include "game/art/Effects.hpp"
#include "game/art/Frame.hpp"
#include "game/art/Jewels.hpp"
#include "game/art/LevelMap.hpp"
#include "game/art/Ui.hpp"
#include "game/progress/PLayerInfo.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace scenes {

namespace {

constexpr int ppu = SpriteBank::PPU;

constinit SpriteBank* g_bank = nullptr;
constinit std::future<SpriteBank*>* g_pending = nullptr;
constinit std::future<engine::Sprite>* g_crack = nullptr;
constinit std::future<SpriteBank::BossArt*>* g_bossArt = nullptr;

engine::Sprite World(engine::Bitmap b) {
    return engine::Sprite::Make(std::move(b), SpriteBank::PPU);
}
// UI art is drawn at twice the canvas size so it stays sharp on larger screens.
engine::Sprite Ui(engine::Bitmap b) {
    return engine::Sprite::Make(std::move(b), 2.0f);
}

// Workers drawing pictures at once, at most: each holds a picture's working canvas, so more
// would raise the peak memory more than they shorten the start.
constexpr unsigned MAX_BAKERS = 4;

// The workers' drawing canvases are gone; hand the memory they held back to the system instead
// of keeping it in their allocator pools for the rest of the run.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Runs every job, spread over a few threads (this one among them).
void RunJobs(const std::vector<std::function<void()>>& jobs) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            jobs[i]();
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < std::min(cores, MAX_BAKERS); ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();
}

// The pictures are pure functions of their arguments, so they are drawn side by side on the
// machine's cores before the first frame; the game itself stays on one thread.
void Bake(SpriteBank& s) {
    std::vector<std::function<void()>> jobs;
    auto job = [&jobs](auto fn) { jobs.emplace_back(fn); };

    s.jewels.resize(art::JEWEL_COLOURS);
    for (int c = 0; c < art::JEWEL_COLOURS; ++c)
        job([&s, c] { s.jewels[size_t(c)] = World(art::Jewel(c, ppu)); });
    job([&s] {
        s.multiColour = World(art::MultiColourJewel(ppu));
        s.star = World(art::StarJewel(ppu));
        for (int p = 1; p <= 4; ++p)
            s.powerMarks[size_t(p)] = World(art::PowerMark(p, ppu));
    });

    // One shared array: index i is the base of CellType i + 1 and the overlay of CellEffect i.
    // Levels use layer types 1..4, so indexes 4 (lock) and 5 (ice) are only ever overlays.
    s.cellSprites.resize(10);
    job([&s] { s.cellSprites[0] = World(art::CellBase(1, ppu)); });
    for (int i = 1; i <= 3; ++i)
        job([&s, i] { s.cellSprites[size_t(i)] = World(art::CellBase(i + 1, ppu)); });
    for (int e = 4; e <= 9; ++e)
        job([&s, e] { s.cellSprites[size_t(e)] = World(art::CellOverlay(e, ppu)); });

    job([&s] {
        auto sides = art::FrameSides(ppu);
        for (size_t i = 0; i < sides.size(); ++i)
            s.sides[i] = {World(std::move(sides[i].bitmap)), sides[i].offset};
        auto corners = art::FrameCorners(ppu);
        for (size_t i = 0; i < corners.size(); ++i)
            s.corners[i] = {World(std::move(corners[i].bitmap)), corners[i].offset};
        s.selector = World(art::Selector(ppu));
        s.spark = World(art::Spark(ppu / 2));
        s.ring = World(art::Ring(ppu));
        s.glow = World(art::Glow(ppu));
        s.shard = World(art::Shard(ppu / 3));
        s.bombBurst = World(art::BombBurst(ppu * 3));
        s.bolt = World(art::LightningBolt(ppu * 2, ppu / 3, false));
        s.miniStar = World(art::StarIcon(ppu / 2, true));
    });

    job([&s] { s.panel = Ui(art::Panel(160, 160, 36)).Sliced(48, 48, 48, 48); });
    job([&s] { s.button = Ui(art::ButtonFace(200, 96, 0x3FA7F5)).Sliced(40, 40, 40, 40); });
    job([&s] { s.barFrame = Ui(art::BarFrame(400, 40)).Sliced(20, 20, 20, 20); });
    job([&s] { s.timeFill = Ui(art::BarFill(400, 40, 0x5BE37D)); });
    job([&s] { s.energyFill = Ui(art::BarFill(400, 40, 0xFFB53C)); });
    job([&s] { s.starFilled = Ui(art::StarIcon(96, true)); });
    job([&s] { s.starEmpty = Ui(art::StarIcon(96, false)); });
    job([&s] { s.iconPause = Ui(art::Icon(art::IconKind::Pause, 96)); });
    job([&s] { s.iconPlay = Ui(art::Icon(art::IconKind::Play, 96)); });
    job([&s] { s.iconClose = Ui(art::Icon(art::IconKind::Close, 96)); });
    job([&s] { s.iconMulti = Ui(art::Icon(art::IconKind::BoosterMultiColour, 96)); });
    job([&s] { s.iconRow = Ui(art::Icon(art::IconKind::BoosterRow, 96)); });
    job([&s] { s.iconHome = Ui(art::Icon(art::IconKind::Home, 96)); });
    job([&s] {
        s.hand = Ui(art::Hand(160));
        s.arrow = Ui(art::Arrow(96));
        s.videoBadge = Ui(art::VideoBadge(64));
        s.iconClock = Ui(art::Icon(art::IconKind::Clock, 96));
        s.iconShare = Ui(art::Icon(art::IconKind::Share, 96));
    });
    job([&s] {
        s.offerTime = Ui(art::OfferLogo(art::OfferKind::ExtraTime, 200));
        s.offerMulti = Ui(art::OfferLogo(art::OfferKind::MultiColour, 200));
        s.offerRow = Ui(art::OfferLogo(art::OfferKind::Row, 200));
    });
    job([&s] { s.player = World(art::Player(112)); });
    job([&s] {
        const art::IconKind kinds[4] = {art::IconKind::Music, art::IconKind::MusicOff,
                                        art::IconKind::Sound, art::IconKind::SoundOff};
        for (size_t i = 0; i < 4; ++i)
            s.toggleIcons[i] = Ui(art::Icon(kinds[i], 96));
    });
    job([&s] {
        s.mapSprites[0] = World(art::MapButton(art::MapButtonKind::Locked, ppu));
        s.mapSprites[1] = World(art::MapButton(art::MapButtonKind::Open, ppu));
        s.mapSprites[2] = World(art::MapButton(art::MapButtonKind::Won, ppu));
        s.mapSprites[3] = engine::Sprite::Make(art::StarIcon(40, true), 40 / 0.3f);
        s.mapSprites[4] = engine::Sprite::Make(art::StarIcon(40, false), 40 / 0.3f);
        // 0.6 units wide, drawn well below its point: the marker's star stands at 0.62 above
        // the point it is given, and rows are 1.5 apart, so the star is moved down to sit on
        // the chosen button's rim instead of over the stars of the row above.
        s.starMarker = engine::Sprite::Make(art::StarMarker(72), 120, {0.5f, 1.45f});
        for (int k = 0; k < 3; ++k)
            s.mapPath[size_t(k)] =
                engine::Sprite::Make(art::MapPathTile(64, art::PathTileKind(k)), 64);
    });
    job([&s] {
        // Low resolution is plenty for soft gradients: the textures are filtered when drawn.
        constexpr int PX = 12;
        const float span = SpriteBank::MAP_BACKDROP_HEIGHT * SpriteBank::MAP_BACKDROPS;
        s.mapBackdrops.resize(size_t(SpriteBank::MAP_BACKDROPS));
        for (int i = 0; i < SpriteBank::MAP_BACKDROPS; ++i) {
            float from = float(i) * SpriteBank::MAP_BACKDROP_HEIGHT / span;
            float to = float(i + 1) * SpriteBank::MAP_BACKDROP_HEIGHT / span;
            s.mapBackdrops[size_t(i)] = engine::Sprite::Make(
                art::MapBackdrop(from, to, int(SpriteBank::MAP_BACKDROP_WIDTH) * PX,
                                 int(SpriteBank::MAP_BACKDROP_HEIGHT) * PX),
                float(PX));
        }
    });
    // The backdrop the first screen shows.
    job([&s] { s.Background(game::PLayerInfo::BACKGROUND); });
    RunJobs(jobs);
    ReturnFreedMemory();
}

SpriteBank::BossArt* BakeBossArt() {
    auto* boss = new SpriteBank::BossArt();
    std::vector<std::function<void()>> jobs;
    // The slowest first, so the workers finish together.
    jobs.emplace_back([boss] { boss->bubble = Ui(art::Bubble(400, 220)); });
    for (int b = 4; b >= 0; --b) {
        jobs.emplace_back([boss, b] { boss->bosses[size_t(b)] = World(art::Boss(b + 1, 144)); });
        jobs.emplace_back(
            [boss, b] { boss->bossesHurt[size_t(b)] = World(art::BossHurt(b + 1, 144)); });
    }
    RunJobs(jobs);
    ReturnFreedMemory();
    return boss;
}

} // namespace

const engine::Sprite& SpriteBank::Background(int index) const {
    size_t i = size_t(index >= 0 && index < 4 ? index : 0);
    // Each screen shows one backdrop: draw each only when first asked for.
    if (!backgrounds[i])
        backgrounds[i] = engine::Sprite::Make(art::Background(int(i), 270, 480), 36.0f);
    return backgrounds[i];
}

const engine::Sprite& SpriteBank::CrackedGlass() const {
    if (!crackedGlass) {
        if (g_crack) {
            crackedGlass = g_crack->get();
            delete g_crack;
            g_crack = nullptr;
        } else {
            crackedGlass = Ui(art::CrackedGlass(480, 800));
        }
    }
    return crackedGlass;
}

void SpriteBank::PrepareBossArt() const {
    if (bossArt || g_bossArt) return;
    g_bossArt = new std::future<BossArt*>(std::async(std::launch::async, BakeBossArt));
}

const SpriteBank::BossArt& SpriteBank::Boss() const {
    if (!bossArt) {
        if (g_bossArt) {
            bossArt = g_bossArt->get();
            delete g_bossArt;
            g_bossArt = nullptr;
        } else {
            bossArt = BakeBossArt();
        }
    }
    return *bossArt;
}

void SpriteBank::PrepareCrackedGlass() const {
    if (crackedGlass || g_crack) return;
    g_crack = new std::future<engine::Sprite>(
        std::async(std::launch::async, [] { return Ui(art::CrackedGlass(480, 800)); }));
}

void SpriteBank::BeginBaking(bool withBossArt) {
    if (g_bank || g_pending) return;
    g_pending = new std::future<SpriteBank*>(std::async(std::launch::async, [] {
        auto* bank = new SpriteBank();
        Bake(*bank);
        return bank;
    }));
    if (withBossArt && !g_bossArt)
        g_bossArt = new std::future<BossArt*>(std::async(std::launch::async, BakeBossArt));
}

const SpriteBank& SpriteBank::Get() {
    if (!g_bank) {
        // Lives for the whole process: textures in the backend are keyed on these sprites.
        if (g_pending) {
            g_bank = g_pending->get();
            delete g_pending;
            g_pending = nullptr;
        } else {
            g_bank = new SpriteBank();
            Bake(*g_bank);
        }
    }
    return *g_bank;
}

} // namespace scenes
