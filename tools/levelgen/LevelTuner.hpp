#pragma once

#include "CampaignCurve.hpp"
#include "CampaignTuning.hpp"

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace levelgen {

struct TuneOptions {
    std::filesystem::path workDir; // candidate files go to workDir/Maps, reports beside them
    std::string autoplay;          // the glimmerfizz-autoplay executable
    std::filesystem::path table;   // where the tuned table source is written
    int firstLevel = 1;
    int lastLevel = CampaignCurve::LEVEL_COUNT;
    int rounds = 8;
    int plays = 40;
    int jobs = 8;
    // Pass rates within this distance of the target, per mille, count as on the curve.
    int tolerance = 50;
};

// Closes the loop between the generator and the autoplayer: draws every level at its knobs,
// lets the reference player play them, and moves each level's knobs toward its target pass
// rate, bracketing it from both sides, round after round.
class LevelTuner {
public:
    explicit LevelTuner(TuneOptions options) : options_(std::move(options)) {}

    // Runs the rounds; writes the final files into workDir/Maps and the table; false with a
    // line on log when a file cannot be written or the autoplayer fails.
    bool Run(std::ostream& log);

    struct Measured {
        int pass = 0;        // per mille
        int secondsLeft = 0; // median on a win
    };
    // The pass rates per level of a levels.csv text; unreadable rows are skipped.
    static std::map<int, Measured> ReadPassRates(const std::string& csv);

private:
    struct LevelState {
        LevelKnobs knobs;
        // The knob (difficulty, or boss power on boss levels) and its measured pass rate at
        // the easier and the harder end of the bracket; -1 while that side is unknown.
        int easyKnob = -1, easyPass = -1, hardKnob = -1, hardPass = -1;
        int step = 0;
        bool settled = false;
        // Started from the tuned table rather than from a first guess.
        bool resumed = false;
        // The measurement closest to the target so far.
        LevelKnobs best;
        int bestMiss = 1 << 30;
    };

    bool WriteFiles(const std::vector<int>& levels, std::ostream& log) const;
    bool Play(const std::vector<int>& levels, int round, std::map<int, Measured>& passRates,
              std::ostream& log) const;
    void Update(int level, LevelState& state, const Measured& measured) const;

    TuneOptions options_;
    std::map<int, LevelState> states_;
};

} // namespace levelgen
