#pragma once

#include <filesystem>
#include <ostream>

namespace levelgen {

// What the tuner may set for one level: the difficulty its plan is drawn at and, on boss
// levels, the boss's health.
struct LevelKnobs {
    int difficulty = 0;
    int bossPower = 0;
};

// The campaign's tuned knobs, measured with the autoplayer by `levelgen --tune` and kept in
// CampaignTuningTable.cpp so `levelgen --out` writes the tuned files again without playing.
class CampaignTuning {
public:
    static constexpr int MIN_BOSS_POWER = 1;
    static constexpr int MAX_BOSS_POWER = 100000;

    // The tuned knobs of level 1..720, or the untuned curve's where the table has no entry.
    static LevelKnobs Knobs(int levelNumber);
    // The curve's own knobs, before tuning.
    static LevelKnobs Untuned(int levelNumber);
    // Writes the table source for knobs[0..719] (levels 1..720).
    static void WriteTable(const LevelKnobs* knobs, std::ostream& out);
};

} // namespace levelgen
