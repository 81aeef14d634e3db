/*
 * Decides the difficulty and boss power of a level by laying tuned table entries over the values
 * the campaign curve computes, and prints such a table as C++ source. Untuned supplies the
 * starting values and Knobs replaces those that have a usable entry. WriteTable emits definitions
 * for the same two arrays declared here, so their names, their length and the order, level n at
 * index n - 1, must agree on both sides.
 */
#include "CampaignTuning.hpp"

#include "CampaignCurve.hpp"

#include <cassert>

namespace levelgen {

// The table itself lives in CampaignTuningTable.cpp, written by the tuner.
extern const int TUNED_DIFFICULTY[CampaignCurve::LEVEL_COUNT];
extern const int TUNED_BOSS_POWER[CampaignCurve::LEVEL_COUNT];

LevelKnobs CampaignTuning::Untuned(int levelNumber) {
    LevelKnobs knobs;
    knobs.difficulty = CampaignCurve::Difficulty(levelNumber);
    // BossPower asserts a boss level, so the test has to come first; other levels get 0.
    knobs.bossPower =
        CampaignCurve::IsBossLevel(levelNumber) ? CampaignCurve::BossPower(levelNumber) : 0;
    return knobs;
}

LevelKnobs CampaignTuning::Knobs(int levelNumber) {
    assert(levelNumber >= 1 && levelNumber <= CampaignCurve::LEVEL_COUNT &&
           "CampaignTuning::Knobs: levels are 1..720");
    LevelKnobs knobs = Untuned(levelNumber);
    const int index = levelNumber - 1;
    // A negative entry means "not tuned": the curve's own value stands.
    if (TUNED_DIFFICULTY[index] >= 0) knobs.difficulty = TUNED_DIFFICULTY[index];
    // Unlike difficulty, where 0 is a real value, a boss power of 0 counts as not tuned. Other
    // levels keep 0 whatever their entry holds.
    if (CampaignCurve::IsBossLevel(levelNumber) && TUNED_BOSS_POWER[index] > 0)
        knobs.bossPower = TUNED_BOSS_POWER[index];
    return knobs;
}

void CampaignTuning::WriteTable(const LevelKnobs* knobs, std::ostream& out) {
    out << "// Written by `levelgen --tune`: the knobs that bring every level onto the campaign's\n"
           "// curve for the reference player. Edit by tuning again, not by hand.\n\n"
           "#include \"CampaignCurve.hpp\"\n\n"
           "namespace levelgen {\n\n";
    auto table = [&](const char* name, auto value) {
        // A const array at namespace scope is private to its source file unless declared extern
        // first, so the extern line lets other files link to it.
        out << "extern const int " << name << "[CampaignCurve::LEVEL_COUNT];\n"
            << "const int " << name << "[CampaignCurve::LEVEL_COUNT] = {\n";
        for (int i = 0; i < CampaignCurve::LEVEL_COUNT; ++i) {
            out << (i % 10 == 0 ? "    " : " ") << value(knobs[i]) << ',';
            if (i % 10 == 9) out << '\n';
        }
        out << "};\n\n";
    };
    table("TUNED_DIFFICULTY", [](const LevelKnobs& k) { return k.difficulty; });
    table("TUNED_BOSS_POWER", [](const LevelKnobs& k) { return k.bossPower; });
    out << "} // namespace levelgen\n";
}

} // namespace levelgen
