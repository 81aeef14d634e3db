// Exporting the sounds: one WAV file per effect and 60 s of each loop, readable as written.

#include "game/sound/Wav.hpp"
#include "game/sound/SoundBank.hpp"
#include "support/FileSizeLimit.hpp"
#include "support/Harness.hpp"
#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// ok stays false until the whole file has been checked; the other fields mean nothing before that.
struct WavHeader {
    bool ok = false;
    int channels = 0;
    int rate = 0;
    size_t dataBytes = 0;
    std::vector<char> data;
};

// Goes from the highest byte down, so 44 AC 00 00 (hex) reads as 0xAC44 = 44100. The cast to
// uint8_t keeps a byte such as AC from being sign-extended where char is signed.
uint32_t Le32(const char* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(p[i]);
    return v;
}

WavHeader Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavHeader h;
    // The size test comes first so that no comparison or field read below runs past the buffer. A
    // file that cannot be opened yields no bytes and leaves here with ok false. Only the plain
    // 44-byte header passes: another chunk before "data" would move it from offset 36.
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVEfmt ", 8) != 0 ||
        std::memcmp(bytes.data() + 36, "data", 4) != 0)
        return h;
    h.channels = int(uint8_t(bytes[22]));
    h.rate = int(Le32(bytes.data() + 24));
    h.dataBytes = Le32(bytes.data() + 40);
    h.data.assign(bytes.begin() + 44, bytes.end());
    // The RIFF size leaves out its own first 8 bytes, and the data size must match what really
    // follows the header, so a cut file fails. Offset 34 holds the bits per sample.
    h.ok = Le32(bytes.data() + 4) == bytes.size() - 8 && h.data.size() == h.dataBytes &&
           uint8_t(bytes[34]) == 16;
    return h;
}

} // namespace

TEST(AudioExport, WritesEveryEffectAndAMinuteOfEachLoop) {
    test::TempDir dir;
    const std::string out = dir.File("sounds");
    ASSERT_TRUE(sound::ExportAudio(out));
    const sound::SoundBank& bank = sound::SoundBank::Get();
    for (const engine::AudioClip& clip : bank.effects) {
        const WavHeader h = Read(out + "/" + clip.name + ".wav");
        ASSERT_TRUE(h.ok) << clip.name;
        EXPECT_EQ(h.channels, 1);
        EXPECT_EQ(h.rate, 44100);
        // The samples as the game plays them, byte for byte.
        const auto pcm = clip.Samples();
        // Two bytes per 16-bit sample. This has to be an ASSERT: with unequal sizes the memcmp
        // below could read past the end of a buffer.
        ASSERT_EQ(h.dataBytes, pcm->samples.size() * 2) << clip.name;
        EXPECT_EQ(std::memcmp(h.data.data(), pcm->samples.data(), h.dataBytes), 0) << clip.name;
    }
    for (const char* music : {"menu_music", "play_music"}) {
        const WavHeader h = Read(out + "/" + music + ".wav");
        ASSERT_TRUE(h.ok) << music;
        EXPECT_EQ(h.channels, 2);
        // Frames times two channels times two bytes: 10,584,000 bytes for the minute.
        EXPECT_EQ(h.dataBytes, size_t(60 * 44100) * 2 * 2) << music;
    }
}

TEST(AudioExport, AFolderThatCannotBeMadeIsReportedNotCrashedOn) {
    test::Harness h;
    test::TempDir dir;
    {
        // A regular file takes the parent folder's place, so "sounds" cannot be created beneath
        // it. The inner scope closes it before the export runs.
        std::ofstream blocker(dir.File("file"));
        blocker << "not a folder";
    }
    EXPECT_FALSE(sound::ExportAudio(dir.File("file") + "/sounds"));
    EXPECT_TRUE(h.log().ContainsSubstring("Audio export: cannot create"));
}

// The folder is the player's, the files in it the game's: a link standing at a file's name is
// replaced by the file, never written through to where it points.
TEST(AudioExport, LinksInTheFolderAreReplacedNeverWrittenThrough) {
    test::TempDir dir, outside;
    const std::string out = dir.File("sounds");
    std::filesystem::create_directories(out);
    test::WriteFile(outside.File("victim"), "the player's file");
    // One link points to an existing file and the other to a missing one, because writing through
    // them would do different harm: overwrite the first target, create the second.
    std::filesystem::create_symlink(outside.File("victim"), out + "/click.wav");
    std::filesystem::create_symlink(outside.File("created"), out + "/win.wav");
    ASSERT_TRUE(sound::ExportAudio(out));
    EXPECT_EQ(test::ReadFile(outside.File("victim")), "the player's file");
    EXPECT_FALSE(std::filesystem::exists(outside.File("created")));
    for (const char* name : {"click.wav", "win.wav"}) {
        EXPECT_FALSE(std::filesystem::is_symlink(out + "/" + name)) << name;
        EXPECT_TRUE(Read(out + "/" + name).ok) << name;
    }
}

// A disk that fills half way leaves whole files and no cut ones, and says which failed.
TEST(AudioExport, AFullDiskLeavesOnlyWholeFiles) {
    test::Harness h;
    test::TempDir dir;
    const std::string out = dir.File("sounds");
    bool written = true;
    {
        // The limit covers only the export. A minute of music needs over 10 million bytes and
        // cannot fit, while short effects can.
        test::FileSizeLimit limit(100'000);
        written = sound::ExportAudio(out);
    }
    EXPECT_FALSE(written);
    int whole = 0;
    // Every entry must read as a complete WAV, so a partial file left under any name fails too.
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        EXPECT_TRUE(Read(entry.path().string()).ok) << entry.path().filename() << " is cut";
        ++whole;
    }
    // Without this, an empty folder would pass the loop above unnoticed.
    EXPECT_GT(whole, 0) << "the small effects fit";
    EXPECT_TRUE(h.log().ContainsSubstring("menu_music.wav (File too large)"));
}
