#pragma once

#include <string>
#include <vector>

namespace levelgen {

// What one level asks of the generator: how hard it is and how much of each feature it gets.
struct LevelPlan {
    int levelNumber = 1;
    // 0 (the first level) .. 1000 (the hardest stretch at the end of the campaign).
    int difficulty = 0;
    // Shape: how many carving steps, the fewest cells left, and whether a picture shape may be
    // the starting point.
    int carves = 0;
    int minCells = 63;
    int pictureChance = 0;
    bool allowHoles = false;
    bool allowNarrow = false;
    // Layered cells: how many, the deepest type, and the chance (per mille) of each extra layer.
    int layered = 4;
    int maxType = 2;
    int deeperChance = 0;
    // The largest share of the cells, in per cent, that may be layered.
    int layerShare = 60;
    int ice = 0;
    // Spires: one-wide columns rising over the top of the board (0, 2 or 4 of them, at the
    // sides first), `spireHeight` rows tall, every cell of them at the deepest layer. Only
    // lines along a spire reach its cells, and the star starts on one of their tips.
    int spires = 0;
    int spireHeight = 0;
    // The deepest layered cell that may carry ice or a lock.
    int deepestWithEffect = 3;
    int locks = 0;
    // Past the plain plans' top: how many spires (0, 1, 2 or 4, the sides first) reach down to
    // the body's third row, the body's cells beside them gone.
    int tallSpires = 0;
};

// How the campaign rises: the difficulty of every level in waves (a climb over several levels,
// then a few easier ones), the feature plan drawn from it, and the boss data.
class CampaignCurve {
public:
    static constexpr int LEVEL_COUNT = 720;
    static constexpr int BOSS_TIME = 270;
    static constexpr int BOSS_KINDS = 5;

    // "1" .. "720" then "classic", the names of every file the game loads.
    static std::vector<std::string> FileNames();
    // The level number of a file name, 0 for "classic" or any name that is not 1..720.
    static int LevelNumber(const std::string& fileName);
    static bool IsBossLevel(int levelNumber) { return levelNumber > 0 && levelNumber % 3 == 0; }

    // 0..1000; rises with the level, in waves.
    static int Difficulty(int levelNumber);
    // Where the level sits in its wave: 0 at the start of a climb, 1000 at its peak.
    static int WaveRamp(int levelNumber);
    // The hits that defeat the boss of a boss level: 20 at level 3, 120 at level 720.
    static int BossPower(int levelNumber);
    // Cycles 1..5 over the boss levels.
    static int BossNumber(int levelNumber);
    // The base plan of a level; the designer adds its own random spread.
    static LevelPlan Plan(int levelNumber);
    // The plan of a level at a chosen difficulty, 0..MAX_DIFFICULTY: up to 1000 as the waves
    // give it, above that the tuner's range, where layers cover most of the board and ice and
    // locks thicken; past HARDEST_PLAIN the spires reach deeper, one step every TALL_SPIRE_STEP.
    static LevelPlan Plan(int levelNumber, int difficulty);
    static constexpr int HARDEST_PLAIN = 6000;
    static constexpr int TALL_SPIRE_STEP = 250;
    static constexpr int TALL_SPIRE_STEPS = 3;
    static constexpr int MAX_DIFFICULTY = HARDEST_PLAIN + TALL_SPIRE_STEPS * TALL_SPIRE_STEP;

    // The pass rate, per mille, that the reference player should reach on a level: about 98 %
    // on levels 1-10, then falling in blocks of ten that open gentler and end harder, to about
    // 47 % over the last sixty levels.
    static int TargetPassRate(int levelNumber);
    // Half the width of the band around the target that counts as on the curve, per mille.
    static constexpr int TARGET_BAND = 80;
};

} // namespace levelgen
