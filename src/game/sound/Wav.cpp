/*
 * Writes PCM sound out as 16-bit WAV files, each built whole in memory before it goes to the disk.
 * ExportAudio makes the folder, then passes each effect's samples straight to WriteWav; the two
 * music loops are streams, so RenderStream first pulls a fixed length out of them in float blocks
 * and converts it to 16-bit. A failed file is logged and the rest are still tried.
 */
#include "game/sound/Wav.hpp"

#include "engine/FileWriter.hpp"
#include "engine/Log.hpp"
#include "game/sound/SoundBank.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace sound {

namespace {

// Shifts pick the bytes lowest first: 0x01020304 goes out as 04 03 02 01.
void Put32(std::string& out, uint32_t v) {
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                           char((v >> 24) & 0xFF)};
    out.append(bytes, 4);
}

void Put16(std::string& out, uint16_t v) {
    const char bytes[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    out.append(bytes, 2);
}

constexpr double EXPORT_MUSIC_SECONDS = 60.0;

} // namespace

bool WriteWav(const std::string& path, const engine::PcmData& pcm) {
    std::string out;
    out.reserve(44 + pcm.samples.size() * 2);
    const auto dataBytes = uint32_t(pcm.samples.size() * 2);
    const auto channels = uint16_t(pcm.channels);
    const auto rate = uint32_t(pcm.sampleRate);
    out.append("RIFF", 4);
    // Counts everything after this field, the 44-byte header less 8 plus the samples: 400 bytes of
    // samples give 436 in a 444-byte file.
    Put32(out, 36 + dataBytes);
    out.append("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // integer PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(out, rate * channels * 2);
    Put16(out, uint16_t(channels * 2));
    Put16(out, 16);
    out.append("data", 4);
    Put32(out, dataBytes);
    // WAV is little-endian whatever the machine.
    for (int16_t s : pcm.samples)
        Put16(out, uint16_t(s));
    // A link standing at path is replaced, never written through, and a full disk leaves the
    // old file (or none), never a cut one.
    std::string error;
    if (!engine::FileWriter::WriteWhole(path, out, &error)) {
        engine::Log("Audio export: cannot write " + engine::Echo(path, engine::PATH_ECHO_LIMIT) +
                    " (" + error + ")");
        return false;
    }
    return true;
}

engine::PcmData RenderStream(const engine::AudioStream& stream, double seconds, int sampleRate) {
    engine::PcmData pcm;
    pcm.sampleRate = sampleRate;
    pcm.channels = 2;
    const auto frames = size_t(seconds * sampleRate);
    pcm.samples.resize(frames * 2);
    auto cursor = stream.Open(sampleRate, true);
    std::vector<float> block(2048);
    for (size_t done = 0; done < frames;) {
        // n counts stereo frames, so 2048 floats take at most 1024 of them; the last block is
        // whatever remains.
        const size_t n = std::min(frames - done, block.size() / 2);
        cursor->Render(std::span<float>(block.data(), n * 2));
        // Clamping first keeps a loud mix inside int16_t; the ends map to -32767 and 32767.
        for (size_t i = 0; i < n * 2; ++i)
            pcm.samples[done * 2 + i] =
                int16_t(std::lround(std::clamp(block[i], -1.0f, 1.0f) * 32767.0f));
        done += n;
    }
    return pcm;
}

bool ExportAudio(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        engine::Log("Audio export: cannot create " + engine::Echo(dir, engine::PATH_ECHO_LIMIT) +
                    " (" + ec.message() + ")");
        return false;
    }
    const SoundBank& bank = SoundBank::Get();
    bool ok = true;
    // The write stands left of && so that it still runs once ok is false.
    for (const engine::AudioClip& clip : bank.effects)
        ok = WriteWav(dir + "/" + clip.name + ".wav", *clip.Samples()) && ok;
    for (const engine::AudioClip* music : {&bank.menuMusic, &bank.playMusic}) {
        ok = WriteWav(dir + "/" + music->name + ".wav",
                      RenderStream(*music->stream, EXPORT_MUSIC_SECONDS, SoundBank::SAMPLE_RATE)) &&
             ok;
    }
    return ok;
}

} // namespace sound
