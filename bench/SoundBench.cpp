// Sound: synthesising the effects, rendering the music as it plays, mixing a device buffer, the
// wait from an effect call to the mixer, and the memory sound adds to a running game.

#include "backend/sdl/SdlAudioDevice.hpp"
#include "engine/AudioMixer.hpp"
#include "engine/Log.hpp"
#include "game/sound/EffectSource.hpp"
#include "game/sound/MusicStream.hpp"
#include "game/sound/SoundBank.hpp"
#include "game/sound/SoundEffects.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// All eleven effects, one after another on this thread (the game spreads them over cores).
void BM_SynthesiseAllEffectsOneCore(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        for (int i = 0; i < sound::EFFECT_COUNT; ++i) {
            engine::PcmData pcm = sound::RenderEffect(sound::Effect(i), 44100);
            samples += pcm.samples.size();
            benchmark::DoNotOptimize(pcm.samples.data());
        }
    }
    state.counters["samples"] = double(samples) / double(state.iterations());
}
BENCHMARK(BM_SynthesiseAllEffectsOneCore)->Unit(benchmark::kMillisecond);

// The same on the sound worker, as the play screen has them made while it loads: queued in
// one go and made one after another, so only one effect's working buffers exist at a time.
void BM_MakeAllEffectsOnTheSoundWorker(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::shared_ptr<sound::EffectSource>> sources;
        for (int i = 0; i < sound::EFFECT_COUNT; ++i)
            sources.push_back(std::make_shared<sound::EffectSource>(sound::Effect(i), 44100));
        for (const auto& s : sources)
            s->Prepare();
        for (const auto& s : sources)
            while (!s->Ready())
                std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}
BENCHMARK(BM_MakeAllEffectsOnTheSoundWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

// One second of a music loop in device-sized blocks; core_percent is the share of one core the
// music takes while it plays.
void BM_MusicOneSecond(benchmark::State& state) {
    auto stream = std::make_shared<sound::MusicStream>(
        sound::Compose(state.range(0) == 0 ? sound::MenuSong() : sound::PlaySong()));
    auto cursor = stream->Open(44100, true);
    std::vector<float> block(2 * 1024);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int b = 0; b < 44100 / 1024 + 1; ++b) {
            cursor->Render(block);
            benchmark::DoNotOptimize(block.data());
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["core_percent"] = 100.0 * seconds / double(state.iterations());
}
BENCHMARK(BM_MusicOneSecond)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"menu0_play1"})
    ->Unit(benchmark::kMillisecond);

// The same at the sound thread's pace: a device buffer (1024 frames) at a time with the thread
// asleep in between, as it is between the device's calls. A thread that wakes every 23 ms finds
// its caches cold, so this costs more than rendering back to back; core_percent is the share of
// one core, from the thread's own CPU time.
void BM_MusicAtTheDevicesPace(benchmark::State& state) {
    auto stream = std::make_shared<sound::MusicStream>(sound::Compose(sound::PlaySong()));
    auto cursor = stream->Open(44100, true);
    std::vector<float> block(2 * 1024);
    const auto period = std::chrono::microseconds(1024 * 1000000 / 44100);
    auto threadSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuStart = threadSeconds();
        const auto start = Clock::now();
        auto due = start;
        for (int b = 0; b < 44100 / 1024; ++b) {
            cursor->Render(block);
            benchmark::DoNotOptimize(block.data());
            due += period;
            std::this_thread::sleep_until(due);
        }
        cpu += threadSeconds() - cpuStart;
        wall += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["core_percent"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_MusicAtTheDevicesPace)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// From PlayOneShot's device call to the mixer buffer that carries its first samples, on SDL's
// dummy driver (which mixes in real time). One device buffer is 1024 frames, 23.2 ms.
void BM_EffectLatency(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::LogCapture quiet;
    backend::SdlAudioDevice device;
    if (!device.Available()) {
        state.SkipWithError("no audio device");
        return;
    }
    const engine::AudioClip click = sound::SoundBank::Get().EffectClip(sound::Effect::Click);
    double worst = 0;
    double total = 0;
    int count = 0;
    for (auto _ : state) {
        // Calls land anywhere inside a buffer period.
        SDL_Delay(Uint32(7 + count % 17));
        const uint64_t before = device.BuffersMixed();
        const auto start = Clock::now();
        device.Play(click, 0.5f, false);
        while (device.BuffersMixed() == before)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        total += ms;
        ++count;
    }
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = total / count;
    state.counters["buffer_ms"] = 1000.0 * backend::SdlAudioDevice::OUTPUT_CHUNK_FRAMES / 44100.0;
}
BENCHMARK(BM_EffectLatency)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// One device buffer (1024 frames) of the play screen's sound: its music under `effects` PCM
// voices, mixed from the clips' own samples. core_percent is the share of one core the audio
// thread spends, the music's rendering included.
void BM_MixBuffer(benchmark::State& state) {
    const sound::SoundBank& bank = sound::SoundBank::Get();
    engine::AudioMixer mixer(44100);
    mixer.Play(bank.playMusic, 0.6f, true);
    for (int i = 0; i < state.range(0); ++i)
        mixer.Play(bank.effects[size_t(i % sound::EFFECT_COUNT)], 1.0f, true);
    std::vector<int16_t> out(2 * 1024);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        mixer.Mix(out);
        benchmark::DoNotOptimize(out.data());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double bufferSeconds = 1024.0 / 44100.0;
    state.counters["core_percent"] = 100.0 * seconds / double(state.iterations()) / bufferSeconds;
}
BENCHMARK(BM_MixBuffer)
    ->Arg(0)
    ->Arg(4)
    ->Arg(32)
    ->ArgNames({"effects"})
    ->Unit(benchmark::kMicrosecond);

long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long kb = 0;
        if (key == "VmHWM:" && status >> kb) return kb;
    }
    return -1;
}

// The measuring side of BM_SoundAddedPeakMemory, in a process of its own: the peak memory added
// by making every sound, opening the device and playing both loops with effects over them for
// two seconds. Does nothing when run by hand.
void BM_SoundMemoryProbe(benchmark::State& state) {
    const char* fd = std::getenv("GF_SOUND_MEMORY_PROBE_FD");
    for (auto _ : state) {
        if (fd == nullptr) continue;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const long before = PeakKb();
        {
            engine::LogCapture quiet;
            const sound::SoundBank& bank = sound::SoundBank::Get();
            backend::SdlAudioDevice device;
            device.Play(bank.menuMusic, 0.5f, true);
            for (int i = 0; i < 40; ++i) {
                device.Play(bank.effects[size_t(i % sound::EFFECT_COUNT)], 1.0f, false);
                if (i == 20) device.Play(bank.playMusic, 0.5f, true);
                SDL_Delay(50);
            }
        }
        const long added = PeakKb() - before;
        if (write(std::atoi(fd), &added, sizeof added) != sizeof added) std::abort();
    }
}
BENCHMARK(BM_SoundMemoryProbe)->Iterations(1);

// Runs the probe above in a fresh copy of this program, as the game is a fresh process: a
// forked child of a grown benchmark process reports its heap's copy-on-write pages as well.
void BM_SoundAddedPeakMemory(benchmark::State& state) {
    double addedMb = 0;
    for (auto _ : state) {
        int pipeFd[2];
        if (pipe(pipeFd) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFd[0]);
            setenv("GF_SOUND_MEMORY_PROBE_FD", std::to_string(pipeFd[1]).c_str(), 1);
            // Its own benchmark table would only clutter this one's.
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
            execl("/proc/self/exe", "bench", "--benchmark_filter=^BM_SoundMemoryProbe/",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFd[1]);
        long added = -1;
        if (read(pipeFd[0], &added, sizeof added) != sizeof added) added = -1;
        close(pipeFd[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (added < 0) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        addedMb = double(added) / 1024.0;
    }
    state.counters["added_peak_MB"] = addedMb;
}
BENCHMARK(BM_SoundAddedPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
