#pragma once
// The per-level figures of a run and the two files that show them: levels.csv and a plot of
// the pass rate and the time left along the campaign, difficulty.svg.

#include "LevelPlayer.hpp"

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace autoplay {

struct LevelStats {
    int level = 0;
    int plays = 0;
    int wins = 0;
    bool boss = false;
    // Over the won plays; 0 without a win.
    double medianSecondsLeft = 0;
    double p10SecondsLeft = 0;
    // Over all plays.
    double medianMoves = 0;
    double meanReshuffles = 0;
    double PassRate() const { return plays > 0 ? double(wins) / double(plays) : 0; }
};

// Gathers plays as they finish, in any order, and hands on each level's row as soon as that
// level and every level before it are complete: a run of any length holds only the levels still
// in play, and the rows come in level order whatever the number of workers.
class Report {
public:
    using OnLevel = std::function<void(const LevelStats&)>;
    // `levels` in ascending order, each to be played `playsPerLevel` times.
    Report(std::vector<int> levels, int playsPerLevel, OnLevel onLevel);

    void Add(const PlayResult& play);
    // Hands on what is still held, in level order: a run cut short reports every level with at
    // least one play, as far as it got.
    void Finish();
    // Every row handed on so far, in level order.
    const std::vector<LevelStats>& Levels() const { return done_; }

    static const char* CSV_HEADER;
    // One line of levels.csv, line feed included.
    static std::string CsvRow(const LevelStats& level);
    static void WriteCsv(const std::vector<LevelStats>& levels, std::ostream& out);
    static void WriteSvg(const std::vector<LevelStats>& levels, std::ostream& out);

private:
    // Counts of each whole value: exact medians and percentiles in the room of a few hundred
    // counters, however many plays a level has.
    struct Tally {
        std::map<int, long> counts;
        long size = 0;
        void Add(int value);
        double Quantile(double fraction) const;
        int At(long index) const;
    };
    struct InPlay {
        LevelStats stats;
        Tally secondsLeft, moves;
        long reshuffles = 0;
    };

    static LevelStats Close(const InPlay& level);
    // Hands on the waiting rows that are next in order; skipMissing passes over levels that
    // never had a play (a run cut short).
    void HandOn(bool skipMissing);

    std::vector<int> levels_;
    int playsPerLevel_;
    OnLevel onLevel_;
    size_t next_ = 0; // index in levels_ of the next row to hand on
    std::map<int, InPlay> inPlay_;
    std::map<int, LevelStats> waiting_; // complete, behind a level still in play
    std::vector<LevelStats> done_;
};

} // namespace autoplay
