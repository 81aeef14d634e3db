// Pictures kept between runs: a kept picture comes back as drawn, a damaged or foreign file is
// drawn again (one log line), and another build's pictures go.

#include "engine/PictureCache.hpp"
#include "engine/Log.hpp"
#include "engine/MainThread.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::PictureCache;

namespace {

namespace fs = std::filesystem;

// Each byte comes from the seed and its index, wrapping at 256, so equal arguments give equal
// pictures and neighbouring bytes differ. A shifted or altered byte shows up in a comparison.
engine::Bitmap Pattern(int w, int h, uint8_t seed) {
    engine::Bitmap b(w, h);
    for (size_t i = 0; i < b.pixels.size(); ++i)
        b.pixels[i] = uint8_t(seed + i * 7);
    return b;
}

// Opens the cache in a folder of its own and closes it again.
struct OpenCache {
    test::TempDir dir;
    explicit OpenCache(const std::string& build = "build-1") {
        PictureCache::Open(dir.path().string(), build);
    }
    // Runs before the member dir is destroyed, so the cache is closed while its folder still
    // exists.
    ~OpenCache() { PictureCache::Close(); }
    // A kept picture lies at folder/build/key, which is how the tests reach a file to damage it or
    // look for it.
    fs::path File(const std::string& key, const std::string& build = "build-1") const {
        return dir.path() / build / key;
    }
};

} // namespace

TEST(PictureCache, AKeptPictureComesBackAsDrawnWithoutDrawingIt) {
    OpenCache cache;
    int drawn = 0;
    auto draw = [&] {
        ++drawn;
        return Pattern(5, 3, 11);
    };
    const engine::Bitmap first = PictureCache::Get("jewel.u8", draw);
    // The count belongs to the cache as a whole, so the test compares with a reading taken just
    // before.
    const int reads = PictureCache::Reads();
    const engine::Bitmap second = PictureCache::Get("jewel.u8", draw);
    EXPECT_EQ(drawn, 1);
    // One more read and no more drawing shows that the second picture came from its file.
    EXPECT_EQ(PictureCache::Reads(), reads + 1);
    EXPECT_EQ(second.width, 5);
    EXPECT_EQ(second.height, 3);
    EXPECT_EQ(second.pixels, first.pixels);
    EXPECT_EQ(PictureCache::Get("jewel.u16", draw).width, 5) << "another key is drawn";
    EXPECT_EQ(drawn, 2);
}

TEST(PictureCache, ADamagedFileIsDrawnAgainKeptAnewAndLoggedOnce) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*spoil)(const fs::path&);
    };
    const Case cases[] = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 5); }},
        {"one pixel changed",
         [](const fs::path& f) {
             std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
             // Overwrites one byte near the end. The file keeps its length, so the damage can be
             // noticed only from the contents.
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
             s.seekp(8);
             // Read as a little-endian integer this is 2147483647, far more than the file could
             // hold.
             const char huge[4] = {'\xff', '\xff', '\xff', '\x7f'};
             s.write(huge, 4);
         }},
        {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }},
    };
    for (const Case& c : cases) {
        // Declared before the cache, so it outlives it and also takes lines logged while the cache
        // closes.
        engine::LogCapture log;
        OpenCache cache;
        int drawn = 0;
        auto draw = [&] {
            ++drawn;
            return Pattern(40, 30, 3);
        };
        const engine::Bitmap original = PictureCache::Get("panel.u8", draw);
        // The cache stays open while the file is spoiled, so the next Get has to look at the file
        // again and not trust what it wrote.
        c.spoil(cache.File("panel.u8"));
        const engine::Bitmap again = PictureCache::Get("panel.u8", draw);
        EXPECT_EQ(drawn, 2) << c.what;
        EXPECT_EQ(again.pixels, original.pixels) << c.what;
        // The redrawn picture replaced the damaged file, so this Get is served without a third
        // draw.
        const engine::Bitmap kept = PictureCache::Get("panel.u8", draw);
        EXPECT_EQ(drawn, 2) << c.what << ": kept anew";
        EXPECT_EQ(kept.pixels, original.pixels) << c.what;
        // Runs work posted to the main thread first, so a line that arrives that way is counted as
        // well.
        engine::MainThread::Drain(0);
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_TRUE(log.ContainsSubstring("Pictures: the kept picture \"panel.u8\"")) << c.what;
    }
}

TEST(PictureCache, ABuildKeepsOnlyItsOwnPicturesAndClosedKeepsNone) {
    test::TempDir dir;
    PictureCache::Open(dir.path().string(), "old");
    PictureCache::Get("a", [] { return Pattern(2, 2, 1); });
    // Marks a key as held without handing over a picture; the mark belongs to the build that is
    // open.
    PictureCache::NoteHeld("bake-3.u8");
    EXPECT_TRUE(PictureCache::Holds("bake-3.u8"));
    EXPECT_TRUE(fs::exists(dir.path() / "old" / "a"));

    // Opening under another build name needs no Close in between. It forgets the old build's marks
    // and removes its folder.
    PictureCache::Open(dir.path().string(), "new");
    EXPECT_FALSE(PictureCache::Holds("bake-3.u8")) << "another build's bake";
    int drawn = 0;
    PictureCache::Get("a", [&] {
        ++drawn;
        return Pattern(2, 2, 1);
    });
    EXPECT_EQ(drawn, 1);
    EXPECT_FALSE(fs::exists(dir.path() / "old")) << "the old build's pictures went";
    EXPECT_TRUE(fs::exists(dir.path() / "new" / "a"));

    PictureCache::Close();
    EXPECT_FALSE(PictureCache::IsOpen());
    // With the cache closed Get still returns a picture but keeps nothing, so the same key is
    // drawn twice and the count goes from 1 to 3.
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
    for (const char* key : {"../escape", "a/b", "", ".hidden"})
        PictureCache::Get(key, [&] {
            ++drawn;
            return Pattern(2, 2, 1);
        });
    // Each of the four names was drawn once: 3 + 4 = 7.
    EXPECT_EQ(drawn, 7);
    // From the build's folder, "../escape" would have landed here, one level up.
    EXPECT_FALSE(fs::exists(dir.path() / "escape"));
    PictureCache::Close();
}
