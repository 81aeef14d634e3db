#include "game/scenes/SpriteBank.hpp"

#include "engine/Jobs.hpp"
#include "engine/SpriteDetail.hpp"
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
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <vector>

namespace scenes {

namespace {

constinit SpriteBank* g_bank = nullptr;
constinit std::future<SpriteBank*>* g_pending = nullptr;
constinit std::future<engine::Sprite>* g_crack = nullptr;
constinit std::future<SpriteBank::BossArt*>* g_bossArt = nullptr;
// A sharper bank being drawn for a larger screen, and the detail the pictures are drawn at:
// a factor over their base pixels (1 = PPU per board square, UI at twice its canvas size).
constinit std::future<SpriteBank*>* g_rebake = nullptr;
constinit float g_detail = 1;

// Makers of sprites at one detail; sizes in scene and canvas units never depend on it.
struct Detailed {
    float detail = 1;
    int ppu = SpriteBank::PPU;
    explicit Detailed(float d) : detail(d), ppu(int(std::lround(float(SpriteBank::PPU) * d))) {}
    engine::Sprite World(engine::Bitmap b) const {
        return engine::Sprite::Make(std::move(b), float(ppu));
    }
    // UI art is drawn at twice the canvas size so it stays sharp on larger screens.
    engine::Sprite Ui(engine::Bitmap b) const {
        return engine::Sprite::Make(std::move(b), 2.0f * detail);
    }
    int px(int pixels) const { return int(std::lround(float(pixels) * detail)); }
};

// The workers' drawing canvases are gone; hand the memory they held back to the system instead
// of keeping it in their allocator pools for the rest of the run.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The pictures are pure functions of their arguments, so they are drawn side by side on the
// machine's cores before the first frame; the game itself stays on one thread.
void Bake(SpriteBank& s, float detail, bool withBackdrop) {
    std::vector<std::function<void()>> jobs;
    auto job = [&jobs](auto fn) { jobs.emplace_back(fn); };
    const Detailed d(detail);
    const int ppu = d.ppu;
    auto World = [&d](engine::Bitmap b) { return d.World(std::move(b)); };
    auto Ui = [&d](engine::Bitmap b) { return d.Ui(std::move(b)); };
    auto px = [&d](int pixels) { return d.px(pixels); };

    s.jewels.resize(art::JEWEL_COLOURS);
    for (int c = 0; c < art::JEWEL_COLOURS; ++c)
        job([&, c] { s.jewels[size_t(c)] = World(art::Jewel(c, ppu)); });
    job([&] {
        s.multiColour = World(art::MultiColourJewel(ppu));
        s.star = World(art::StarJewel(ppu));
        for (int p = 1; p <= 4; ++p)
            s.powerMarks[size_t(p)] = World(art::PowerMark(p, ppu));
    });

    // One shared array: index i is the base of CellType i + 1 and the overlay of CellEffect i.
    // Levels use layer types 1..4, so indexes 4 (lock) and 5 (ice) are only ever overlays.
    s.cellSprites.resize(10);
    job([&] { s.cellSprites[0] = World(art::CellBase(1, ppu)); });
    for (int i = 1; i <= 3; ++i)
        job([&, i] { s.cellSprites[size_t(i)] = World(art::CellBase(i + 1, ppu)); });
    for (int e = 4; e <= 9; ++e)
        job([&, e] { s.cellSprites[size_t(e)] = World(art::CellOverlay(e, ppu)); });

    job([&] {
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

    job([&] {
        s.panel = Ui(art::Panel(px(160), px(160), px(36))).Sliced(px(48), px(48), px(48), px(48));
    });
    job([&] {
        s.button =
            Ui(art::ButtonFace(px(200), px(96), 0x3FA7F5)).Sliced(px(40), px(40), px(40), px(40));
    });
    job([&] {
        s.barFrame = Ui(art::BarFrame(px(400), px(40))).Sliced(px(20), px(20), px(20), px(20));
    });
    job([&] { s.timeFill = Ui(art::BarFill(px(400), px(40), 0x5BE37D)); });
    job([&] { s.energyFill = Ui(art::BarFill(px(400), px(40), 0xFFB53C)); });
    job([&] { s.starFilled = Ui(art::StarIcon(px(96), true)); });
    job([&] { s.starEmpty = Ui(art::StarIcon(px(96), false)); });
    job([&] { s.iconPause = Ui(art::Icon(art::IconKind::Pause, px(96))); });
    job([&] { s.iconPlay = Ui(art::Icon(art::IconKind::Play, px(96))); });
    job([&] { s.iconClose = Ui(art::Icon(art::IconKind::Close, px(96))); });
    job([&] { s.iconMulti = Ui(art::Icon(art::IconKind::BoosterMultiColour, px(96))); });
    job([&] { s.iconRow = Ui(art::Icon(art::IconKind::BoosterRow, px(96))); });
    job([&] { s.iconHome = Ui(art::Icon(art::IconKind::Home, px(96))); });
    job([&] {
        s.hand = Ui(art::Hand(px(160)));
        s.arrow = Ui(art::Arrow(px(96)));
        s.videoBadge = Ui(art::VideoBadge(px(64)));
        s.iconClock = Ui(art::Icon(art::IconKind::Clock, px(96)));
        s.iconShare = Ui(art::Icon(art::IconKind::Share, px(96)));
    });
    job([&] {
        s.offerTime = Ui(art::OfferLogo(art::OfferKind::ExtraTime, px(200)));
        s.offerMulti = Ui(art::OfferLogo(art::OfferKind::MultiColour, px(200)));
        s.offerRow = Ui(art::OfferLogo(art::OfferKind::Row, px(200)));
    });
    job([&] { s.player = World(art::Player(px(112))); });
    job([&] {
        const art::IconKind kinds[4] = {art::IconKind::Music, art::IconKind::MusicOff,
                                        art::IconKind::Sound, art::IconKind::SoundOff};
        for (size_t i = 0; i < 4; ++i)
            s.toggleIcons[i] = Ui(art::Icon(kinds[i], px(96)));
    });
    job([&] {
        s.mapSprites[0] = World(art::MapButton(art::MapButtonKind::Locked, ppu));
        s.mapSprites[1] = World(art::MapButton(art::MapButtonKind::Open, ppu));
        s.mapSprites[2] = World(art::MapButton(art::MapButtonKind::Won, ppu));
        // Star slots 0.3 units wide.
        const int star = px(40);
        s.mapSprites[3] = engine::Sprite::Make(art::StarIcon(star, true), float(star) / 0.3f);
        s.mapSprites[4] = engine::Sprite::Make(art::StarIcon(star, false), float(star) / 0.3f);
        // 0.6 units wide, drawn well below its point: the marker's star stands at 0.62 above
        // the point it is given, and rows are 1.5 apart, so the star is moved down to sit on
        // the chosen button's rim instead of over the stars of the row above.
        const int marker = px(72);
        s.starMarker =
            engine::Sprite::Make(art::StarMarker(marker), float(marker) / 0.6f, {0.5f, 1.45f});
        // The path is a broad soft band: half again the base detail at most keeps its tiles
        // small on big screens.
        const int pathPx = int(std::lround(64.0f * std::min(d.detail, 1.5f)));
        for (int k = 0; k < 3; ++k)
            s.mapPath[size_t(k)] =
                engine::Sprite::Make(art::MapPathTile(pathPx, art::PathTileKind(k)), float(pathPx));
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
    if (withBackdrop) job([&s] { s.Background(game::PLayerInfo::BACKGROUND); });
    engine::RunJobs(jobs);
    ReturnFreedMemory();
}

SpriteBank::BossArt* BakeBossArt() {
    const Detailed d(g_detail);
    auto World = [d](engine::Bitmap b) { return d.World(std::move(b)); };
    auto Ui = [d](engine::Bitmap b) { return d.Ui(std::move(b)); };
    auto* boss = new SpriteBank::BossArt();
    std::vector<std::function<void()>> jobs;
    // The slowest first, so the workers finish together.
    jobs.emplace_back([=] { boss->bubble = Ui(art::Bubble(d.px(400), d.px(220))); });
    for (int b = 4; b >= 0; --b) {
        jobs.emplace_back([=] { boss->bosses[size_t(b)] = World(art::Boss(b + 1, d.px(144))); });
        jobs.emplace_back(
            [=] { boss->bossesHurt[size_t(b)] = World(art::BossHurt(b + 1, d.px(144))); });
    }
    engine::RunJobs(jobs);
    ReturnFreedMemory();
    return boss;
}

engine::Sprite BakeCrackedGlass() {
    const Detailed d(g_detail);
    return d.Ui(art::CrackedGlass(d.px(480), d.px(800)));
}

// Every picture the bank draws up front, of two banks side by side in the same order.
template <class Fn>
void Zip(SpriteBank& a, SpriteBank& b, Fn fn) {
    auto all = [](SpriteBank& s) {
        std::vector<engine::Sprite*> list;
        for (auto& j : s.jewels)
            list.push_back(&j);
        for (auto* p : {&s.multiColour, &s.star,       &s.selector,  &s.spark,      &s.ring,
                        &s.glow,        &s.shard,      &s.bombBurst, &s.bolt,       &s.miniStar,
                        &s.player,      &s.panel,      &s.button,    &s.barFrame,   &s.timeFill,
                        &s.energyFill,  &s.starFilled, &s.starEmpty, &s.iconPause,  &s.iconPlay,
                        &s.iconClose,   &s.iconMulti,  &s.iconRow,   &s.hand,       &s.arrow,
                        &s.offerTime,   &s.offerMulti, &s.offerRow,  &s.videoBadge, &s.iconClock,
                        &s.iconShare})
            list.push_back(p);
        for (auto& p : s.powerMarks)
            list.push_back(&p);
        for (auto& p : s.toggleIcons)
            list.push_back(&p);
        for (auto& c : s.cellSprites)
            list.push_back(&c);
        for (auto& f : s.sides)
            list.push_back(&f.sprite);
        for (auto& f : s.corners)
            list.push_back(&f.sprite);
        return list;
    };
    auto la = all(a), lb = all(b);
    for (size_t i = 0; i < la.size() && i < lb.size(); ++i)
        fn(*la[i], *lb[i]);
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
            crackedGlass = BakeCrackedGlass();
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
    g_crack = new std::future<engine::Sprite>(std::async(std::launch::async, BakeCrackedGlass));
}

void SpriteBank::BeginBaking(bool withBossArt, float detail) {
    if (g_bank || g_pending) return;
    g_detail = std::clamp(detail, 1.0f, MAX_DETAIL);
    g_pending = new std::future<SpriteBank*>(std::async(std::launch::async, [d = g_detail] {
        auto* bank = new SpriteBank();
        Bake(*bank, d, true);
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
            Bake(*g_bank, g_detail, true);
        }
    }
    return *g_bank;
}

float SpriteBank::Detail() {
    return g_detail;
}

void SpriteBank::Rebake(float detail) {
    detail = std::clamp(detail, 1.0f, MAX_DETAIL);
    // The pictures never get coarser than they are: a smaller window draws them scaled down.
    if (!g_bank || g_rebake || detail <= g_detail) return;
    g_detail = detail;
    g_rebake = new std::future<SpriteBank*>(std::async(std::launch::async, [detail] {
        auto* bank = new SpriteBank();
        Bake(*bank, detail, false);
        return bank;
    }));
}

bool SpriteBank::FinishRebake(bool wait) {
    if (!g_rebake) return false;
    if (!wait && g_rebake->wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    SpriteBank* sharper = g_rebake->get();
    delete g_rebake;
    g_rebake = nullptr;
    // The scenes hold copies of the sprites; their ids stay and the backend draws the new
    // pixels in their place. (Boss art and the crack are drawn later at the new detail.)
    Zip(*g_bank, *sharper, [](engine::Sprite& old, engine::Sprite& fresh) {
        if (old && fresh) engine::SpriteDetail::Replace(old.id, fresh.bitmap);
    });
    delete sharper;
    return true;
}

} // namespace scenes
