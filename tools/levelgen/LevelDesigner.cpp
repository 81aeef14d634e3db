#include "LevelDesigner.hpp"

#include "FillSimulator.hpp"
#include "LevelChecker.hpp"
#include "ShapeCarver.hpp"
#include "engine/FileWriter.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace levelgen {

namespace {

constexpr std::uint64_t LEVEL_SEED_BASE = 0x676c696d6d657266ULL;
constexpr std::uint64_t LEVEL_SEED_STEP = 0x9e3779b97f4a7c15ULL;
constexpr std::uint64_t RELIABILITY_SEED_BASE = 0x72656c6961626c65ULL;

// A candidate that fails is redrawn; after every batch of failures the plan loses some of its
// obstacles and carving, so even the hardest plan ends in a playable board.
constexpr int CANDIDATES_PER_STEP = 30;
constexpr int RELAX_STEPS = 12;

// Stricter than the checker on purpose: the game draws with its own random source, so the board
// must find a move on the first fill nearly always, not just for the checker's seeds.
constexpr int RELIABILITY_SEEDS = 400;
constexpr int RELIABILITY_MAX_REFILLED = 6;
constexpr int RELIABILITY_MAX_FILLS = 3;
// Deepened spires leave few moves, so the first fill more often has none; the game simply fills
// again before any jewel shows. As many fills as the checker allows must still always do.
constexpr int RELIABILITY_MAX_REFILLED_TALL = 80;
constexpr int RELIABILITY_MAX_FILLS_TALL = LevelChecker::MAX_FILLS;
// The lowest row a tall spire reaches: three body rows stay under it.
constexpr int TALL_SPIRE_FOOT = 3;

constexpr int PATTERN_COUNT = 11;
constexpr int NOISE = 40;

int Mirror(int x) {
    return LevelBoard::COLUMNS - 1 - x;
}

bool IsMirrorSymmetric(const LevelBoard& board) {
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            if (board.HasCell(x, y) != board.HasCell(Mirror(x), y)) {
                return false;
            }
        }
    }
    return true;
}

// How much a layout pattern wants a layered cell on (x, y); higher comes first.
int PatternScore(int pattern, int x, int y) {
    const int dx = std::abs(x - 3);
    const int dy = std::abs(y - 4);
    switch (pattern) {
    case 1: // top rows
        return y * 10;
    case 2: // bottom rows
        return (LevelBoard::TOP_ROW - y) * 10;
    case 3: // a heart in the middle
        return 80 - (dx * dx + dy * dy) * 4;
    case 4: // the rim
        return (dx * dx + dy * dy) * 4;
    case 5: // even columns
        return x % 2 == 0 ? 60 : 0;
    case 6: // checkerboard
        return (x + y) % 2 == 0 ? 60 : 0;
    case 7: // the two diagonals
        return 60 - std::abs(dx * 4 - dy * 3) * 12;
    case 8: // a band across the middle
        return 60 - dy * 15;
    case 9: // the sides
        return dx * 20;
    case 10: // stripes every third row
        return y % 3 == 0 ? 60 : 0;
    default: // scattered
        return 0;
    }
}

// A per-square table of random values; mirrored boards share the value of the mirror square so
// their layouts stay symmetric.
std::vector<int> SquareTable(bool mirrored, LevelRandom& random, int bound) {
    std::vector<int> table(static_cast<std::size_t>(LevelBoard::COLUMNS * LevelBoard::ROWS));
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            const int source = mirrored && x > Mirror(x) ? Mirror(x) : x;
            table[static_cast<std::size_t>(x * LevelBoard::ROWS + y)] =
                source == x ? random.Below(bound)
                            : table[static_cast<std::size_t>(source * LevelBoard::ROWS + y)];
        }
    }
    return table;
}

// Squares with a cell ordered by descending key, then by square index so ties never depend on
// the sort.
std::vector<int> Ranked(const LevelBoard& board, const std::vector<int>& key) {
    std::vector<int> squares;
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            if (board.HasCell(x, y)) {
                squares.push_back(x * LevelBoard::ROWS + y);
            }
        }
    }
    std::sort(squares.begin(), squares.end(), [&key](int a, int b) {
        const int ka = key[static_cast<std::size_t>(a)];
        const int kb = key[static_cast<std::size_t>(b)];
        return ka != kb ? ka > kb : a < b;
    });
    return squares;
}

LevelPlan Relaxed(LevelPlan plan, int steps) {
    for (int step = 0; step < steps; ++step) {
        plan.ice = std::max(0, plan.ice * 3 / 4 - 1);
        plan.locks = std::max(0, plan.locks - 1);
        plan.layerShare = std::max(60, plan.layerShare - 5);
        plan.carves = std::max(0, plan.carves - 1);
        plan.minCells = std::min(LevelBoard::COLUMNS * LevelBoard::ROWS, plan.minCells + 2);
        plan.pictureChance /= 2;
        if (step % 3 == 2 && plan.spireHeight > 2) {
            --plan.spireHeight;
        }
    }
    return plan;
}

} // namespace

LevelDesign LevelDesigner::Design(int levelNumber) {
    return Design(levelNumber, CampaignTuning::Knobs(levelNumber));
}

LevelDesign LevelDesigner::Design(int levelNumber, const LevelKnobs& knobs) {
    assert(
        levelNumber >= 1 && levelNumber <= CampaignCurve::LEVEL_COUNT &&
        "LevelDesigner::Design: campaign levels are 1..720; use Classic() for the classic board");
    LevelRandom random(LEVEL_SEED_BASE ^
                       (static_cast<std::uint64_t>(levelNumber) * LEVEL_SEED_STEP));
    LevelPlan plan = CampaignCurve::Plan(levelNumber, knobs.difficulty);
    // Neighbouring levels of one wave should not look alike: spread the plan a little.
    plan.layered += random.Between(0, 2);
    plan.ice += plan.ice > 0 ? random.Below(2) : 0;
    plan.locks += plan.locks > 0 && levelNumber > 15 ? random.Below(2) : 0;
    plan.carves += levelNumber >= 10 ? random.Below(2) : 0;

    LevelDesign design;
    if (CampaignCurve::IsBossLevel(levelNumber)) {
        design.boss = BossData{knobs.bossPower, CampaignCurve::BOSS_TIME,
                               CampaignCurve::BossNumber(levelNumber)};
    }
    for (int relax = 0; relax <= RELAX_STEPS; ++relax) {
        const LevelPlan relaxed = Relaxed(plan, relax);
        for (int candidate = 0; candidate < CANDIDATES_PER_STEP; ++candidate) {
            LevelBoard board = Candidate(relaxed, random);
            // The stricter fill test first: it rejects most candidates of hard plans quickly.
            if (FillsReliably(board, RELIABILITY_MAX_REFILLED, RELIABILITY_MAX_FILLS) &&
                LevelChecker::CheckBoard(board, false).empty()) {
                design.board = DeepenSpires(board, relaxed);
                return design;
            }
        }
    }
    assert(false && "LevelDesigner: no playable board even for the simplest plan; the shape or "
                    "layer rules have gone wrong");
    return design;
}

LevelDesign LevelDesigner::Classic() {
    LevelDesign design;
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            design.board.SetCode(x, y, 1);
        }
    }
    return design;
}

std::string LevelDesigner::FileText(const std::string& fileName) {
    if (fileName == "classic") {
        const LevelDesign design = Classic();
        return LevelText::Format(design.board, design.boss);
    }
    const int levelNumber = CampaignCurve::LevelNumber(fileName);
    assert(levelNumber > 0 && "LevelDesigner::FileText: names are \"1\"..\"720\" or \"classic\"");
    const LevelDesign design = Design(levelNumber);
    return LevelText::Format(design.board, design.boss);
}

bool LevelDesigner::WriteAll(const std::filesystem::path& directory, std::ostream& log) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        log << "levelgen: cannot create " << directory.string() << ": " << error.message() << '\n';
        return false;
    }
    for (const std::string& name : CampaignCurve::FileNames()) {
        const std::filesystem::path path = directory / name;
        std::string why;
        if (!engine::FileWriter::WriteWhole(path.string(), FileText(name), &why)) {
            log << "levelgen: cannot write " << path.string() << " (" << why << ")\n";
            return false;
        }
    }
    return true;
}

LevelBoard LevelDesigner::Candidate(const LevelPlan& plan, LevelRandom& random) {
    LevelBoard board = ShapeCarver::Make(plan, random);
    if (plan.spires > 0) {
        RaiseSpires(board, plan);
    }
    const bool mirrored = IsMirrorSymmetric(board) && random.Chance(750);
    PaintLayers(board, plan, mirrored, random);
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            if (IsSpire(plan, x, y)) {
                board.SetCode(x, y, plan.maxType);
            }
        }
    }
    PlaceIce(board, plan.ice, plan.deepestWithEffect, mirrored, random);
    PlaceLocks(board, plan.locks, plan.deepestWithEffect, mirrored, random);
    return board;
}

LevelBoard LevelDesigner::DeepenSpires(const LevelBoard& board, const LevelPlan& plan) {
    // Works on the board already drawn, without drawing anything, so the deepened board keeps
    // every other feature of the plain one. A tall spire reaches down to the body's third row,
    // however short the plan's spires came out.
    const int foot = LevelBoard::ROWS - plan.spireHeight;
    if (plan.tallSpires == 0 || plan.spires == 0 || foot <= TALL_SPIRE_FOOT) {
        return board;
    }
    // Sides first, odd levels from the left, even ones from the right; then the inner pair.
    const int first = plan.levelNumber % 2 == 1 ? 0 : LevelBoard::COLUMNS - 1;
    std::vector<int> order = {first, Mirror(first)};
    if (plan.spires >= 4) {
        order.push_back(2);
        order.push_back(Mirror(2));
    }
    // A step that breaks the board falls back to fewer tall spires.
    for (int tall = plan.tallSpires; tall > 0; tall = tall > 2 ? 2 : tall - 1) {
        LevelBoard deepened = board;
        const std::size_t count = std::min(order.size(), static_cast<std::size_t>(tall));
        for (std::size_t i = 0; i < count; ++i) {
            const int x = order[i];
            for (int y = TALL_SPIRE_FOOT; y < foot; ++y) {
                deepened.SetCode(x, y, plan.maxType);
                for (const int side : {x - 1, x + 1}) {
                    if (LevelBoard::OnBoard(side, y) && !IsSpire(plan, side, LevelBoard::TOP_ROW)) {
                        deepened.SetCode(side, y, 0);
                    }
                }
            }
        }
        if (FillsReliably(deepened, RELIABILITY_MAX_REFILLED_TALL, RELIABILITY_MAX_FILLS_TALL) &&
            LevelChecker::CheckBoard(deepened, false).empty()) {
            return deepened;
        }
    }
    return board;
}

bool LevelDesigner::IsSpire(const LevelPlan& plan, int x, int y) {
    if (plan.spires == 0 || y < LevelBoard::ROWS - plan.spireHeight) {
        return false;
    }
    const bool side = x == 0 || x == LevelBoard::COLUMNS - 1;
    const bool inner = x == 2 || x == LevelBoard::COLUMNS - 3;
    return side || (plan.spires >= 4 && inner);
}

void LevelDesigner::RaiseSpires(LevelBoard& board, const LevelPlan& plan) {
    // The spires stand on full rows: the body under them keeps its cells.
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            if (y >= LevelBoard::ROWS - plan.spireHeight) {
                board.SetCode(x, y, IsSpire(plan, x, y) ? 1 : 0);
            } else if (y >= LevelBoard::ROWS - plan.spireHeight - 2) {
                board.SetCode(x, y, 1);
            }
        }
    }
}

void LevelDesigner::PaintLayers(LevelBoard& board, const LevelPlan& plan, bool mirrored,
                                LevelRandom& random) {
    const int pattern = random.Below(PATTERN_COUNT);
    std::vector<int> key = SquareTable(mirrored, random, NOISE);
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            key[static_cast<std::size_t>(x * LevelBoard::ROWS + y)] += PatternScore(pattern, x, y);
        }
    }
    // Each square's depth is drawn up front so a mirrored pair gets the same one.
    std::vector<int> types(key.size());
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            int type = 2;
            while (type < plan.maxType && random.Chance(plan.deeperChance)) {
                ++type;
            }
            types[static_cast<std::size_t>(x * LevelBoard::ROWS + y)] = type;
        }
    }
    const int target = std::min(plan.layered, board.CellCount() * plan.layerShare / 100);
    int painted = 0;
    for (const int square : Ranked(board, key)) {
        if (painted >= target) {
            break;
        }
        const int x = square / LevelBoard::ROWS;
        const int y = square % LevelBoard::ROWS;
        if (board.IsLayered(x, y)) {
            continue;
        }
        const int source = mirrored ? std::min(x, Mirror(x)) : x;
        const int type = types[static_cast<std::size_t>(source * LevelBoard::ROWS + y)];
        board.SetCode(x, y, type);
        ++painted;
        if (mirrored && Mirror(x) != x) {
            board.SetCode(Mirror(x), y, type);
            ++painted;
        }
    }
}

void LevelDesigner::PlaceIce(LevelBoard& board, int count, int deepest, bool mirrored,
                             LevelRandom& random) {
    // Ice goes on layered cells first, so it guards something; a plain cell under ice becomes a
    // one-layer cell, because a plain cell with an obstacle could never be counted off.
    std::vector<int> key = SquareTable(mirrored, random, NOISE);
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            key[static_cast<std::size_t>(x * LevelBoard::ROWS + y)] +=
                board.IsLayered(x, y) ? NOISE : 0;
        }
    }
    int placed = 0;
    for (const int square : Ranked(board, key)) {
        if (placed >= count) {
            break;
        }
        const int x = square / LevelBoard::ROWS;
        const int y = square % LevelBoard::ROWS;
        if ((mirrored && x > Mirror(x)) || board.Effect(x, y) != game::NO_EFFECT ||
            board.Type(x, y) > deepest) {
            continue;
        }
        placed += TryEffect(board, x, y, LevelBoard::ICE, mirrored);
    }
}

int LevelDesigner::TryEffect(LevelBoard& board, int x, int y, int effect, bool mirrored) {
    // The effect goes on a layered cell (a plain one gains a layer), on its mirror square too,
    // and is taken back when some effect of the board could then never be broken.
    const LevelBoard before = board;
    const int code = LevelBoard::MakeCode(std::max(2, board.Type(x, y)), effect);
    board.SetCode(x, y, code);
    const bool twin = mirrored && Mirror(x) != x;
    if (twin) {
        board.SetCode(Mirror(x), y, code);
    }
    if (!EffectsBreakable(board)) {
        board = before;
        return 0;
    }
    return twin ? 2 : 1;
}

void LevelDesigner::PlaceLocks(LevelBoard& board, int count, int deepest, bool mirrored,
                               LevelRandom& random) {
    // A lock stands only on the lowest cell of its column. The fill starts a column at its
    // topmost lock and gravity never passes one, so a lock anywhere higher would leave the
    // squares under it empty until it breaks; on the lowest cell nothing lies under it, every
    // square of the board gets a jewel at the start, and the layered cell under the lock is
    // reached as soon as a cleared neighbour breaks it.
    std::vector<int> columns;
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        if (board.LowestCellRow(x) >= 0 && !(mirrored && x > Mirror(x))) {
            columns.push_back(x);
        }
    }
    for (std::size_t i = columns.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(random.Below(static_cast<int>(i)));
        std::swap(columns[i - 1], columns[j]);
    }
    int placed = 0;
    for (const int x : columns) {
        if (placed >= count) {
            break;
        }
        const int y = board.LowestCellRow(x);
        if (board.Effect(x, y) != game::NO_EFFECT || board.Type(x, y) > deepest) {
            continue;
        }
        placed += TryEffect(board, x, y, LevelBoard::LOCK, mirrored);
    }
}

bool LevelDesigner::EffectsBreakable(const LevelBoard& board) {
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            if (board.Effect(x, y) != game::NO_EFFECT && !board.HasClearableNeighbour(x, y)) {
                return false;
            }
        }
    }
    return true;
}

bool LevelDesigner::FillsReliably(const LevelBoard& board, int maxRefilled, int maxFills) {
    FillSimulator simulator(board, FillSimulator::LEVEL_COLOURS);
    int refilled = 0;
    for (int seed = 1; seed <= RELIABILITY_SEEDS; ++seed) {
        LevelRandom random(RELIABILITY_SEED_BASE + static_cast<std::uint64_t>(seed));
        const int fills = simulator.FillsUntilMove(random, maxFills);
        if (fills > maxFills) {
            return false;
        }
        refilled += fills > 1 ? 1 : 0;
        // Most rejected candidates are known bad after a few dozen seeds.
        if (refilled > maxRefilled) {
            return false;
        }
    }
    return true;
}

} // namespace levelgen
