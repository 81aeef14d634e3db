#include "CampaignCurve.hpp"

#include <algorithm>
#include <cassert>

namespace levelgen {

namespace {

// One wave is ten levels: seven that climb, the peak, then two easier ones before the next climb.
constexpr int WAVE_LENGTH = 10;
constexpr int WAVE_RAMP[WAVE_LENGTH] = {0, 150, 300, 450, 600, 750, 900, 1000, 250, 100};
// Shifts the waves so the final level sits on a peak.
constexpr int WAVE_OFFSET = 7;

constexpr int FIRST_BOSS_POWER = 20;
constexpr int BOSS_POWER_RISE = 90;
constexpr int BOSS_POWER_WAVE = 10;

int Progress(int levelNumber) {
    return (levelNumber - 1) * 1000 / (CampaignCurve::LEVEL_COUNT - 1);
}

} // namespace

std::vector<std::string> CampaignCurve::FileNames() {
    std::vector<std::string> names;
    names.reserve(LEVEL_COUNT + 1);
    for (int n = 1; n <= LEVEL_COUNT; ++n) {
        names.push_back(std::to_string(n));
    }
    names.emplace_back("classic");
    return names;
}

int CampaignCurve::LevelNumber(const std::string& fileName) {
    if (fileName.empty() || fileName.size() > 3 || fileName[0] == '0') {
        return 0;
    }
    int value = 0;
    for (const char c : fileName) {
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + (c - '0');
    }
    return value <= LEVEL_COUNT ? value : 0;
}

int CampaignCurve::WaveRamp(int levelNumber) {
    return WAVE_RAMP[(levelNumber + WAVE_OFFSET) % WAVE_LENGTH];
}

int CampaignCurve::Difficulty(int levelNumber) {
    assert(levelNumber >= 1 && levelNumber <= LEVEL_COUNT && "Difficulty: levels are 1..720");
    const int progress = Progress(levelNumber);
    // The waves swing harder late in the campaign, where the player has every tool.
    const int swing = 150 + progress / 5;
    return progress * 65 / 100 + WaveRamp(levelNumber) * swing / 1000;
}

int CampaignCurve::BossPower(int levelNumber) {
    assert(IsBossLevel(levelNumber) && "BossPower: only levels divisible by 3 have a boss");
    const int bossIndex = levelNumber / 3;
    const int progress = (bossIndex - 1) * 1000 / (LEVEL_COUNT / 3 - 1);
    const int power = FIRST_BOSS_POWER + BOSS_POWER_RISE * progress / 1000 +
                      BOSS_POWER_WAVE * WaveRamp(levelNumber) * progress / 1000000;
    // Round to a multiple of five: boss strengths read as designed numbers.
    return (power + 2) / 5 * 5;
}

int CampaignCurve::BossNumber(int levelNumber) {
    assert(IsBossLevel(levelNumber) && "BossNumber: only levels divisible by 3 have a boss");
    return (levelNumber / 3 - 1) % BOSS_KINDS + 1;
}

LevelPlan CampaignCurve::Plan(int levelNumber) {
    return Plan(levelNumber, Difficulty(levelNumber));
}

LevelPlan CampaignCurve::Plan(int levelNumber, int difficulty) {
    assert(difficulty >= 0 && difficulty <= MAX_DIFFICULTY && "Plan: difficulty out of range");
    if (difficulty > HARDEST_PLAIN) {
        // The hardest plain plan, then its spires deepened step by step: one side spire, both
        // sides, all four.
        constexpr int TALL_SPIRES[TALL_SPIRE_STEPS + 1] = {0, 1, 2, 4};
        LevelPlan plan = Plan(levelNumber, HARDEST_PLAIN);
        plan.difficulty = difficulty;
        plan.tallSpires = TALL_SPIRES[(difficulty - HARDEST_PLAIN) / TALL_SPIRE_STEP];
        return plan;
    }
    const int d = std::min(difficulty, 1000);
    // What lies past the waves' top: 0..5000.
    const int extra = difficulty - d;
    LevelPlan plan;
    plan.levelNumber = levelNumber;
    plan.difficulty = difficulty;

    // Shapes: the first levels are rectangles with at most a corner off; holes come at 10,
    // narrower boards at 20, picture shapes at 30, and the carving deepens with difficulty.
    plan.carves = levelNumber <= 2 ? levelNumber - 1 : (levelNumber < 10 ? 1 : 1 + d * 4 / 1000);
    plan.minCells = levelNumber < 10 ? 57 : 63 - d * 26 / 1000;
    plan.allowHoles = levelNumber >= 10;
    plan.allowNarrow = levelNumber >= 20;
    plan.pictureChance = levelNumber >= 30 ? 100 + d * 400 / 1000 : 0;

    // Layers first: single layers at the start, deeper ones as the campaign goes on.
    plan.layered = 4 + d * 18 / 1000;
    if (levelNumber < 5) {
        plan.maxType = 2;
    } else if (levelNumber < 40) {
        plan.maxType = 3;
    } else {
        // Type 4 is the deepest: the game's cell pictures share one array between layer
        // bases (type - 1) and obstacle overlays (effect), and index 4 is the lock's.
        plan.maxType = 4;
    }
    plan.deeperChance = levelNumber < 5 ? 0 : 150 + d * 400 / 1000;

    // Ice from level 8, locks from level 15.
    plan.ice = levelNumber < 8 ? 0 : 1 + d * 11 / 1000;
    if (levelNumber >= 15) {
        plan.locks = d * 6 / 1000 + (WaveRamp(levelNumber) >= 450 ? 1 : 0);
        if (levelNumber == 15) {
            plan.locks = 1;
        }
    }

    // Past the top: more and deeper layers over more of the board, then ice over them, locks,
    // and tighter shapes.
    if (extra > 0) {
        plan.layered += extra * 30 / 1000;
        plan.layerShare = std::min(100, 60 + extra * 15 / 1000);
        plan.deeperChance = std::min(1000, plan.deeperChance + extra * 300 / 1000);
        plan.ice += extra * 12 / 1000;
        plan.locks += extra * 3 / 1000;
        plan.carves += extra / 1000;
        plan.deepestWithEffect = 4;
        // Spires come in steps: two short ones, two taller, four short, four taller, ...
        const int step = std::min(8, extra / 400);
        plan.spires = step == 0 ? 0 : (step <= 2 ? 2 : 4);
        plan.spireHeight = step == 0 ? 0 : (step <= 2 ? step + 1 : step - 1);
    }
    return plan;
}

int CampaignCurve::TargetPassRate(int levelNumber) {
    assert(levelNumber >= 1 && levelNumber <= LEVEL_COUNT && "TargetPassRate: levels are 1..720");
    constexpr int FIRST_BLOCK = 980;
    if (levelNumber <= 10) {
        return FIRST_BLOCK - (levelNumber == 10 ? 10 : 0);
    }
    // The middle of each block falls from 850 after the first block to 470 at the end...
    const int progress = (levelNumber - 11) * 1000 / (LEVEL_COUNT - 11);
    const int middle = 850 - 380 * progress / 1000;
    // ...and each block swings from +swing on its first level to -swing on its last.
    const int swing = 60 + 90 * progress / 1000;
    const int position = (levelNumber - 1) % 10;
    return middle + swing * (9 - 2 * position) / 9;
}

} // namespace levelgen
