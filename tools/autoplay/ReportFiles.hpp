#pragma once
// Where a run's report goes: levels.csv row by row as the levels finish, to standard output or
// into a folder beside difficulty.svg. Each file in the folder is written whole or not at all,
// and a symbolic link standing at its name is replaced, never written through.

#include "Report.hpp"
#include "engine/FileWriter.hpp"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace autoplay {

class ReportFiles {
public:
    // dir "": the CSV goes to `out` and no plot is drawn. Writes the CSV's header. False, with
    // one line on log, when the folder or the CSV cannot be made.
    bool Open(const std::string& dir, std::ostream& out, std::ostream& log);
    void Row(const LevelStats& level);
    // Puts levels.csv in place and writes difficulty.svg; false with one line on log.
    bool Close(const std::vector<LevelStats>& levels, std::ostream& log);
    // The CSV's name while it is being written ("" when none is): a run interrupted removes it.
    std::string Unfinished() const;

private:
    void Put(const std::string& text);

    std::string dir_;
    std::ostream* out_ = nullptr;
    std::unique_ptr<engine::FileWriter> csv_;
};

} // namespace autoplay
