/*
 * Searches, round by round, for the knob value at which a separate player program wins a level at
 * its target rate. Run sets up one state per level, then repeats: write the maps whose knobs
 * moved, play the unsettled levels, read the csv report, and let Update move each measured knob.
 * When no level is pending or the rounds are used up, each level returns to its best knobs, and
 * the maps and then the table are written.
 */
#include "LevelTuner.hpp"

#include "LevelDesigner.hpp"
#include "LevelText.hpp"

#include "engine/FileWriter.hpp"
#include "game/board/LevelFile.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace levelgen {

namespace {

// The one value the search moves for a level; the other field stays as it started.
int Knob(int level, const LevelKnobs& k) {
    return CampaignCurve::IsBossLevel(level) ? k.bossPower : k.difficulty;
}

// A value past either end lands on that end, and Update takes an unmoved knob as the sign to stop.
void SetKnob(int level, LevelKnobs& k, int value) {
    if (CampaignCurve::IsBossLevel(level))
        k.bossPower =
            std::clamp(value, CampaignTuning::MIN_BOSS_POWER, CampaignTuning::MAX_BOSS_POWER);
    else
        k.difficulty = std::clamp(value, 0, CampaignCurve::MAX_DIFFICULTY);
}

// A first guess from the target alone, so the first round starts near the curve: harder
// targets need deeper plans and stronger bosses.
LevelKnobs FirstGuess(int level) {
    LevelKnobs k = CampaignTuning::Untuned(level);
    if (level <= 10) return k;
    // A level tuned before starts where it was left, so a second run refines the first.
    const LevelKnobs tuned = CampaignTuning::Knobs(level);
    if (tuned.difficulty != k.difficulty || tuned.bossPower != k.bossPower) return tuned;
    const int target = CampaignCurve::TargetPassRate(level);
    // Both formulas rise as the target falls: a target of 600 gives boss power 1000 + 400 * 3 / 2
    // = 1600, or difficulty 3200 + 300 * 33 / 10 = 4190 before the clamp.
    if (CampaignCurve::IsBossLevel(level))
        k.bossPower = 1000 + (1000 - target) * 3 / 2;
    else
        k.difficulty =
            std::clamp(3200 + (900 - target) * 33 / 10, 0, CampaignCurve::MAX_DIFFICULTY);
    return k;
}

std::string LevelList(const std::vector<int>& levels) {
    std::string text;
    for (const int level : levels)
        text += (text.empty() ? "" : ",") + std::to_string(level);
    return text;
}

} // namespace

std::map<int, LevelTuner::Measured> LevelTuner::ReadPassRates(const std::string& csv) {
    std::map<int, Measured> rates;
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        // level,plays,wins,...
        std::istringstream fields(line);
        std::string level, plays, wins;
        if (!std::getline(fields, level, ',') || !std::getline(fields, plays, ',') ||
            !std::getline(fields, wins, ','))
            continue;
        const std::optional<int> l = game::LevelFile::ParseInt(level);
        const std::optional<int> p = game::LevelFile::ParseInt(plays);
        const std::optional<int> w = game::LevelFile::ParseInt(wins);
        // Requiring plays above 0 also guards the division below, where 13 wins in 40 plays become
        // 325 per mille. A level listed twice keeps its last row.
        if (!l || !p || !w || *p <= 0 || *w < 0 || *w > *p) continue;
        std::string rate, left;
        // The fourth field is read only to reach the fifth; if that is missing, left stays empty
        // and atoi gives 0.
        std::getline(fields, rate, ',');
        std::getline(fields, left, ',');
        rates[*l] = Measured{*w * 1000 / *p, std::atoi(left.c_str())};
    }
    return rates;
}

bool LevelTuner::WriteFiles(const std::vector<int>& levels, std::ostream& log) const {
    const std::filesystem::path maps = options_.workDir / "Maps";
    std::error_code error;
    std::filesystem::create_directories(maps, error);
    auto write = [&](const std::string& name, const std::string& text) {
        std::string why;
        if (engine::FileWriter::WriteWhole((maps / name).string(), text, &why)) return true;
        log << "levelgen: cannot write " << (maps / name).string() << " (" << why << ")\n";
        return false;
    };
    for (const int level : levels) {
        const LevelDesign design = LevelDesigner::Design(level, states_.at(level).knobs);
        if (!write(std::to_string(level), LevelText::Format(design.board, design.boss)))
            return false;
    }
    return write("classic", LevelDesigner::FileText("classic"));
}

bool LevelTuner::Play(const std::vector<int>& levels, int round, std::map<int, Measured>& passRates,
                      std::ostream& log) const {
    const std::filesystem::path out = options_.workDir / ("round-" + std::to_string(round));
    // These strings must outlive the spawn call, since argv holds pointers into them. The seed
    // differs per round: 1, 2, 3 and so on.
    const std::string list = LevelList(levels), plays = std::to_string(options_.plays),
                      jobs = std::to_string(options_.jobs), seed = std::to_string(round + 1),
                      assets = options_.workDir.string(), outText = out.string();
    std::vector<const char*> argv = {options_.autoplay.c_str(),
                                     "--levels",
                                     list.c_str(),
                                     "--plays",
                                     plays.c_str(),
                                     "--jobs",
                                     jobs.c_str(),
                                     "--seed",
                                     seed.c_str(),
                                     "--assets",
                                     assets.c_str(),
                                     "--out",
                                     outText.c_str(),
                                     nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv.data()), environ) !=
        0) {
        log << "levelgen: cannot start " << options_.autoplay << '\n';
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal counts as failure too; WEXITSTATUS has a meaning only after a normal exit.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        log << "levelgen: the autoplayer failed in round " << round << '\n';
        return false;
    }
    std::ifstream csv(out / "levels.csv");
    std::ostringstream text;
    text << csv.rdbuf();
    passRates = ReadPassRates(text.str());
    return true;
}

void LevelTuner::Update(int level, LevelState& s, const Measured& measured) const {
    const int pass = measured.pass;
    const int target = CampaignCurve::TargetPassRate(level);
    const int knob = Knob(level, s.knobs);
    const int miss = std::abs(pass - target);
    // Every level must stay winnable: a measurement under 5 % never counts as the best.
    if (miss < s.bestMiss && pass >= 50) {
        // Recorded before the knobs move below, so best matches the rate just measured. An equal
        // miss keeps the earlier knobs; if nothing qualifies, best stays the starting value from
        // Run.
        s.bestMiss = miss;
        s.best = s.knobs;
    }
    if (miss <= options_.tolerance) {
        s.settled = true;
        return;
    }
    const bool boss = CampaignCurve::IsBossLevel(level);
    // Passing too often makes this knob the easy end, otherwise the hard end, replacing the
    // previous end on that side.
    if (pass > target) {
        s.easyKnob = knob;
        s.easyPass = pass;
    } else {
        s.hardKnob = knob;
        s.hardPass = pass;
    }
    int next = knob;
    if (s.easyKnob >= 0 && s.hardKnob >= 0 && s.hardKnob > s.easyKnob) {
        // Inside the bracket: interpolate, kept off its ends so noise cannot pin it there.
        const double f = double(s.easyPass - target) / std::max(1, s.easyPass - s.hardPass);
        // Ends 3000 at 800 and 4000 at 300 with target 600 give f = 200 / 500 = 0.4 and a next
        // knob of 3400; an f of 0.05 would be raised to 0.2.
        const double g = std::clamp(f, 0.2, 0.8);
        next = s.easyKnob + int(std::lround(g * (s.hardKnob - s.easyKnob)));
        // A narrow bracket ends the search: 20 for difficulty, 2 % of the easy power for a boss,
        // so 32 at 1600. The knob still moves to next, but no further round measures it.
        if (s.hardKnob - s.easyKnob <= (boss ? std::max(2, s.easyKnob / 50) : 20)) s.settled = true;
    } else {
        // Outside: step further each time the same side is missed. Bosses scale, plans add.
        s.step = s.step == 0 ? 1 : s.step * 2;
        const int direction = pass > target ? 1 : -1;
        // A level resumed from the table starts close to its target: smaller steps.
        const double bossStep = s.resumed ? 0.04 : 0.15;
        const int planStep = s.resumed ? 120 : 250;
        if (boss && direction > 0 && !s.resumed) {
            // The boss fell early: scale its health by the time the fight took, and more.
            const int used = std::max(20, 270 - measured.secondsLeft);
            // A win with 170 seconds left used 100, so the factor is 2.7 and power 1600 becomes
            // 4321. The floor of 20 seconds limits the time-based factor to 13.5.
            const double factor = std::max(1.0 + bossStep * s.step, 270.0 / used);
            next = int(std::lround(knob * factor)) + 1;
        } else if (boss) {
            // A direction of -1 makes this a division: a fresh boss at 1300 on step 2 goes to 1300
            // / 1.3 - 1 = 999. The extra 1 moves the knob even where rounding would not.
            const double factor = std::pow(1.0 + bossStep * s.step, direction);
            next = int(std::lround(knob * factor)) + direction;
        } else {
            next = knob + direction * planStep * s.step;
        }
    }
    SetKnob(level, s.knobs, next);
    if (Knob(level, s.knobs) == knob) s.settled = true; // at the end of the range
}

bool LevelTuner::Run(std::ostream& log) {
    std::vector<int> all;
    for (int level = options_.firstLevel; level <= options_.lastLevel; ++level) {
        all.push_back(level);
        LevelState& s = states_[level];
        s.knobs = FirstGuess(level);
        s.resumed = s.knobs.difficulty != CampaignTuning::Untuned(level).difficulty ||
                    s.knobs.bossPower != CampaignTuning::Untuned(level).bossPower;
        s.best = s.knobs;
    }
    // The first round writes all maps; later rounds rewrite only those whose knobs moved, as the
    // others are still on disk.
    std::vector<int> pending = all, changed = all;
    for (int round = 0; round < options_.rounds && !pending.empty(); ++round) {
        if (!WriteFiles(changed, log)) return false;
        std::map<int, Measured> rates;
        if (!Play(pending, round, rates, log)) return false;
        int settled = 0;
        changed.clear();
        for (const int level : pending) {
            LevelState& s = states_[level];
            const auto it = rates.find(level);
            // A level with no usable row stays pending with its knobs unchanged and is played
            // again next round under another seed.
            if (it == rates.end()) continue;
            const LevelKnobs before = s.knobs;
            Update(level, s, it->second);
            if (s.knobs.difficulty != before.difficulty || s.knobs.bossPower != before.bossPower)
                changed.push_back(level);
        }
        std::vector<int> next;
        for (const int level : pending)
            if (!states_[level].settled) next.push_back(level);
        settled = int(all.size() - next.size());
        log << "levelgen: round " << round + 1 << ": " << pending.size() << " levels played, "
            << settled << " of " << all.size() << " on the curve\n";
        pending = next;
    }
    // Every level keeps the knobs of its closest measurement.
    std::vector<LevelKnobs> table(CampaignCurve::LEVEL_COUNT);
    // Starting from the current table keeps the entries of levels outside the tuned range. Entries
    // sit at level - 1, so that range must lie within 1..LEVEL_COUNT.
    for (int level = 1; level <= CampaignCurve::LEVEL_COUNT; ++level)
        table[size_t(level - 1)] = CampaignTuning::Knobs(level);
    for (auto& [level, s] : states_) {
        s.knobs = s.best;
        table[size_t(level - 1)] = s.best;
    }
    // The maps on disk hold the last knobs tried, not necessarily the best, so all are drawn
    // again. WriteFiles reads knobs, hence the copy from best above.
    if (!WriteFiles(all, log)) return false;
    std::ostringstream out;
    CampaignTuning::WriteTable(table.data(), out);
    std::string why;
    // Coming last, this leaves the table file untouched when an earlier step fails.
    if (!engine::FileWriter::WriteWhole(options_.table.string(), out.str(), &why)) {
        log << "levelgen: cannot write " << options_.table.string() << " (" << why << ")\n";
        return false;
    }
    return true;
}

} // namespace levelgen
