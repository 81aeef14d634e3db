/*
 * Sends the report's rows either to levels.csv in a folder or, when no folder is given, to a
 * stream. Open settles which by creating csv_ or leaving it null, and the other methods go by that
 * pointer. Call Open first, then Row per level, then Close, which commits the CSV and writes the
 * plot.
 */
#include "ReportFiles.hpp"

#include "engine/Log.hpp"

#include <filesystem>
#include <sstream>
#include <system_error>

namespace autoplay {

namespace {

// Returns false so that a caller can log and fail in one statement.
bool CannotWrite(const std::string& file, const std::string& why, std::ostream& log) {
    log << "autoplay: cannot write " << engine::Echo(file, engine::PATH_ECHO_LIMIT) << " (" << why
        << ")\n";
    return false;
}

} // namespace

bool ReportFiles::Open(const std::string& dir, std::ostream& out, std::ostream& log) {
    dir_ = dir;
    // Kept as a pointer, so the stream must outlive the rows.
    out_ = &out;
    if (!dir_.empty()) {
        std::error_code error;
        // A folder that already exists is not an error.
        std::filesystem::create_directories(dir_, error);
        if (error) {
            log << "autoplay: cannot create " << engine::Echo(dir_, engine::PATH_ECHO_LIMIT) << ": "
                << error.message() << '\n';
            return false;
        }
        csv_ = std::make_unique<engine::FileWriter>(dir_ + "/levels.csv");
        if (!csv_->Error().empty()) return CannotWrite(dir_ + "/levels.csv", csv_->Error(), log);
    }
    Put(std::string(Report::CSV_HEADER) + "\n");
    return true;
}

void ReportFiles::Row(const LevelStats& level) {
    Put(Report::CsvRow(level));
}

void ReportFiles::Put(const std::string& text) {
    if (csv_)
        csv_->Write(text);
    else
        *out_ << text;
}

bool ReportFiles::Close(const std::vector<LevelStats>& levels, std::ostream& log) {
    // Rows sent to the stream need no commit, and no plot is drawn for them.
    if (!csv_) return true;
    if (!csv_->Commit()) return CannotWrite(dir_ + "/levels.csv", csv_->Error(), log);
    std::ostringstream svg;
    Report::WriteSvg(levels, svg);
    std::string why;
    if (!engine::FileWriter::WriteWhole(dir_ + "/difficulty.svg", svg.str(), &why))
        return CannotWrite(dir_ + "/difficulty.svg", why, log);
    return true;
}

// Empty when the rows go to the stream.
std::string ReportFiles::Unfinished() const {
    return csv_ ? csv_->TemporaryPath() : std::string();
}

} // namespace autoplay
