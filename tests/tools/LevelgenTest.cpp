// Drives the levelgen executable: the committed level files pass its check and are exactly what
// it writes, and each kind of broken file is reported with its name and a reason.

#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test::Quote;
using test::RunResult;

// Runs levelgen with the given argument text; redirect says which stream is captured.
RunResult RunLevelgen(const std::string& arguments, const std::string& redirect = "2>/dev/null") {
    return test::RunCommand(Quote(GF_LEVELGEN_EXE) + " " + arguments + " " + redirect);
}

std::string ReadFile(const fs::path& path) {
    return test::ReadFile(path.string());
}

void WriteFile(const fs::path& path, const std::string& text) {
    test::WriteFile(path.string(), text);
}

std::vector<std::string> FileNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= 720; ++n) {
        names.push_back(std::to_string(n));
    }
    names.emplace_back("classic");
    return names;
}

// Nine rows of seven codes, top row first, written with spaces for readability; the file takes
// tabs between codes and a line feed after each row.
std::string Grid(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        std::istringstream codes(row);
        std::string code;
        bool first = true;
        while (codes >> code) {
            text += (first ? "" : "\t") + code;
            first = false;
        }
        text += '\n';
    }
    return text;
}

class LevelgenTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        directory = fs::temp_directory_path() /
                    ("levelgen_test_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(directory);
    }
    void TearDown() override { fs::remove_all(directory); }

    fs::path directory;
};

const fs::path COMMITTED_MAPS = fs::path(GF_SOURCE_DIR) / "assets" / "Maps";

TEST_F(LevelgenTest, CommittedMapsPassTheCheck) {
    const RunResult result = RunLevelgen("--check " + Quote(COMMITTED_MAPS.string()));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("721 level files"), std::string::npos) << result.output;
}

TEST_F(LevelgenTest, OutputMatchesCommittedMapsByteForByte) {
    // A link standing at a level's name is replaced by the level, never written through.
    const fs::path outside = directory.string() + "-outside";
    WriteFile(outside, "not a level");
    fs::create_directories(directory);
    fs::create_symlink(outside, directory / "7");
    const RunResult result = RunLevelgen("--out " + Quote(directory.string()));
    EXPECT_EQ(ReadFile(outside), "not a level");
    fs::remove(outside);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    for (const std::string& name : FileNames()) {
        ASSERT_TRUE(fs::is_regular_file(directory / name)) << name << " was not written";
        EXPECT_EQ(ReadFile(directory / name), ReadFile(COMMITTED_MAPS / name))
            << name << " differs from the committed file; rerun levelgen --out assets/Maps";
    }
}

TEST_F(LevelgenTest, CheckReportsEachBrokenFileWithItsReason) {
    // The committed maps pass the check (see above); a copy of them is the clean set to break.
    fs::create_directories(directory);
    fs::copy(COMMITTED_MAPS, directory, fs::copy_options::recursive);

    const std::vector<std::string> plain = {"1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                                            "1 1 1 2 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                                            "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1"};
    const auto withRow = [&plain](size_t row, const std::string& codes) {
        std::vector<std::string> rows = plain;
        rows[row] = codes;
        return rows;
    };
    const std::string fullGrid = Grid(plain);

    struct Case {
        std::string file;
        std::string text;
        std::string reasonPart;
    };
    const std::vector<Case> cases = {
        {"4", Grid(withRow(0, "1 1 10 1 1 1 1")), "code 10"},
        // Eight full rows and six codes with nothing after them: 62 tokens.
        {"5", fullGrid.substr(0, fullGrid.size() - 3), "62 tokens"},
        {"6", fullGrid + "20\t270", "three closing integers"},
        {"7", Grid(withRow(4, "0 0 0 0 0 0 0")), "connected"},
        // The lock's only neighbours carry ice, so no clear next to it can break it.
        {"8",
         Grid({"1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 2 1 1 1", "1 1 1 1 1 1 1",
               "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "25 1 1 1 1 1 1", "24 25 1 1 1 1 1"}),
         "lock at (0, 0)"},
        {"10", Grid(withRow(0, "0 0 0 0 0 0 0")), "top row"},
        {"13", Grid(withRow(2, "1 1 15 1 1 1 1")), "plain cell with an obstacle"},
        // Three cells in one row can never be swapped into a line of three.
        {"16",
         Grid({"2 1 1 0 0 0 0", "0 0 0 0 0 0 0", "0 0 0 0 0 0 0", "0 0 0 0 0 0 0", "0 0 0 0 0 0 0",
               "0 0 0 0 0 0 0", "0 0 0 0 0 0 0", "0 0 0 0 0 0 0", "0 0 0 0 0 0 0"}),
         "no move"},
        {"720", "", "missing"},
    };
    for (const Case& broken : cases) {
        if (broken.reasonPart == "missing") {
            fs::remove(directory / broken.file);
        } else {
            WriteFile(directory / broken.file, broken.text);
        }
    }

    const RunResult result = RunLevelgen("--check " + Quote(directory.string()));
    EXPECT_EQ(result.exitCode, 1);
    std::map<std::string, std::vector<std::string>> reasons;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(": ");
        ASSERT_NE(colon, std::string::npos) << "not a \"<file>: <reason>\" line: " << line;
        reasons[line.substr(0, colon)].push_back(line.substr(colon + 2));
    }
    for (const Case& broken : cases) {
        const std::vector<std::string>& found = reasons[broken.file];
        bool named = false;
        for (const std::string& reason : found) {
            named = named || reason.find(broken.reasonPart) != std::string::npos;
        }
        EXPECT_TRUE(named) << broken.file << " should be reported with \"" << broken.reasonPart
                           << "\"; output:\n"
                           << result.output;
    }
    // Only the broken files are reported.
    EXPECT_EQ(reasons.size(), cases.size()) << result.output;
}

TEST_F(LevelgenTest, BadArgumentsPrintUsageOnStderrAndExitTwo) {
    for (const std::string arguments : {"", "--bogus", "--out", "--check", "--out a b", "-h"}) {
        const RunResult result = RunLevelgen(arguments, "2>&1 >/dev/null");
        EXPECT_EQ(result.exitCode, 2) << "arguments: " << arguments;
        EXPECT_NE(result.output.find("usage: levelgen"), std::string::npos)
            << "arguments: " << arguments;
    }
    const RunResult help = RunLevelgen("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--check DIR"), std::string::npos);
}

} // namespace
