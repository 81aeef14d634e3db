#pragma once
// Headless test harness: boots the engine with a fixed step, a seeded random source, an
// in-memory preference store and inline resources, and drives frames and the pointer.

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Math.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace test {

class Harness {
public:
    explicit Harness(uint64_t seed = 1, double step = 1.0 / 60.0);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::LogCapture& log() { return *log_; }

    // Resources served before the assets folder.
    void SetResource(std::string name, std::string text);
    void UseAssetsFolder(); // the repository's assets/

    // Builds the scene at once, as the game's start does before its first frame.
    void Register(std::string name, std::function<void()> build);
    void Load(const std::string& name);

    void Frame();
    // One frame of the given length instead of the fixed step (varying frame rates).
    void FrameOf(double seconds);
    void Frames(int count);
    // Runs whole frames until at least this much scaled-or-not frame time has passed.
    void Seconds(double seconds);
    // Runs frames until cond() holds or maxSeconds pass; returns whether it held.
    bool RunUntil(const std::function<bool()>& cond, double maxSeconds);
    double Elapsed() const { return elapsed_; }
    double step() const { return step_; }

    // Pointer in screen pixels, origin top-left; applied at the next frame.
    void Press(engine::Vec2 screen);
    void Move(engine::Vec2 screen);
    void Release(engine::Vec2 screen);
    // Pointer at a world point, through the main camera.
    void PressWorld(engine::Vec2 world);
    void MoveWorld(engine::Vec2 world);
    void ReleaseWorld(engine::Vec2 world);
    engine::Vec2 WorldToScreenTopLeft(engine::Vec2 world) const;
    void BackKey();

private:
    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::Engine> engine_;
    double step_;
    double elapsed_ = 0;
};

// A temporary folder removed with its contents at the end of the scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace test
