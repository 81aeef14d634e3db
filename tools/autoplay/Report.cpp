/*
 * Turns single plays into one row of figures per level, and rows into CSV text and an SVG plot.
 * Add collects plays in inPlay_ until a level has its full number; Close then computes the
 * figures, and the row waits in waiting_ until HandOn can release it in level order to done_ and
 * the callback. Finish pushes out what is left. The two writers are static and work from finished
 * rows alone, so they need no Report object.
 */
#include "Report.hpp"

#include "CampaignCurve.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace autoplay {

namespace {

// Gives v with a set number of decimals: 2.0 / 3 with three becomes 0.667. snprintf cuts off what
// does not fit the buffer.
std::string Fixed(double v, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// Full height of the plot's right-hand axis, so 135 seconds left is drawn level with a pass rate
// of 50 %.
constexpr double SECONDS_PER_LEVEL = 270;

} // namespace

// The column order is repeated by hand in CsvRow; change both together.
const char* Report::CSV_HEADER = "level,plays,wins,pass_rate,median_seconds_left,"
                                 "p10_seconds_left,median_moves,reshuffles,boss";

Report::Report(std::vector<int> levels, int playsPerLevel, OnLevel onLevel)
    : levels_(std::move(levels)), playsPerLevel_(playsPerLevel), onLevel_(std::move(onLevel)) {}

void Report::Tally::Add(int value) {
    ++counts[value];
    ++size;
}

// Finds the value at a zero-based place in sorted order without storing the values singly. With 10
// counted twice and 14 three times, At(3) passes the two tens, has 1 left and returns 14. A place
// past the end gives the largest value, an empty tally 0.
int Report::Tally::At(long index) const {
    for (const auto& [value, count] : counts) {
        if (index < count) return value;
        index -= count;
    }
    return counts.empty() ? 0 : counts.rbegin()->first;
}

// The value below which `fraction` of the values lie (nearest rank); the median of an even
// count is the mean of the middle two.
double Report::Tally::Quantile(double fraction) const {
    if (size == 0) return 0;
    // For 10, 10, 14, 20 the median is (10 + 14) / 2 = 12. Comparing with == works because 0.5 is
    // exact in binary.
    if (fraction == 0.5)
        return size % 2 == 1 ? At(size / 2) : (At(size / 2 - 1) + At(size / 2)) / 2.0;
    // Rounds down: a tenth of 25 values is 2.5, so place 2, the third smallest. The min below
    // keeps a fraction of 1 on the last value.
    const long rank = long(fraction * double(size));
    return At(std::min(rank, size - 1));
}

void Report::Add(const PlayResult& play) {
    InPlay& level = inPlay_[play.level];
    LevelStats& s = level.stats;
    s.level = play.level;
    ++s.plays;
    if (play.won) {
        ++s.wins;
        level.secondsLeft.Add(play.secondsLeft);
    }
    s.boss = s.boss || play.boss;
    level.moves.Add(play.moves);
    level.reshuffles += play.reshuffles;
    // From here the level is complete. Close must come before the erase, because level refers to
    // the entry being erased.
    if (s.plays < playsPerLevel_) return;
    waiting_[play.level] = Close(level);
    inPlay_.erase(play.level);
    HandOn(false);
}

// Also serves levels cut short: it divides by the plays actually made, not by the number planned.
LevelStats Report::Close(const InPlay& level) {
    LevelStats s = level.stats;
    s.medianSecondsLeft = level.secondsLeft.Quantile(0.5);
    s.p10SecondsLeft = level.secondsLeft.Quantile(0.1);
    s.medianMoves = level.moves.Quantile(0.5);
    s.meanReshuffles = s.plays > 0 ? double(level.reshuffles) / s.plays : 0;
    return s;
}

// next_ survives between calls, so a row goes out once. If levels 2 and 3 finish before 1, both
// wait, and the play that completes 1 releases all three.
void Report::HandOn(bool skipMissing) {
    for (; next_ < levels_.size(); ++next_) {
        const auto found = waiting_.find(levels_[next_]);
        if (found == waiting_.end()) {
            if (skipMissing) continue;
            return;
        }
        // The row is copied out before its entry is erased. The callback gets a reference into
        // done_, which a later push_back may move, so a callback that wants to keep the row must
        // copy it.
        done_.push_back(found->second);
        waiting_.erase(found);
        if (onLevel_) onLevel_(done_.back());
    }
}

void Report::Finish() {
    // Unfinished levels join the waiting rows first; HandOn then runs to the end of the list and
    // leaves out levels without a play.
    for (const auto& [number, level] : inPlay_)
        waiting_[number] = Close(level);
    inPlay_.clear();
    HandOn(true);
}

// For level 7 with 21 wins in 30 plays and 4 reshuffles in all, the pass rate reads 0.700 and the
// reshuffles 0.13.
std::string Report::CsvRow(const LevelStats& s) {
    return std::to_string(s.level) + ',' + std::to_string(s.plays) + ',' + std::to_string(s.wins) +
           ',' + Fixed(s.PassRate(), 3) + ',' + Fixed(s.medianSecondsLeft, 1) + ',' +
           Fixed(s.p10SecondsLeft, 1) + ',' + Fixed(s.medianMoves, 1) + ',' +
           Fixed(s.meanReshuffles, 2) + ',' + (s.boss ? '1' : '0') + '\n';
}

void Report::WriteCsv(const std::vector<LevelStats>& levels, std::ostream& out) {
    out << CSV_HEADER << '\n';
    for (const LevelStats& s : levels)
        out << CsvRow(s);
}

// Needs the rows in ascending level order, since the first and last set the horizontal range.
// Later shapes cover earlier ones in SVG, so the band is written first and the curves and dots
// last.
void Report::WriteSvg(const std::vector<LevelStats>& levels, std::ostream& out) {
    constexpr double W = 1200, H = 420, LEFT = 60, RIGHT = 60, TOP = 40, BOTTOM = 50;
    const double plotW = W - LEFT - RIGHT, plotH = H - TOP - BOTTOM;
    // A single level 5 gets the range 5 to 6, which keeps the axis from having no width. Without
    // rows both ends are 1, and px divides by at least 1.
    const int last = levels.empty() ? 1 : std::max(levels.back().level, levels.front().level + 1);
    const int first = levels.empty() ? 1 : levels.front().level;
    auto px = [&](double level) {
        return LEFT + (level - first) / std::max(1, last - first) * plotW;
    };
    // SVG's y grows downwards, so the fraction is turned over: 1 lands at 40, 0.5 at 205 and 0 at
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
    // The upper edge is appended from left to right and the lower one prepended, so it runs back
    // from right to left. Joined, they form one outline that does not cross itself. Targets are in
    // thousandths, and both edges are held within 0 to 1.
    for (int level = first; level <= last; ++level) {
        const double target = levelgen::CampaignCurve::TargetPassRate(level) / 1000.0;
        const double half = levelgen::CampaignCurve::TARGET_BAND / 1000.0;
        upper += Fixed(px(level), 1) + "," + Fixed(py(std::min(1.0, target + half)), 1) + " ";
        lower =
            Fixed(px(level), 1) + "," + Fixed(py(std::max(0.0, target - half)), 1) + " " + lower;
    }
    out << "<polygon points=\"" << upper << lower << "\" fill=\"#c8ecc8\" stroke=\"none\"/>\n";
    // Axes and grid: pass rate on the left, seconds on the right.
    for (int i = 0; i <= 4; ++i) {
        const double y = py(i / 4.0);
        out << "<line x1=\"" << LEFT << "\" y1=\"" << Fixed(y, 1) << "\" x2=\"" << LEFT + plotW
            << "\" y2=\"" << Fixed(y, 1) << "\" stroke=\"#dddddd\"/>\n"
            << "<text x=\"" << LEFT - 8 << "\" y=\"" << Fixed(y + 4, 1) << "\" text-anchor=\"end\">"
            << i * 25 << "%</text>\n"
            << "<text x=\"" << LEFT + plotW + 8 << "\" y=\"" << Fixed(y + 4, 1) << "\">"
            << Fixed(SECONDS_PER_LEVEL * i / 4.0, 0) << " s</text>\n";
    }
    // Keeps the labels apart: levels 1 to 720 get 1, 60, 120 and so on, a span of 41 to 200 every
    // tenth, a shorter one each level. The first is labelled in any case.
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
    for (const LevelStats& s : levels) {
        pass += Fixed(px(s.level), 1) + "," + Fixed(py(s.PassRate()), 1) + " ";
        // A level without a win has a median of 0 and so touches the bottom line.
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
        // Levels 1 to 10 give block 0, 11 to 20 block 1. The inner loop takes at least the level
        // that set the block, so count is never 0 below and the outer loop moves on.
        const int block = (levels[i].level - 1) / 10;
        double sum = 0;
        int count = 0, from = levels[i].level, to = from;
        for (; i < levels.size() && (levels[i].level - 1) / 10 == block; ++i, ++count) {
            sum += levels[i].PassRate();
            to = levels[i].level;
        }
        // The mean of the levels' rates, each weighing the same however many plays it had.
        const double y = py(sum / count);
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

} // namespace autoplay
