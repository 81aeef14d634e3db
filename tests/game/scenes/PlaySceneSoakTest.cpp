// The soak: whole games on random levels and seeds, played by random touches, legal and not
// (swaps, diagonal and long drags, taps, presses beside the board, held presses, the back key),
// with the board's invariants checked after every frame and a clean scene change at the end.
//
// GF_SOAK_GAMES sets how many games (default 50), GF_SOAK_FIRST the first game's number
// (default 1); game n always plays the same. GF_SOAK_VERBOSE=1 prints a line per game.
// scripts/soak.sh N plays more.

#include "engine/GameObject.hpp"
#include "engine/TextFile.hpp"
#include "engine/Time.hpp"
#include "engine/World.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

using namespace game;

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// How long each jewel has stood still, in scaled seconds; one that has stood still for a
// while must stand on the square the grids give it.
struct Stillness {
    Grid<engine::Vec2> last{};
    Grid<float> still{};
    Grid<const engine::GameObject*> object{};
};

// Squares past which a still jewel must have arrived: longer than any move, fall or delay.
constexpr float SETTLED_SECONDS = 0.75f;

std::string CheckInvariants(Stillness& s) {
    GameController* gc = GameController::action;
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    if (!gc || !sp || !gm) return "";
    std::ostringstream why;
    int layered = 0;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y) {
            const auto ux = size_t(x), uy = size_t(y);
            CellObj* cell = gm->GribCellObj[ux][uy].get();
            if (cell && cell->cell.CellType >= 2) ++layered;
            JewelObj* j = sp->JewelGribScript[ux][uy].get();
            engine::GameObject* obj = sp->JewelGrib[ux][uy].get();
            if (j && !cell) why << "jewel on (" << x << "," << y << ") without a cell; ";
            if ((j != nullptr) != (obj != nullptr) || (j && &j->gameObject() != obj))
                why << "the two jewel grids differ at (" << x << "," << y << "); ";
            if (!j) {
                s.object[ux][uy] = nullptr;
                continue;
            }
            const engine::Vec3 p = obj->transform().localPosition;
            const engine::Vec2 here{p.x, p.y};
            const bool same = s.object[ux][uy] == obj &&
                              std::fabs(here.x - s.last[ux][uy].x) < 1e-4f &&
                              std::fabs(here.y - s.last[ux][uy].y) < 1e-4f;
            s.still[ux][uy] = same ? s.still[ux][uy] + engine::Time::deltaTime : 0;
            s.last[ux][uy] = here;
            s.object[ux][uy] = obj;
            if (s.still[ux][uy] >= SETTLED_SECONDS &&
                (std::fabs(here.x - float(x)) > 1e-3f || std::fabs(here.y - float(y)) > 1e-3f))
                why << "jewel of square (" << x << "," << y << ") stands still at (" << here.x
                    << "," << here.y << "); ";
            if (Idx(j->jewel.JewelPosition.x) != x || Idx(j->jewel.JewelPosition.y) != y)
                why << "jewel of square (" << x << "," << y << ") says it is at ("
                    << j->jewel.JewelPosition.x << "," << j->jewel.JewelPosition.y << "); ";
        }
    if (gc->CellNotEmpty != layered)
        why << "CellNotEmpty " << gc->CellNotEmpty << " but " << layered << " layered cells; ";
    if (Timer* t = Timer::timer; t && (t->GameTime < 0 || t->GameTime > 270))
        why << "GameTime " << t->GameTime << "; ";
    return why.str();
}

// Plays game `number` and returns what went wrong, or "".
std::string PlaySoakGame(int number) {
    std::mt19937_64 rng(uint64_t(number) * 0x9E3779B97F4A7C15ull + 17);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    const bool classic = chance(0.1);
    const int level = classic ? pick(1, 4) : pick(1, 720);
    const std::string file = classic ? "classic" : std::to_string(level);
    const std::string path = std::string(GF_SOURCE_DIR) + "/assets/Maps/" + file;
    engine::TextFile::Result text = engine::TextFile::Read(path, 64 * 1024);
    if (text.status != engine::TextFile::Status::OK) return "cannot read " + path;

    test::PlayHarness h(text.text, level, classic ? 0 : 1, uint64_t(number));
    // The next level after a win comes from the assets folder.
    h.UseAssetsFolder();
    h.Register("SoakEmpty", [] {});
    h.Open();
    Stillness still;
    // Most games are short; one in four runs past the clock's end into the result screen.
    const double seconds = chance(0.25) ? pick(275, 300) : pick(8, 45);
    std::ostringstream where;
    where << (classic ? "classic stage " : "level ") << level << ", ";
    bool down = false;
    int holdFrames = 0;
    engine::Vec2 target{};
    while (h.Elapsed() < seconds) {
        if (!down && chance(0.08)) {
            // A touch: mostly swaps with a neighbour, the rest anything a finger can do.
            const float x = float(pick(-1, 7)), y = float(pick(-1, 9));
            const int kind = pick(0, 9);
            const int dx[] = {1, -1, 0, 0, 1, -1, 2, 0, 0, 0};
            const int dy[] = {0, 0, 1, -1, 1, 1, 0, -3, 0, 0};
            target = {x + float(dx[kind]), y + float(dy[kind])};
            if (kind == 9) target = {x + 0.4f, y - 0.45f}; // a wobble inside the square
            // Half the touches play a move the move finder knows, so cascades, specials, the
            // star and wins come too.
            Supporter* finder = Supporter::sp;
            if (finder && chance(0.5) && finder->AvaiableObj[0] && finder->AvaiableObj[1]) {
                const engine::Vec2 from = finder->AvaiableMove[0];
                target = finder->AvaiableMove[1];
                h.PressSquare(from.x, from.y);
            } else {
                h.PressSquare(x, y);
            }
            down = true;
            holdFrames = pick(1, chance(0.1) ? 90 : 8);
        } else if (down && --holdFrames <= 0) {
            h.ReleaseSquare(target.x, target.y);
            down = false;
        } else if (down && chance(0.5)) {
            h.MoveSquare(target.x, target.y);
        }
        // The back key pauses now and then, and soon resumes.
        const bool paused =
            GameController::action && GameController::action->GameState == Timer::PAUSE;
        if (chance(paused ? 0.03 : 0.001)) h.BackKey();
        // The popups' buttons, now and then; until then the board stays covered.
        if (chance(0.01) && GameController::action) GameController::action->HideFirstLevelPopup();
        if (chance(0.01) && EffectSpawner::effect) EffectSpawner::effect->HideBossLevelInfo();
        h.Frame();
        if (std::string why = CheckInvariants(still); !why.empty()) {
            where << "at " << h.Elapsed() << " s: " << why;
            return where.str();
        }
    }
    if (std::getenv("GF_SOAK_VERBOSE"))
        std::fprintf(stderr, "game %d: %s%.1f s, score %d, state %d, time %d, %zu log lines\n",
                     number, where.str().c_str(), h.Elapsed(),
                     PLayerInfo::Info ? PLayerInfo::Info->Score : -1,
                     GameController::action ? int(GameController::action->GameState) : -1,
                     Timer::timer ? Timer::timer->GameTime : -1, h.log().Lines().size());
    // A scene change leaves only the objects that survive every load.
    h.Load("SoakEmpty");
    h.Frames(2);
    int leftOver = 0;
    for (const auto& obj : engine::World::Current()->Objects())
        if (!obj->transform().root().gameObject().dontDestroyOnLoad()) ++leftOver;
    if (leftOver) {
        where << leftOver << " objects left over after the scene change";
        return where.str();
    }
    if (GameController::action || JewelSpawner::spawn || GribManager::cell || Timer::timer)
        return where.str() + "a play-scene handle outlives its scene";
    return "";
}

} // namespace

TEST(Soak, RandomGamesKeepEveryInvariant) {
    const int games = EnvInt("GF_SOAK_GAMES", 50);
    const int first = EnvInt("GF_SOAK_FIRST", 1);
    int failed = 0;
    for (int n = first; n < first + games && failed < 5; ++n) {
        const std::string why = PlaySoakGame(n);
        if (!why.empty()) {
            ADD_FAILURE() << "soak game " << n << ": " << why;
            ++failed;
        }
    }
}
