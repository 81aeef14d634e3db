/*
 * Lays out files, a pipe and a link in a temporary directory and reads them back through TextFile,
 * checking the status, the text and the wording of each failure.
 */
#include "engine/TextFile.hpp"

#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using engine::TextFile;

TEST(TextFile, ReadsOnlyRegularFilesUpToTheirLimit) {
    test::TempDir dir;
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(dir.File("ten")) << "0123456789";
    std::ofstream(dir.File("empty")) << "";
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        size_t limit;
        TextFile::Status status;
        const char* text;
        const char* why;
    } cases[] = {
        {dir.File("ten"), 10, TextFile::Status::OK, "0123456789", ""},
        {dir.File("empty"), 10, TextFile::Status::OK, "", ""},
        {dir.File("ten"), 9, TextFile::Status::TOO_LARGE, "", "is larger than 9 bytes"},
        {dir.File("missing"), 10, TextFile::Status::NOT_FOUND, "", "not found"},
        {dir.File("ten/below"), 10, TextFile::Status::NOT_FOUND, "", "not found"},
        {dir.path().string(), 10, TextFile::Status::NOT_REGULAR, "", "is not a regular file"},
        {dir.File("fifo"), 10, TextFile::Status::NOT_REGULAR, "", "is not a regular file"},
        {"/dev/zero", 10, TextFile::Status::NOT_REGULAR, "", "is not a regular file"},
    };
    // The limit is inclusive: ten bytes pass at 10, while at 9 the result is TOO_LARGE with empty
    // text, not the first nine bytes.
    for (const auto& c : cases) {
        TextFile::Result r = TextFile::Read(c.path, c.limit);
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.text, c.text) << c.path;
        EXPECT_EQ(TextFile::Why(r, c.limit), c.why) << c.path;
    }
}

// Files the game wrote itself are read without following a link someone put in their place.
TEST(TextFile, ALinkIsFollowedOnlyWhenAllowed) {
    test::TempDir dir;
    std::ofstream(dir.File("ten")) << "0123456789";
    ASSERT_EQ(symlink(dir.File("ten").c_str(), dir.File("link").c_str()), 0);
    EXPECT_EQ(TextFile::Read(dir.File("link"), 10).text, "0123456789");
    // The link's target was just read successfully, so only the link itself can cause this
    // refusal.
    const TextFile::Result refused = TextFile::Read(dir.File("link"), 10, TextFile::Links::REFUSED);
    EXPECT_EQ(refused.status, TextFile::Status::NOT_REGULAR);
    EXPECT_EQ(refused.text, "");
    EXPECT_EQ(TextFile::Read(dir.File("ten"), 10, TextFile::Links::REFUSED).text, "0123456789");
}
