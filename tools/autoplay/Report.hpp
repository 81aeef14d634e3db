#pragma once
// The per-level figures of a run and the two files that show them: levels.csv and a plot of
// the pass rate and the time left along the campaign, difficulty.svg.

#include "LevelPlayer.hpp"

#include <filesystem>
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

class Report {
public:
    void Add(const PlayResult& play);
    // One row per level, in level order.
    std::vector<LevelStats> Levels() const;

    static const char* CSV_HEADER;
    static void WriteCsv(const std::vector<LevelStats>& levels, std::ostream& out);
    static void WriteSvg(const std::vector<LevelStats>& levels, std::ostream& out);
    // Writes both files into dir (created if needed); false with one line on `log` on failure.
    static bool WriteFiles(const std::vector<LevelStats>& levels, const std::filesystem::path& dir,
                           std::ostream& log);

private:
    std::map<int, std::vector<PlayResult>> plays_;
};

} // namespace autoplay
