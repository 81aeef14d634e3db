// Pictures kept between runs: a kept picture comes back as drawn, a damaged or foreign file is
// drawn again (one log line), and another build's pictures go.

#include "engine/PictureCache.hpp"
#include "engine/Log.hpp"
#include "engine/MainThread.hpp"
#include "support/Harness.hpp"
#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using engine::PictureCache;

namespace {

namespace fs = std::filesystem;

// Element i holds seed + 7i cut to eight bits, so Pattern(5, 3, 11) begins 11, 18, 25. The same
// arguments give the same pixels, which lets a test compare a picture read back with one drawn
// afresh.
engine::Bitmap Pattern(int w, int h, uint8_t seed) {
    engine::Bitmap b(w, h);
    for (size_t i = 0; i < b.pixels.size(); ++i)
        b.pixels[i] = uint8_t(seed + i * 7);
    return b;
}

// Opens the cache in a folder of its own and closes it again.
struct OpenCache {
    // The destructor's body runs before dir is destroyed, so the cache is closed while its
    // folder's owner is still alive.
    test::TempDir dir;
    // The cache is static state, not an object, so one OpenCache at a time should be alive; a
    // second would reopen the cache that the first one closes.
    explicit OpenCache(const std::string& build = "build-1") {
        PictureCache::Open(dir.path().string(), build);
    }
    ~OpenCache() { PictureCache::Close(); }
    // A picture lies at root/build/key, with the key as its file name unchanged. This only builds
    // the path; the file need not exist.
    fs::path File(const std::string& key, const std::string& build = "build-1") const {
        return dir.path() / build / key;
    }
};

} // namespace

// The draw callback counts its calls, so a picture that came from the file shows as a count that
// stays put.
TEST(PictureCache, AKeptPictureComesBackAsDrawnWithoutDrawingIt) {
    OpenCache cache;
    int drawn = 0;
    auto draw = [&] {
        ++drawn;
        return Pattern(5, 3, 11);
    };
    const engine::Bitmap first = PictureCache::Get("jewel.u8", draw);
    // Taken after the first Get, so the check below measures the second Get alone, whatever the
    // counter held before.
    const int reads = PictureCache::Reads();
    const engine::Bitmap second = PictureCache::Get("jewel.u8", draw);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(PictureCache::Reads(), reads + 1);
    EXPECT_EQ(second.width, 5);
    EXPECT_EQ(second.height, 3);
    EXPECT_EQ(second.pixels, first.pixels);
    // The whole key names the picture, suffix included: "jewel.u16" finds nothing under "jewel.u8"
    // and is drawn, which brings the count to 2.
    EXPECT_EQ(PictureCache::Get("jewel.u16", draw).width, 5) << "another key is drawn";
    EXPECT_EQ(drawn, 2);
}

// In each case a picture is drawn and kept, its file is spoiled on disk, and two more Gets follow.
// The first must notice the damage and draw; the second must find a good file again.
TEST(PictureCache, ADamagedFileIsDrawnAgainKeptAnewAndLoggedOnce) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the spoilers capture nothing; they work on
        // the path they are handed.
        void (*spoil)(const fs::path&);
    };
    const Case cases[] = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 5); }},
        {"one pixel changed",
         [](const fs::path& f) {
             // Opening for both in and out keeps the file's content; out alone would cut it to
             // nothing and test the empty case instead.
             std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
             // Two bytes back from the end is the last byte but one, so the file keeps its length
             // and only its content is wrong.
             s.seekp(-2, std::ios::end);
             s.put('\x7f');
         }},
        {"longer than its picture",
         [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "xx"; }},
        {"another format",
         [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << "GIF89a"; }},
        {"a header asking for a huge picture",
         [](const fs::path& f) {
             std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
             // The width starts at byte 8, lowest byte first, so ff ff ff 7f reads as 2147483647,
             // the largest signed 32-bit value. A reader that sized its buffer from the header
             // before checking it would ask for a vast amount of memory.
             s.seekp(8);
             const char huge[4] = {'\xff', '\xff', '\xff', '\x7f'};
             s.write(huge, 4);
         }},
        {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }},
    };
    for (const Case& c : cases) {
        // Both are made anew in each round, so a case sees neither the lines nor the files of the
        // one before. The log is declared first and so outlives the cache, catching lines logged
        // while it closes.
        engine::LogCapture log;
        OpenCache cache;
        int drawn = 0;
        auto draw = [&] {
            ++drawn;
            return Pattern(40, 30, 3);
        };
        const engine::Bitmap original = PictureCache::Get("panel.u8", draw);
        c.spoil(cache.File("panel.u8"));
        // Drawn count goes from 1 to 2 here: the spoiled file is refused, and the caller still
        // gets the right pixels.
        const engine::Bitmap again = PictureCache::Get("panel.u8", draw);
        EXPECT_EQ(drawn, 2) << c.what;
        EXPECT_EQ(again.pixels, original.pixels) << c.what;
        // The count staying at 2 shows that the redraw also replaced the file on disk.
        const engine::Bitmap kept = PictureCache::Get("panel.u8", draw);
        EXPECT_EQ(drawn, 2) << c.what << ": kept anew";
        EXPECT_EQ(kept.pixels, original.pixels) << c.what;
        // Work queued for the main thread is run before the lines are counted, so a line still
        // waiting there cannot be missed.
        engine::MainThread::Drain(0);
        // One line for three Gets: neither the first drawing nor the read of the replaced file may
        // log.
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_TRUE(log.ContainsSubstring("Pictures: the kept picture \"panel.u8\"")) << c.what;
    }
}

// Decode works on bytes in memory, with no file or open cache needed for the call, so damage can
// be tried on copies of one good file.
TEST(PictureCache, AFilesBytesDecodeAsGetReadsThem) {
    OpenCache cache;
    const engine::Bitmap drawn = PictureCache::Get("card.u8", [] { return Pattern(6, 4, 9); });
    std::ifstream in(cache.File("card.u8"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const engine::Bitmap decoded = PictureCache::Decode(bytes);
    EXPECT_EQ(decoded.width, 6);
    EXPECT_EQ(decoded.height, 4);
    EXPECT_EQ(decoded.pixels, drawn.pixels);

    std::string flipped = bytes;
    // Flipping the lowest bit always changes the byte, whatever the picture holds, while the
    // length and header stay right. Only a check on the content can notice it.
    flipped.back() = char(flipped.back() ^ 1);
    std::string huge = bytes;
    // The four bytes contain no zero, so the C string is taken whole and the replacement keeps the
    // length.
    huge.replace(8, 4, "\xff\xff\xff\x7f");
    std::string wider = bytes;
    wider[8] = 7; // the same bytes would be short of a 7-pixel-wide picture
    // The cuts fall at different places: 12 bytes end just after the width, while size - 1 leaves
    // a whole header and lacks one byte. The GIF case swaps the first six bytes for six others, so
    // only the start is wrong and the length still fits.
    const struct {
        const char* what;
        std::string bytes;
    } spoiled[] = {{"empty", ""},
                   {"half a header", bytes.substr(0, 12)},
                   {"cut short", bytes.substr(0, bytes.size() - 1)},
                   {"longer than its picture", bytes + "x"},
                   {"one bit changed", flipped},
                   {"a header asking for a huge picture", huge},
                   {"a header that does not match its pixels", wider},
                   {"another format", "GIF89a" + bytes.substr(6)}};
    // Refusal is an empty bitmap, not an exception, so a caller has to test Empty() before using
    // the result.
    for (const auto& c : spoiled)
        EXPECT_TRUE(PictureCache::Decode(c.bytes).Empty()) << c.what;
}

TEST(PictureCache, ABuildKeepsOnlyItsOwnPicturesAndClosedKeepsNone) {
    test::TempDir dir;
    const std::string old = "0.1.0-100-200";
    PictureCache::Open(dir.path().string(), old);
    PictureCache::Get("a", [] { return Pattern(2, 2, 1); });
    // NoteHeld records a name without a picture being drawn or read, and Holds answers from such
    // notes.
    PictureCache::NoteHeld("bake-3.u8");
    EXPECT_TRUE(PictureCache::Holds("bake-3.u8"));
    EXPECT_TRUE(fs::exists(dir.path() / old / "a"));

    // Opened without a Close first: changing builds must drop what was known of the old one, the
    // held notes included.
    PictureCache::Open(dir.path().string(), "new");
    EXPECT_FALSE(PictureCache::Holds("bake-3.u8")) << "another build's bake";
    int drawn = 0;
    // The same key under another build is a miss, so a picture drawn by older code is not shown by
    // newer code.
    PictureCache::Get("a", [&] {
        ++drawn;
        return Pattern(2, 2, 1);
    });
    EXPECT_EQ(drawn, 1);
    EXPECT_FALSE(fs::exists(dir.path() / old)) << "the old build's pictures went";
    EXPECT_TRUE(fs::exists(dir.path() / "new" / "a"));

    PictureCache::Close();
    EXPECT_FALSE(PictureCache::IsOpen());
    // With the cache closed, Get still returns a picture but draws it on both calls, taking the
    // count from 1 to 3.
    PictureCache::Get("b", [&] {
        ++drawn;
        return Pattern(2, 2, 1);
    });
    PictureCache::Get("b", [&] {
        ++drawn;
        return Pattern(2, 2, 1);
    });
    EXPECT_EQ(drawn, 3);
    EXPECT_FALSE(fs::exists(dir.path() / "new" / "b"));

    // Names that could leave the folder are drawn and never written.
    PictureCache::Open(dir.path().string(), "new");
    // The first two hold a separator, the third is empty and the last starts with a dot. Four
    // draws take the count from 3 to 7.
    for (const char* key : {"../escape", "a/b", "", ".hidden"})
        PictureCache::Get(key, [&] {
            ++drawn;
            return Pattern(2, 2, 1);
        });
    EXPECT_EQ(drawn, 7);
    // Joined to the build's folder "new", "../escape" would land here, one level up in the root.
    EXPECT_FALSE(fs::exists(dir.path() / "escape"));
    PictureCache::Close();
}

// Only what this cache plainly made goes: a folder named as builds are, holding pictures and
// nothing else. A player's folder in the root, or a build's folder with anything else in it,
// is not ours to remove.
TEST(PictureCache, OnlyOtherBuildsFoldersHoldingOnlyPicturesAreRemoved) {
    // outside stands for a place beyond the cache's root, reached only through a link laid below.
    test::TempDir dir, outside;
    const fs::path root = dir.path();
    // A picture and a note as this cache writes them, to lay out the folders of other builds.
    std::string picture;
    {
        // Real bytes come from a scratch cache, closed at the end of this block before the cache
        // under test is opened on root.
        OpenCache scratch;
        PictureCache::Get("panel.u8", [] { return Pattern(3, 2, 5); });
        picture = test::ReadFile(scratch.File("panel.u8").string());
    }
    // Lays out a folder as the cache would leave it: one valid picture and one empty note, whose
    // name is the key plus ".held".
    auto keepPicture = [&](const std::string& build) {
        fs::create_directories(root / build);
        test::WriteFile((root / build / "panel.u8").string(), picture);
        test::WriteFile((root / build / "bake-1.u8.held").string(), "");
    };
    keepPicture("0.1.0-100-200");
    // The double dash is the separator followed by a negative number, which is still a build's
    // name, so this folder must go like the first.
    keepPicture("0.1.0-100--300");
    keepPicture("0.1.0-100-400");
    test::WriteFile((root / "0.1.0-100-400" / "notes.txt").string(), "the player's notes");
    keepPicture("0.1.0-100-500");
    // A subfolder, even an empty one, is something the cache does not make, so it protects the
    // folder around it.
    fs::create_directory(root / "0.1.0-100-500" / "inner");
    fs::create_directories(root / "docs");
    test::WriteFile((root / "docs" / "letter").string(), "dear");
    fs::create_directories(outside.path() / "pictures");
    test::WriteFile((outside.path() / "pictures" / "panel.u8").string(), picture);
    // A link named as a build, leading to a folder that holds only a picture. Judged by its target
    // it would qualify for removal, and the picture outside would be lost.
    fs::create_directory_symlink(outside.path() / "pictures", root / "0.1.0-100-600");
    // A build's name on a plain file: the name alone must not be enough.
    test::WriteFile((root / "0.1.0-100-700").string(), "");

    PictureCache::Open(root.string(), "0.1.0-100-999");
    // The folders are examined only after an open, a Get and a Close, so the test does not fix at
    // which of these steps the cleaning happens.
    PictureCache::Get("a", [] { return Pattern(2, 2, 1); });
    PictureCache::Close();

    EXPECT_FALSE(fs::exists(root / "0.1.0-100-200"));
    EXPECT_FALSE(fs::exists(root / "0.1.0-100--300"));
    EXPECT_EQ(test::ReadFile((root / "0.1.0-100-400" / "notes.txt").string()),
              "the player's notes");
    // The picture beside the notes stays too: a folder is removed whole or left whole.
    EXPECT_TRUE(fs::exists(root / "0.1.0-100-400" / "panel.u8"));
    EXPECT_TRUE(fs::exists(root / "0.1.0-100-500" / "inner"));
    EXPECT_EQ(test::ReadFile((root / "docs" / "letter").string()), "dear");
    EXPECT_TRUE(fs::is_symlink(root / "0.1.0-100-600"));
    EXPECT_TRUE(fs::exists(outside.path() / "pictures" / "panel.u8"));
    EXPECT_TRUE(fs::is_regular_file(root / "0.1.0-100-700"));
    EXPECT_TRUE(fs::exists(root / "0.1.0-100-999" / "a"));
}

// A name is version, number, number, joined by dashes. The last number may be negative, which
// gives the two dashes in a row.
TEST(PictureCache, BuildNamesHaveOneForm) {
    EXPECT_EQ(PictureCache::BuildName("0.1.0", 45370296, -4638709505555855079LL),
              "0.1.0-45370296--4638709505555855079");
    for (const char* name : {"0.1.0-45370296--4638709505555855079", "0.1.0-1-2", "10-0-0"})
        EXPECT_TRUE(PictureCache::IsBuildName(name)) << name;
    // Near misses: a missing or empty part, letters after a number or in the version, a negative
    // middle number, three dashes, and a path after a valid name. Accepting one would expose a
    // folder of that name to the cleaning.
    for (const char* name : {"", "docs", "build-1", "0.1.0-12", "0.1.0-12-", "0.1.0-12-3x", "-12-3",
                             "0.1.0-12---3", "0.1.0--12-3", "a.b-1-2", "0.1.0-1-2/x"})
        EXPECT_FALSE(PictureCache::IsBuildName(name)) << name;
}

// The cache's folders are the game's own: one that is a link (to the player's documents, say)
// is never written into or cleaned, and the game runs without kept pictures.
TEST(PictureCache, AGameFolderThatIsALinkKeepsTheCacheClosed) {
    // The link is tried at each depth below the home folder: the game's folder, the pictures
    // folder and the build's own folder.
    for (const char* linked :
         {"glimmerfizz", "glimmerfizz/pictures", "glimmerfizz/pictures/0.1.0-1-2"}) {
        engine::LogCapture log;
        test::TempDir home, target;
        fs::create_directories(target.path() / "docs");
        test::WriteFile((target.path() / "docs" / "letter").string(), "dear");
        const fs::path link = home.path() / linked;
        // The parents are made as real folders, so the last part of the path is the only link in
        // it.
        fs::create_directories(link.parent_path());
        fs::create_directory_symlink(target.path(), link);

        // This form takes the home folder and the game's path below it separately, so a link in
        // that lower part can be told from one above it.
        PictureCache::Open(home.path().string(), "glimmerfizz/pictures", "0.1.0-1-2");
        EXPECT_FALSE(PictureCache::IsOpen()) << linked;
        int drawn = 0;
        for (int i = 0; i < 2; ++i)
            PictureCache::Get("a", [&] {
                ++drawn;
                return Pattern(2, 2, 1);
            });
        // Writing a note must be held back as well as writing a picture; the listing below would
        // show either.
        PictureCache::NoteHeld("bake-1.u8");
        EXPECT_EQ(drawn, 2) << linked;
        EXPECT_EQ(test::ReadFile((target.path() / "docs" / "letter").string()), "dear") << linked;
        std::vector<std::string> inTarget;
        for (const auto& entry : fs::recursive_directory_iterator(target.path()))
            inTarget.push_back(entry.path().lexically_relative(target.path()).string());
        // The order is certain although directory order is not: docs has no siblings, and a folder
        // is listed before its content.
        EXPECT_EQ(inTarget, (std::vector<std::string>{"docs", "docs/letter"})) << linked;
        EXPECT_EQ(log.Lines().size(), 1u) << linked;
        EXPECT_TRUE(log.ContainsSubstring("is a symbolic link; pictures are drawn and not kept"))
            << linked;
        PictureCache::Close();
    }
}

// What stands in place of a picture is read only when it is a regular file: a FIFO is never
// waited on (the start would hang for ever), a link is never followed, and both are drawn over.
TEST(PictureCache, AFifoOrALinkInPlaceOfAPictureIsDrawnOverNeverFollowed) {
    for (const char* kind : {"fifo", "link"}) {
        OpenCache cache;
        test::TempDir outside;
        PictureCache::Get("panel.u8", [] { return Pattern(4, 4, 9); });
        const fs::path file = cache.File("panel.u8");
        // The copy is a valid picture with the same pixels. If the link were followed the read
        // would succeed, and only the draw count would betray it.
        fs::copy_file(file, outside.path() / "panel.u8");
        test::WriteFile(outside.File("held"), "the player's");
        fs::remove(file);
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        } else {
            fs::create_symlink(outside.path() / "panel.u8", file);
            // The note's place gets a link too, so that writing the note through it would
            // overwrite the text outside.
            fs::create_symlink(outside.path() / "held", cache.File("bake-1.u8.held"));
        }
        int drawn = 0;
        // The Get runs on its own thread so that a blocked read can be timed out here. drawn is
        // read only after read.get(), which orders it after the thread's writes.
        auto read = std::async(std::launch::async, [&] {
            return PictureCache::Get("panel.u8", [&] {
                ++drawn;
                return Pattern(4, 4, 9);
            });
        });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Free the reader stuck in open() so the test can end.
            const int writer = open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) close(writer);
            ADD_FAILURE() << kind << ": the picture's read waited on the file";
        }
        EXPECT_EQ(read.get().pixels, Pattern(4, 4, 9).pixels) << kind;
        EXPECT_EQ(drawn, 1) << kind;
        // symlink_status looks at the entry itself; plain status would follow a link and report
        // the regular file behind it.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << kind << ": drawn over";
        PictureCache::NoteHeld("bake-1.u8");
        EXPECT_EQ(test::ReadFile(outside.File("held")), "the player's") << kind;
        engine::MainThread::Drain(0);
    }
}
