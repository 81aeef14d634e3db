// Writing a file whole or not at all: a link at the target is replaced, never written through,
// and a write that fails leaves the old file as it was and nothing beside it.

#include "engine/FileWriter.hpp"
#include "support/FileSizeLimit.hpp"
#include "support/Harness.hpp"
#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

using engine::FileWriter;

namespace {

namespace fs = std::filesystem;

// Looks one level deep, so a file left inside a subfolder does not show up here. The set makes
// comparisons independent of the order in which the directory is listed.
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace

TEST(FileWriter, ALinkAtTheTargetIsReplacedNeverWrittenThrough) {
    test::TempDir dir, outside;
    test::WriteFile(outside.File("victim"), "keep me");
    // One link leads to an existing file, the other to a name that does not exist yet. Writing
    // through the first would change "victim"; through the second it would create "created".
    fs::create_symlink(outside.File("victim"), dir.File("linked"));
    fs::create_symlink(outside.File("created"), dir.File("dangling"));
    for (const char* name : {"linked", "dangling"}) {
        std::string error;
        ASSERT_TRUE(FileWriter::WriteWhole(dir.File(name), "new text", &error)) << name << error;
        // Reading the text back would follow a link and pass either way, so the link itself has to
        // be checked.
        EXPECT_FALSE(fs::is_symlink(dir.File(name))) << name;
        EXPECT_EQ(test::ReadFile(dir.File(name)), "new text") << name;
    }
    EXPECT_EQ(test::ReadFile(outside.File("victim")), "keep me");
    EXPECT_FALSE(fs::exists(outside.File("created")));
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"dangling", "linked"}));
}

TEST(FileWriter, WritesInManyPiecesComeOutWholeAndInOrder) {
    test::TempDir dir;
    std::string expected;
    FileWriter file(dir.File("report"));
    // Four of the pieces are large, at i = 7, 5007, 10007 and 15007; they carry no comma.
    for (int i = 0; i < 20000; ++i) {
        // Small pieces gather; the odd large one goes past the gathering.
        const std::string piece =
            std::to_string(i) + (i % 5000 == 7 ? std::string(70000, 'x') : ",");
        ASSERT_TRUE(file.Write(piece));
        expected += piece;
    }
    EXPECT_FALSE(fs::exists(dir.File("report"))) << "nothing is in place before the commit";
    ASSERT_TRUE(file.Commit()) << file.Error();
    // The writer is still alive here, so Commit alone must have put out everything gathered.
    EXPECT_EQ(test::ReadFile(dir.File("report")), expected);
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"report"}));
}

TEST(FileWriter, AFailureLeavesTheOldFileAsItWasAndNothingBeside) {
    struct Case {
        const char* what;
        const char* target; // in the test's folder
        bool commit;        // false: the writer is dropped half way, as by an early return
        const char* error;
    };
    // Errors are compared whole, so the system's own wording must match exactly.
    const Case cases[] = {
        {"a full disk", "old", true, "File too large"},
        {"a folder in the way", "folder", true, "Is a directory"},
        {"a folder that does not exist", "missing/file", true, "No such file or directory"},
        {"not committed", "old", false, ""},
        {"no file name", "folder/", true, "not a file name"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        test::WriteFile(dir.File("old"), "the old text");
        fs::create_directory(dir.File("folder"));
        const std::set<std::string> before = Names(dir.path());
        {
            // A limit of 1000 bytes against 5000 written plays the full disk. It is declared
            // before the writer, so it outlives it.
            test::FileSizeLimit limit(std::string(c.what) == "a full disk" ? 1000 : RLIM_INFINITY);
            FileWriter file(dir.File(c.target));
            const bool written = file.Write(std::string(5000, 'n'));
            if (c.commit) {
                // The failure may surface in Write or only in Commit, and Commit is not called
                // after a failed Write.
                EXPECT_FALSE(written && file.Commit()) << c.what;
            }
            EXPECT_EQ(file.Error(), c.error) << c.what;
        }
        // Checked after the block, once the writer's destructor has run.
        EXPECT_EQ(test::ReadFile(dir.File("old")), "the old text") << c.what;
        EXPECT_TRUE(fs::is_empty(dir.File("folder"))) << c.what;
        // Also catches a "missing" folder made on the way.
        EXPECT_EQ(Names(dir.path()), before) << c.what;
    }
}
