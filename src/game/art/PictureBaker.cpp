#include "game/art/PictureBaker.hpp"

#include "engine/Jobs.hpp"
#include "engine/Memory.hpp"
#include "engine/PictureCache.hpp"
#include "engine/SpriteDetail.hpp"
#include "engine/Time.hpp"
#include "game/art/BoardEffects.hpp"
#include "game/art/Boosters.hpp"
#include "game/art/Cells.hpp"
#include "game/art/Characters.hpp"
#include "game/art/Frame.hpp"
#include "game/art/Jewels.hpp"
#include "game/art/LevelMap.hpp"
#include "game/art/UiPictures.hpp"
#include "game/progress/PLayerInfo.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace art {

namespace {

using Jobs = std::vector<std::function<void()>>;

size_t Slot(SpriteBank::Groups group) {
    return size_t(std::countr_zero(group));
}

// Makers of sprites at one detail; sizes in scene and canvas units never depend on it.
struct Detailed {
    game::PictureDetail detail;
    int boardPpu, mapPpu;
    // The detail in eighths, as the names of kept pictures carry it.
    std::string tag;
    explicit Detailed(game::PictureDetail d)
        : detail(d), boardPpu(int(std::lround(float(SpriteBank::PPU) * d.board))),
          mapPpu(int(std::lround(float(SpriteBank::PPU) * d.map))),
          tag("u" + Eighths(d.ui) + "b" + Eighths(d.board) + "m" + Eighths(d.map)) {}
    static std::string Eighths(float factor) { return std::to_string(std::lround(factor * 8)); }
    // The picture named so at this detail, from the picture cache when it holds it.
    engine::Bitmap Kept(std::string_view name, const std::function<engine::Bitmap()>& draw) const {
        return engine::PictureCache::Get(std::string(name) + "." + tag, draw);
    }
    engine::Sprite Board(engine::Bitmap b) const {
        return engine::Sprite::Make(std::move(b), float(boardPpu));
    }
    engine::Sprite Map(engine::Bitmap b) const {
        return engine::Sprite::Make(std::move(b), float(mapPpu));
    }
    int BoardPx(int pixels) const { return int(std::lround(float(pixels) * detail.board)); }
    int MapPx(int pixels) const { return int(std::lround(float(pixels) * detail.map)); }
    // UI art: base pixels at detail 1 are twice the canvas units. shown is how much larger
    // than half its base pixels the picture is shown at most, so that it is drawn with about
    // one pixel per screen pixel there too.
    int UiPx(int pixels, float shown = 1) const {
        return int(std::lround(float(pixels) * detail.ui * shown));
    }
    engine::Sprite Ui(engine::Bitmap b, float shown = 1) const {
        return engine::Sprite::Make(std::move(b), 2.0f * detail.ui * shown);
    }
};

// How much larger than half their base pixels these pictures are shown at most.
constexpr float STARS_SHOWN = 1.875f;    // 88 units for 96 pixels
constexpr float TOGGLES_SHOWN = 1.375f;  // 64 for 96
constexpr float BOOSTERS_SHOWN = 1.625f; // 76 for 96
constexpr float PAUSE_SHOWN = 1.25f;     // 58 for 96
constexpr float OFFERS_SHOWN = 1.4f;     // 140 for 200
constexpr float HAND_SHOWN = 1.375f;     // 110 for 160
constexpr float BADGE_SHOWN = 1.125f;    // 36 for 64
constexpr float BUBBLE_SHOWN = 2;        // 400 x 220 for 400 x 220
constexpr float CRACK_SHOWN = 2;         // the whole 480 x 800 canvas for 480 x 800

// Every picture of the groups, in a fixed order (two banks list theirs side by side).
std::vector<engine::Sprite*> List(SpriteBank& s, SpriteBank::Groups groups) {
    std::vector<engine::Sprite*> list;
    if (groups & SpriteBank::KIT) {
        for (auto* p : {&s.panel, &s.button, &s.barFrame, &s.timeFill, &s.starFilled, &s.starEmpty,
                        &s.iconClose, &s.iconShare})
            list.push_back(p);
        for (auto& p : s.toggleIcons)
            list.push_back(&p);
    }
    if (groups & SpriteBank::MENU) {
        for (auto& p : s.logoJewels)
            list.push_back(&p);
    }
    if (groups & SpriteBank::PLAY) {
        for (auto& p : s.jewels)
            list.push_back(&p);
        for (auto* p : {&s.multiColour, &s.star,      &s.selector,   &s.ring,     &s.glow,
                        &s.shard,       &s.bombBurst, &s.bolt,       &s.miniStar, &s.player,
                        &s.energyFill,  &s.iconPause, &s.iconMulti,  &s.iconRow,  &s.hand,
                        &s.arrow,       &s.offerTime, &s.offerMulti, &s.offerRow, &s.videoBadge})
            list.push_back(p);
        for (auto& p : s.powerMarks)
            list.push_back(&p);
        for (auto& p : s.cellSprites)
            list.push_back(&p);
        for (auto& f : s.sides)
            list.push_back(&f.sprite);
        for (auto& f : s.corners)
            list.push_back(&f.sprite);
    }
    if (groups & SpriteBank::MAP) {
        for (auto& p : s.mapSprites)
            list.push_back(&p);
        for (auto& p : s.mapPath)
            list.push_back(&p);
        for (auto& p : s.mapBackdrops)
            list.push_back(&p);
        for (auto* p : {&s.starMarker, &s.mapSelector, &s.iconHome})
            list.push_back(p);
    }
    return list;
}

using Part = PictureBaker::Part;

bool Takes(Part part, bool onSplash) {
    return part == Part::All || (part == Part::Splash) == onSplash;
}

// The splash's logo shows the jewels of colours 0, 2 and 4.
bool OnSplash(size_t logoJewel) {
    return logoJewel % 2 == 0;
}

// Small jobs, a picture or two each, so that a bake spread over frames moves on in steps of a
// few milliseconds.
void AddKit(Jobs& jobs, SpriteBank& s, const Detailed& d, Part part) {
    if (Takes(part, false))
        jobs.emplace_back([&s, d] {
            s.panel = d.Ui(d.Kept("panel", [&] {
                           return art::Panel(d.UiPx(160), d.UiPx(160), d.UiPx(36));
                       })).Sliced(d.UiPx(48), d.UiPx(48), d.UiPx(48), d.UiPx(48));
            s.button = d.Ui(d.Kept("button", [&] {
                            return art::ButtonFace(d.UiPx(200), d.UiPx(96), 0x3FA7F5);
                        })).Sliced(d.UiPx(40), d.UiPx(40), d.UiPx(40), d.UiPx(40));
        });
    // The loading bar.
    if (Takes(part, true))
        jobs.emplace_back([&s, d] {
            s.barFrame = d.Ui(d.Kept("bar-frame", [&] {
                              return art::BarFrame(d.UiPx(400), d.UiPx(40));
                          })).Sliced(d.UiPx(20), d.UiPx(20), d.UiPx(20), d.UiPx(20));
            s.timeFill = d.Ui(d.Kept(
                "time-fill", [&] { return art::BarFill(d.UiPx(400), d.UiPx(40), 0x5BE37D); }));
        });
    if (!Takes(part, false)) return;
    for (const bool filled : {true, false})
        jobs.emplace_back([&s, d, filled] {
            engine::Sprite& star = filled ? s.starFilled : s.starEmpty;
            star = d.Ui(d.Kept(filled ? "star-filled" : "star-empty",
                               [&] { return art::StarIcon(d.UiPx(96, STARS_SHOWN), filled); }),
                        STARS_SHOWN);
        });
    jobs.emplace_back([&s, d] {
        s.iconClose =
            d.Ui(d.Kept("icon-close", [&] { return art::Icon(art::IconKind::Close, d.UiPx(96)); }));
        s.iconShare =
            d.Ui(d.Kept("icon-share", [&] { return art::Icon(art::IconKind::Share, d.UiPx(96)); }));
    });
    const art::IconKind kinds[4] = {art::IconKind::Music, art::IconKind::MusicOff,
                                    art::IconKind::Sound, art::IconKind::SoundOff};
    for (size_t i = 0; i < 4; ++i)
        jobs.emplace_back([&s, d, i, kind = kinds[i]] {
            s.toggleIcons[i] =
                d.Ui(d.Kept("toggle-" + std::to_string(i),
                            [&] { return art::Icon(kind, d.UiPx(96, TOGGLES_SHOWN)); }),
                     TOGGLES_SHOWN);
        });
}

void AddMenu(Jobs& jobs, SpriteBank& s, const Detailed& d, Part part) {
    s.logoJewels.resize(5);
    for (size_t c = 0; c < s.logoJewels.size(); ++c)
        if (Takes(part, OnSplash(c)))
            jobs.emplace_back([&s, d, c] {
                s.logoJewels[c] = d.Ui(d.Kept("logo-jewel-" + std::to_string(c),
                                              [&] { return art::Jewel(int(c), d.UiPx(152)); }));
            });
}

void AddPlay(Jobs& jobs, SpriteBank& s, const Detailed& d) {
    const int ppu = d.boardPpu;
    s.jewels.resize(art::JEWEL_COLOURS);
    for (int c = 0; c < art::JEWEL_COLOURS; ++c)
        jobs.emplace_back([&s, d, c, ppu] { s.jewels[size_t(c)] = d.Board(art::Jewel(c, ppu)); });
    jobs.emplace_back([&s, d, ppu] {
        s.multiColour = d.Board(art::MultiColourJewel(ppu));
        s.star = d.Board(art::StarJewel(ppu));
        for (int p = 1; p <= 4; ++p)
            s.powerMarks[size_t(p)] = d.Board(art::PowerMark(p, ppu));
    });
    // One shared array: index i is the base of CellType i + 1 and the overlay of
    // CellEffect i. Levels use layer types 1..4, so indexes 4 (lock) and 5 (ice) are only
    // ever overlays.
    s.cellSprites.resize(10);
    jobs.emplace_back([&s, d, ppu] {
        for (int i = 0; i <= 3; ++i)
            s.cellSprites[size_t(i)] = d.Board(art::CellBase(i + 1, ppu));
    });
    jobs.emplace_back([&s, d, ppu] {
        for (int e = 4; e <= 9; ++e)
            s.cellSprites[size_t(e)] = d.Board(art::CellOverlay(e, ppu));
    });
    jobs.emplace_back([&s, d, ppu] {
        auto sides = art::FrameSides(ppu);
        for (size_t i = 0; i < sides.size(); ++i)
            s.sides[i] = {d.Board(std::move(sides[i].bitmap)), sides[i].offset};
        auto corners = art::FrameCorners(ppu);
        for (size_t i = 0; i < corners.size(); ++i)
            s.corners[i] = {d.Board(std::move(corners[i].bitmap)), corners[i].offset};
        s.selector = d.Board(art::Selector(ppu));
        s.ring = d.Board(art::Ring(ppu));
        s.glow = d.Board(art::Glow(ppu));
        s.shard = d.Board(art::Shard(ppu / 3));
        s.bombBurst = d.Board(art::BombBurst(ppu * 3));
        s.bolt = d.Board(art::LightningBolt(ppu * 2, ppu / 3, false));
        s.miniStar = d.Board(art::StarIcon(ppu / 2, true));
        s.player = d.Board(art::Player(d.BoardPx(112)));
    });
    jobs.emplace_back([&s, d] {
        s.energyFill = d.Ui(art::BarFill(d.UiPx(400), d.UiPx(40), 0xFFB53C));
        s.iconPause = d.Ui(art::Icon(art::IconKind::Pause, d.UiPx(96, PAUSE_SHOWN)), PAUSE_SHOWN);
        s.iconMulti = d.Ui(art::Icon(art::IconKind::BoosterMultiColour, d.UiPx(96, BOOSTERS_SHOWN)),
                           BOOSTERS_SHOWN);
        s.iconRow =
            d.Ui(art::Icon(art::IconKind::BoosterRow, d.UiPx(96, BOOSTERS_SHOWN)), BOOSTERS_SHOWN);
        s.hand = d.Ui(art::Hand(d.UiPx(160, HAND_SHOWN)), HAND_SHOWN);
        s.arrow = d.Ui(art::Arrow(d.UiPx(96)));
        s.videoBadge = d.Ui(art::VideoBadge(d.UiPx(64, BADGE_SHOWN)), BADGE_SHOWN);
    });
    jobs.emplace_back([&s, d] {
        s.offerTime = d.Ui(art::OfferLogo(art::OfferKind::ExtraTime, d.UiPx(200, OFFERS_SHOWN)),
                           OFFERS_SHOWN);
        s.offerMulti = d.Ui(art::OfferLogo(art::OfferKind::MultiColour, d.UiPx(200, OFFERS_SHOWN)),
                            OFFERS_SHOWN);
        s.offerRow =
            d.Ui(art::OfferLogo(art::OfferKind::Row, d.UiPx(200, OFFERS_SHOWN)), OFFERS_SHOWN);
    });
}

void AddMap(Jobs& jobs, SpriteBank& s, const Detailed& d) {
    jobs.emplace_back([&s, d] {
        const int ppu = d.mapPpu;
        s.mapSprites[0] = d.Map(art::MapButton(art::MapButtonKind::Locked, ppu));
        s.mapSprites[1] = d.Map(art::MapButton(art::MapButtonKind::Open, ppu));
        s.mapSprites[2] = d.Map(art::MapButton(art::MapButtonKind::Won, ppu));
        // Star slots 0.3 units wide.
        const int star = d.MapPx(40);
        s.mapSprites[3] = engine::Sprite::Make(art::StarIcon(star, true), float(star) / 0.3f);
        s.mapSprites[4] = engine::Sprite::Make(art::StarIcon(star, false), float(star) / 0.3f);
        // 0.6 units wide, drawn well below its point: the marker's star stands at 0.62
        // above the point it is given, and rows are 1.5 apart, so the star is moved down to
        // sit on the chosen button's rim instead of over the stars of the row above.
        const int marker = d.MapPx(72);
        s.starMarker =
            engine::Sprite::Make(art::StarMarker(marker), float(marker) / 0.6f, {0.5f, 1.45f});
        s.mapSelector = d.Map(art::Selector(ppu));
        s.iconHome = d.Ui(art::Icon(art::IconKind::Home, d.UiPx(96)));
        // The path is a broad soft band: half again the base detail at most keeps its
        // tiles small on big screens.
        const int pathPx = int(std::lround(64.0f * std::min(d.detail.map, 1.5f)));
        for (int k = 0; k < 3; ++k)
            s.mapPath[size_t(k)] =
                engine::Sprite::Make(art::MapPathTile(pathPx, art::PathTileKind(k)), float(pathPx));
    });
    s.mapBackdrops.resize(size_t(SpriteBank::MAP_BACKDROPS));
    jobs.emplace_back([&s] {
        // Low resolution is plenty for soft gradients: the textures are filtered when
        // drawn.
        constexpr int PX = 12;
        const float span = SpriteBank::MAP_BACKDROP_HEIGHT * SpriteBank::MAP_BACKDROPS;
        for (int i = 0; i < SpriteBank::MAP_BACKDROPS; ++i) {
            float from = float(i) * SpriteBank::MAP_BACKDROP_HEIGHT / span;
            float to = float(i + 1) * SpriteBank::MAP_BACKDROP_HEIGHT / span;
            s.mapBackdrops[size_t(i)] = engine::Sprite::Make(
                art::MapBackdrop(from, to, int(SpriteBank::MAP_BACKDROP_WIDTH) * PX,
                                 int(SpriteBank::MAP_BACKDROP_HEIGHT) * PX),
                float(PX));
        }
    });
}

// The name a bake of these groups is noted under once the picture cache holds all of it;
// "" for groups whose pictures are always drawn.
std::string HeldSet(SpriteBank::Groups groups, const Detailed& d, Part part) {
    if ((groups & ~(SpriteBank::KIT | SpriteBank::MENU)) != 0) return "";
    const char* parts[] = {"", "-splash", "-after-splash"};
    return "bake-" + std::to_string(groups) + parts[int(part)] + "." + d.tag;
}

Jobs JobsOf(SpriteBank& s, SpriteBank::Groups groups, const Detailed& d, Part part) {
    Jobs jobs;
    if (groups & SpriteBank::KIT) AddKit(jobs, s, d, part);
    if (groups & SpriteBank::MENU) AddMenu(jobs, s, d, part);
    if (groups & SpriteBank::PLAY) AddPlay(jobs, s, d);
    if (groups & SpriteBank::MAP) AddMap(jobs, s, d);
    return jobs;
}

using Pace = engine::JobBatch::Pace;

std::unique_ptr<PictureBaker::Pending<SpriteBank::BossArt>> BakeBossArt(game::PictureDetail detail,
                                                                        Pace pace) {
    const Detailed d(detail);
    auto pending = std::make_unique<PictureBaker::Pending<SpriteBank::BossArt>>();
    SpriteBank::BossArt* boss = pending->result.get();
    Jobs jobs;
    // The slowest first, so the workers finish together.
    jobs.emplace_back([=] {
        boss->bubble =
            d.Ui(art::Bubble(d.UiPx(400, BUBBLE_SHOWN), d.UiPx(220, BUBBLE_SHOWN)), BUBBLE_SHOWN);
    });
    for (int b = 4; b >= 0; --b) {
        jobs.emplace_back(
            [=] { boss->bosses[size_t(b)] = d.Board(art::Boss(b + 1, d.BoardPx(144))); });
        jobs.emplace_back(
            [=] { boss->bossesHurt[size_t(b)] = d.Board(art::BossHurt(b + 1, d.BoardPx(144))); });
    }
    pending->jobs =
        std::make_unique<engine::JobBatch>(std::move(jobs), engine::ReturnFreedMemory, pace);
    return pending;
}

std::unique_ptr<PictureBaker::Pending<engine::Sprite>> BakeCrackedGlass(game::PictureDetail detail,
                                                                        Pace pace) {
    auto pending = std::make_unique<PictureBaker::Pending<engine::Sprite>>();
    engine::Sprite* crack = pending->result.get();
    Jobs jobs;
    jobs.emplace_back([crack, d = Detailed(detail)] {
        *crack = d.Ui(art::CrackedGlass(d.UiPx(480, CRACK_SHOWN), d.UiPx(800, CRACK_SHOWN)),
                      CRACK_SHOWN);
    });
    pending->jobs = std::make_unique<engine::JobBatch>(std::move(jobs), nullptr, pace);
    return pending;
}

// Owns the baker between its first use and End.
constinit std::unique_ptr<PictureBaker> g_baker;

} // namespace

PictureBaker& PictureBaker::Current() {
    if (!g_baker) g_baker = std::make_unique<PictureBaker>();
    return *g_baker;
}

void PictureBaker::End() {
    if (!g_baker) return;
    PictureBaker& baker = *g_baker;
    baker.sharper_.reset();
    baker.rest_.reset();
    // Taking the bank waits for a first bake under way, so no thread outlives it.
    SpriteBank& bank = baker.Bank();
    baker.ReleaseBossArt();
    Release(bank, SpriteBank::ALL);
    g_baker.reset();
}

SpriteBank::Groups PictureBaker::ShownNow() {
    return g_baker && g_baker->bank_ ? g_baker->bank_->shown : 0;
}

PictureBaker::~PictureBaker() = default;

// The pictures are pure functions of their arguments, so they are drawn side by side on the
// machine's cores; the game itself stays on one thread.
std::unique_ptr<engine::JobBatch> PictureBaker::Draw(SpriteBank& s, SpriteBank::Groups groups,
                                                     game::PictureDetail detail, bool withBackdrop,
                                                     Pace pace, Part part) {
    const Detailed d(detail);
    Jobs jobs = JobsOf(s, groups, d, part);
    // The backdrop the first screen shows: the slowest picture of a first bake, so it goes first
    // and the workers finish together.
    if (withBackdrop)
        jobs.insert(jobs.begin(),
                    [&s] { s.firstBackdrop = s.Background(game::PLayerInfo::BACKGROUND); });
    // Kept pictures are read in a fraction of a millisecond each: starting threads for them
    // would cost more than it saves, and slow the window opening meanwhile.
    std::string set = HeldSet(groups, d, part);
    const bool held = !set.empty() && engine::PictureCache::Holds(set);
    const int unkept = engine::PictureCache::Unkept();
    // The splash's few pictures are not yet their groups.
    if (part != Part::Splash) {
        for (SpriteBank::Groups g = 1; g <= SpriteBank::MAP; g <<= 1)
            if (groups & g) s.drawnAt[Slot(g)] = detail;
        s.shown |= groups;
    }
    auto then = [set = held ? std::string() : std::move(set), unkept] {
        if (!set.empty() && engine::PictureCache::Unkept() == unkept)
            engine::PictureCache::NoteHeld(set);
        engine::ReturnFreedMemory();
    };
    return std::make_unique<engine::JobBatch>(std::move(jobs), then, pace,
                                              held ? 1u : engine::DEFAULT_JOB_WORKERS);
}

// Empties the groups' pictures; their textures go once no object holds them.
void PictureBaker::Release(SpriteBank& s, SpriteBank::Groups groups) {
    for (engine::Sprite* p : List(s, groups)) {
        if (p->id) engine::SpriteDetail::Forget(p->id);
        *p = {};
    }
    s.shown &= ~groups;
}

void PictureBaker::ReleaseBossArt() {
    bossArtPending_.reset();
    crackPending_.reset();
    bossArt_.reset();
    crack_ = {};
}

SpriteBank& PictureBaker::Bank() {
    if (!bank_) bank_ = first_ ? first_->Take() : std::make_unique<SpriteBank>();
    first_.reset();
    return *bank_;
}

void PictureBaker::BeginBaking(SpriteBank::Groups groups, bool withBossArt,
                               game::PictureDetail detail) {
    if (bank_ || first_) return;
    detail_ = detail;
    groups |= SpriteBank::KIT;
    // All kept: the first scene reads them as it loads, with no thread to start.
    if (const std::string set = HeldSet(groups, Detailed(detail), Part::All);
        !withBossArt && !set.empty() && engine::PictureCache::Holds(set))
        return;
    first_ = std::make_unique<Pending<SpriteBank>>();
    first_->jobs = Draw(*first_->result, groups, detail, true, pace_);
    if (withBossArt && !bossArtPending_) bossArtPending_ = BakeBossArt(detail, pace_);
}

const SpriteBank& PictureBaker::Show(SpriteBank::Groups groups) {
    SpriteBank& bank = Bank();
    // The splash's groups are whole before another screen takes them.
    FinishAfterSplash();
    groups |= SpriteBank::KIT | keep_;
    // The first scene shows the backdrop drawn with its groups; later ones draw their own.
    if (shows_++ > 0) bank.firstBackdrop = {};
    const SpriteBank::Groups shown = bank.shown;
    if (const SpriteBank::Groups gone = shown & ~groups) Release(bank, gone);
    if (!(groups & SpriteBank::PLAY)) ReleaseBossArt();
    if (const SpriteBank::Groups missing = groups & ~shown)
        Draw(bank, missing, Detail(), false, Pace::Here);
    return bank;
}

game::PictureDetail PictureBaker::Detail() const {
    if (detail_) return *detail_;
    const int w = engine::Screen::width > 0 ? engine::Screen::width : 480;
    const int h = engine::Screen::height > 0 ? engine::Screen::height : 800;
    return game::PictureDetail::For(w, h);
}

void PictureBaker::Rebake(game::PictureDetail detail) {
    detail_ = detail;
    // A first bake still under way is finished first, so its groups get redrawn too.
    if (first_) Bank();
    FinishAfterSplash();
    if (!bank_ || sharper_) return;
    // Groups that are sharp enough stay; the pictures never get coarser than they are (a
    // smaller window draws them scaled down).
    SpriteBank::Groups coarse = 0;
    game::PictureDetail sharper = detail;
    for (SpriteBank::Groups g = SpriteBank::KIT; g <= SpriteBank::MAP; g <<= 1) {
        if (!(bank_->shown & g)) continue;
        const game::PictureDetail& drawn = bank_->drawnAt[Slot(g)];
        if (drawn.Covers(detail)) continue;
        coarse |= g;
        sharper = sharper.Max(drawn);
    }
    if (!coarse) return;
    sharper_ = std::make_unique<Pending<SpriteBank>>();
    sharper_->jobs = Draw(*sharper_->result, coarse, sharper, false, pace_);
}

bool PictureBaker::FinishRebake(bool wait) {
    if (!sharper_) return false;
    if (!wait && !sharper_->jobs->Done()) return false;
    const std::unique_ptr<SpriteBank> fresh = sharper_->Take();
    sharper_.reset();
    // Only the groups still shown: others were let go (or drawn anew) meanwhile.
    const SpriteBank::Groups both = bank_->shown & fresh->shown;
    auto before = List(*bank_, both);
    auto after = List(*fresh, both);
    // The scenes hold copies of the sprites; their ids stay and the backend draws the new
    // pixels in their place. (Boss art and the crack are drawn later at the new detail.)
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (*before[i] && *after[i]) engine::SpriteDetail::Replace(before[i]->id, after[i]->bitmap);
    for (SpriteBank::Groups g = SpriteBank::KIT; g <= SpriteBank::MAP; g <<= 1)
        if (both & g)
            bank_->drawnAt[Slot(g)] = bank_->drawnAt[Slot(g)].Max(fresh->drawnAt[Slot(g)]);
    return true;
}

void PictureBaker::PrepareBossArt() {
    if (bossArt_ || bossArtPending_) return;
    bossArtPending_ = BakeBossArt(Detail(), pace_);
}

const SpriteBank::BossArt& PictureBaker::Boss() {
    if (!bossArt_) {
        if (!bossArtPending_) bossArtPending_ = BakeBossArt(Detail(), pace_);
        bossArt_ = bossArtPending_->Take();
        bossArtPending_.reset();
    }
    return *bossArt_;
}

void PictureBaker::PrepareCrackedGlass() {
    if (crack_ || crackPending_) return;
    crackPending_ = BakeCrackedGlass(Detail(), pace_);
}

const engine::Sprite& PictureBaker::CrackedGlass() {
    if (!crack_) {
        if (!crackPending_) crackPending_ = BakeCrackedGlass(Detail(), pace_);
        crack_ = *crackPending_->Take();
        crackPending_.reset();
    }
    return crack_;
}

bool PictureBaker::BeginBakingSplash(game::PictureDetail detail) {
    if (bank_ || first_) return false;
    detail_ = detail;
    splashFirst_ = true;
    const SpriteBank::Groups groups = SpriteBank::KIT | SpriteBank::MENU;
    SpriteBank scratch;
    const Detailed d(detail);
    // The backdrop is one of the splash's jobs.
    splashJobs_ = JobsOf(scratch, groups, d, Part::Splash).size() + 1;
    afterSplashJobs_ = JobsOf(scratch, groups, d, Part::AfterSplash).size();
    // All kept: the splash reads them as it loads, with no thread to start.
    if (engine::PictureCache::Holds(HeldSet(groups, d, Part::Splash))) return false;
    first_ = std::make_unique<Pending<SpriteBank>>();
    first_->jobs = Draw(*first_->result, groups, detail, true, pace_, Part::Splash);
    return true;
}

const SpriteBank& PictureBaker::ShowSplash() {
    if (!splashFirst_ || bank_) return Show(SpriteBank::MENU);
    splashFirst_ = false;
    const bool drawing = first_ != nullptr;
    SpriteBank& bank = Bank();
    if (!drawing)
        Draw(bank, SpriteBank::KIT | SpriteBank::MENU, Detail(), true, Pace::Here, Part::Splash);
    ++shows_;
    afterSplash_ = SpriteBank::KIT | SpriteBank::MENU;
    splashDetail_ = Detail();
    return bank;
}

void PictureBaker::AfterFrame(double budgetSeconds) {
    // The rest of the splash's groups, once its first frame is up. Kept ones are read here, a
    // few each frame: a thread would cost more than it saves, and hold memory of its own.
    if (afterSplash_ && !rest_) {
        const bool held = engine::PictureCache::Holds(
            HeldSet(afterSplash_, Detailed(Detail()), Part::AfterSplash));
        rest_ = std::make_unique<Pending<SpriteBank>>();
        rest_->jobs = Draw(*rest_->result, afterSplash_, Detail(), false,
                           held ? Pace::BetweenFrames : pace_, Part::AfterSplash);
    }
    // Between frames one bake moves on at a time, the one a screen waits for first.
    for (Pending<SpriteBank>* bank : {rest_.get(), sharper_.get()})
        if (bank && !bank->jobs->Done()) {
            bank->jobs->Advance(budgetSeconds);
            break;
        }
    if (!(rest_ && !rest_->jobs->Done()) && !(sharper_ && !sharper_->jobs->Done())) {
        if (bossArtPending_ && !bossArtPending_->jobs->Done())
            bossArtPending_->jobs->Advance(budgetSeconds);
        else if (crackPending_ && !crackPending_->jobs->Done())
            crackPending_->jobs->Advance(budgetSeconds);
    }
    if (rest_ && rest_->jobs->Done()) FinishAfterSplash();
    FinishRebake(false);
}

void PictureBaker::FinishAfterSplash() {
    if (!afterSplash_) return;
    if (!rest_) {
        rest_ = std::make_unique<Pending<SpriteBank>>();
        rest_->jobs =
            Draw(*rest_->result, afterSplash_, Detail(), false, Pace::Here, Part::AfterSplash);
    }
    const std::unique_ptr<SpriteBank> fresh = rest_->Take();
    rest_.reset();
    // The scenes hold none of these yet: the splash shows only its own.
    auto into = List(*bank_, afterSplash_);
    auto from = List(*fresh, afterSplash_);
    for (size_t i = 0; i < into.size() && i < from.size(); ++i)
        if (!*into[i]) *into[i] = std::move(*from[i]);
    // At the splash's detail: a sharper window redraws the whole groups.
    for (SpriteBank::Groups g = SpriteBank::KIT; g <= SpriteBank::MAP; g <<= 1)
        if (afterSplash_ & g) bank_->drawnAt[Slot(g)] = splashDetail_;
    bank_->shown |= afterSplash_;
    afterSplash_ = 0;
}

float PictureBaker::Progress() const {
    if (!afterSplash_) return 1;
    const float rest = rest_ ? rest_->jobs->Fraction() : 0.0f;
    const float all = float(splashJobs_ + afterSplashJobs_);
    return std::min(1.0f, (float(splashJobs_) + rest * float(afterSplashJobs_)) / all);
}

bool PictureBaker::NeedsFrames() const {
    auto underWay = [](const auto& pending) { return pending && !pending->jobs->Done(); };
    if (afterSplash_ || sharper_) return true;
    return pace_ == Pace::BetweenFrames && (underWay(bossArtPending_) || underWay(crackPending_));
}

} // namespace art
