/*
 * Gathers play results by level, reduces them to per-level figures and writes these as a CSV table
 * and an SVG plot. Results come in through Add in any order; Levels then builds the rows, which
 * the writers take as they are. The figures rest on sorted values and sums, so the order in which
 * plays finish does not change them. The writers are static and keep no state, so they work on any
 * list of rows in ascending level order.
 */
#include "Report.hpp"

#include "CampaignCurve.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace autoplay {

namespace {

// The value below which `fraction` of the sorted values lie (nearest rank).
double Quantile(std::vector<int> values, double fraction) {
    // The vector is passed by value, so sorting leaves the caller's order alone.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    if (fraction == 0.5) {
        const size_t n = values.size();
        // An even count takes the mean of the middle two: 100, 120, 150, 200 gives 135.
        return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    }
    // The rank is rounded down: 0.1 of 25 values is 2.5, so index 2, the third smallest. With
    // fewer than ten values the tenth percentile is the smallest one.
    size_t rank = size_t(fraction * double(values.size()));
    return values[std::min(rank, values.size() - 1)];
}

std::string Fixed(double v, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// The full height of the plot's right-hand scale, so a median of 135 s is drawn halfway up.
constexpr double SECONDS_PER_LEVEL = 270;

} // namespace

// The names must keep the order in which WriteCsv prints the fields. The reshuffles column holds
// the mean per play, not a total.
const char* Report::CSV_HEADER = "level,plays,wins,pass_rate,median_seconds_left,"
                                 "p10_seconds_left,median_moves,reshuffles,boss";

void Report::Add(const PlayResult& play) {
    plays_[play.level].push_back(play);
}

std::vector<LevelStats> Report::Levels() const {
    std::vector<LevelStats> levels;
    // The map is ordered by level, which gives the ascending rows that WriteSvg relies on.
    for (const auto& [level, plays] : plays_) {
        LevelStats s;
        s.level = level;
        s.plays = int(plays.size());
        std::vector<int> left, moves;
        int reshuffles = 0;
        for (const PlayResult& p : plays) {
            // Only wins add to the time left, while moves and reshuffles count lost plays too.
            if (p.won) {
                ++s.wins;
                left.push_back(p.secondsLeft);
            }
            s.boss = s.boss || p.boss;
            moves.push_back(p.moves);
            reshuffles += p.reshuffles;
        }
        s.medianSecondsLeft = Quantile(left, 0.5);
        s.p10SecondsLeft = Quantile(left, 0.1);
        s.medianMoves = Quantile(moves, 0.5);
        s.meanReshuffles = s.plays > 0 ? double(reshuffles) / s.plays : 0;
        levels.push_back(s);
    }
    return levels;
}

void Report::WriteCsv(const std::vector<LevelStats>& levels, std::ostream& out) {
    out << CSV_HEADER << '\n';
    for (const LevelStats& s : levels)
        out << s.level << ',' << s.plays << ',' << s.wins << ',' << Fixed(s.PassRate(), 3) << ','
            << Fixed(s.medianSecondsLeft, 1) << ',' << Fixed(s.p10SecondsLeft, 1) << ','
            << Fixed(s.medianMoves, 1) << ',' << Fixed(s.meanReshuffles, 2) << ','
            << (s.boss ? 1 : 0) << '\n';
}

void Report::WriteSvg(const std::vector<LevelStats>& levels, std::ostream& out) {
    constexpr double W = 1200, H = 420, LEFT = 60, RIGHT = 60, TOP = 40, BOTTOM = 50;
    const double plotW = W - LEFT - RIGHT, plotH = H - TOP - BOTTOM;
    // The range spans at least two levels, so a single level 5 is plotted on an axis from 5 to 6.
    const int last = levels.empty() ? 1 : std::max(levels.back().level, levels.front().level + 1);
    const int first = levels.empty() ? 1 : levels.front().level;
    auto px = [&](double level) {
        // The plot is 1080 wide and 330 high: with levels 1 to 720, level 1 lies at x = 60 and
        // level 720 at x = 1140.
        return LEFT + (level - first) / std::max(1, last - first) * plotW;
    };
    // SVG's y grows downwards, hence 1 - fraction: a rate of 1 lies at y = 40, 0.5 at 205 and 0 at
    // 370.
    auto py = [&](double fraction) { return TOP + (1 - fraction) * plotH; };
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
        << "\" viewBox=\"0 0 " << W << ' ' << H << "\" font-family=\"DejaVu Sans, sans-serif\" "
        << "font-size=\"12\">\n"
        << "<rect width=\"" << W << "\" height=\"" << H << "\" fill=\"#ffffff\"/>\n"
        << "<text x=\"" << LEFT << "\" y=\"24\" font-size=\"15\">Pass rate (blue, left) and "
        << "median seconds left on a win (orange, right) per level; dark blue: mean of each ten; "
        << "target band in green"
        << "</text>\n";
    // The target band behind everything.
    std::string upper, lower;
    for (int level = first; level <= last; ++level) {
        // The curve's figures are in thousandths, so 800 becomes 0.8.
        const double target = levelgen::CampaignCurve::TargetPassRate(level) / 1000.0;
        const double half = levelgen::CampaignCurve::TARGET_BAND / 1000.0;
        // The upper edge runs left to right and the lower one is built by prepending, so it runs
        // back right to left. Joined, they trace the outline of the band; in the same direction
        // the polygon would cross itself. Both edges are clamped to stay within 0 and 100%.
        upper += Fixed(px(level), 1) + "," + Fixed(py(std::min(1.0, target + half)), 1) + " ";
        lower =
            Fixed(px(level), 1) + "," + Fixed(py(std::max(0.0, target - half)), 1) + " " + lower;
    }
    out << "<polygon points=\"" << upper << lower << "\" fill=\"#c8ecc8\" stroke=\"none\"/>\n";
    // Axes and grid: pass rate on the left, seconds on the right.
    for (int i = 0; i <= 4; ++i) {
        // One grid line serves both scales: i = 2 lies at y = 205 and is labelled 50% and 135 s.
        const double y = py(i / 4.0);
        out << "<line x1=\"" << LEFT << "\" y1=\"" << Fixed(y, 1) << "\" x2=\"" << LEFT + plotW
            << "\" y2=\"" << Fixed(y, 1) << "\" stroke=\"#dddddd\"/>\n"
            << "<text x=\"" << LEFT - 8 << "\" y=\"" << Fixed(y + 4, 1) << "\" text-anchor=\"end\">"
            << i * 25 << "%</text>\n"
            << "<text x=\"" << LEFT + plotW + 8 << "\" y=\"" << Fixed(y + 4, 1) << "\">"
            << Fixed(SECONDS_PER_LEVEL * i / 4.0, 0) << " s</text>\n";
    }
    // Wider ranges get sparser labels: 1-720 is marked at 1, 60, 120 and so on, 1-100 at 1, 10,
    // 20. The first level is labelled even when it is no multiple of the step.
    const int tick = last - first > 200 ? 60 : (last - first > 40 ? 10 : 1);
    for (int level = first; level <= last; ++level) {
        if (level % tick != 0 && level != first) continue;
        out << "<text x=\"" << Fixed(px(level), 1) << "\" y=\"" << TOP + plotH + 18
            << "\" text-anchor=\"middle\">" << level << "</text>\n";
    }
    out << "<text x=\"" << LEFT + plotW / 2 << "\" y=\"" << H - 10
        << "\" text-anchor=\"middle\">level</text>\n"
        << "<rect x=\"" << LEFT << "\" y=\"" << TOP << "\" width=\"" << plotW << "\" height=\""
        << plotH << "\" fill=\"none\" stroke=\"#888888\"/>\n";
    std::string pass, left;
    // Only levels with a row become points, so the line runs straight across a gap. A level
    // without a win has a median of 0 and touches the bottom.
    for (const LevelStats& s : levels) {
        pass += Fixed(px(s.level), 1) + "," + Fixed(py(s.PassRate()), 1) + " ";
        left += Fixed(px(s.level), 1) + "," +
                Fixed(py(s.medianSecondsLeft / SECONDS_PER_LEVEL), 1) + " ";
    }
    out << "<polyline points=\"" << left
        << "\" fill=\"none\" stroke=\"#e8902a\" stroke-width=\"1\" opacity=\"0.8\"/>\n"
        << "<polyline points=\"" << pass
        << "\" fill=\"none\" stroke=\"#2a62c8\" stroke-width=\"1.2\"/>\n";
    // The mean pass rate of each block of ten levels, drawn across its block.
    std::string blocks;
    for (size_t i = 0; i < levels.size();) {
        // Subtracting 1 puts levels 1-10 in block 0 and 11-20 in block 1. The inner loop advances
        // i and takes at least one level, so count is never 0 in the division below.
        const int block = (levels[i].level - 1) / 10;
        double sum = 0;
        int count = 0, from = levels[i].level, to = from;
        for (; i < levels.size() && (levels[i].level - 1) / 10 == block; ++i, ++count) {
            sum += levels[i].PassRate();
            to = levels[i].level;
        }
        const double y = py(sum / count);
        // Two points at one height draw the block's flat part; as all blocks share one polyline, a
        // slanted piece joins each to the next.
        blocks += Fixed(px(from), 1) + "," + Fixed(y, 1) + " " + Fixed(px(to), 1) + "," +
                  Fixed(y, 1) + " ";
    }
    out << "<polyline points=\"" << blocks
        << "\" fill=\"none\" stroke=\"#102a6a\" stroke-width=\"2.5\"/>\n";
    // Boss levels as dots on the pass-rate line.
    for (const LevelStats& s : levels)
        if (s.boss)
            out << "<circle cx=\"" << Fixed(px(s.level), 1) << "\" cy=\""
                << Fixed(py(s.PassRate()), 1) << "\" r=\"1.6\" fill=\"#7a2ac8\"/>\n";
    out << "</svg>\n";
}

bool Report::WriteFiles(const std::vector<LevelStats>& levels, const std::filesystem::path& dir,
                        std::ostream& log) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        log << "autoplay: cannot create " << dir.string() << ": " << error.message() << '\n';
        return false;
    }
    std::ofstream csv(dir / "levels.csv", std::ios::trunc);
    WriteCsv(levels, csv);
    std::ofstream svg(dir / "difficulty.svg", std::ios::trunc);
    WriteSvg(levels, svg);
    // Closing flushes the buffers, so a write that fails only then still shows in the stream state
    // tested below. A file that could not be opened fails the same test.
    csv.close();
    svg.close();
    if (!csv || !svg) {
        log << "autoplay: cannot write the report into " << dir.string() << '\n';
        return false;
    }
    return true;
}

} // namespace autoplay
