#pragma once
// The game's command line.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    int width = 480;
    int height = 800;
    // --size was given: the window opens at that size, not where the player left it.
    bool sizeGiven = false;
    std::optional<uint64_t> seed;
    std::string prefsPath; // "" = $GLIMMERFIZZ_PREFS, else the per-user folder
    std::string assetsDir; // "" = $GLIMMERFIZZ_ASSETS, else next to the executable
    std::string fontDir;   // "" = $GLIMMERFIZZ_FONT_DIR, else the system's DejaVu folder
    bool headless = false;
    long frames = -1;
    std::string screenshotPath;
    std::vector<double> at; // --at moments, ascending
    std::string dumpStatePath;
    std::string inputPath;
    std::optional<int> level;        // --level N
    std::optional<int> classicStage; // --classic [STAGE]
    std::string scene;               // --scene home|map: open that screen directly
    bool showcase = false;
    std::string exportAudioDir; // --export-audio DIR: write the sounds as WAV files and exit
    bool help = false;
    bool version = false;
    std::optional<int> fps; // --fps N: window frames per second at most
    double hz = 60;         // --hz N: headless steps of 1/N s
    bool hzJitter = false;  // --hz jitter: headless steps of 4..40 ms at random
    // --interstitial-min-seconds S: the house ads' interstitial cap for this run, in place of
    // the settings file's interstitial_min_seconds (0 switches the cap off).
    std::optional<double> interstitialMinSeconds;
};

struct ParseResult {
    Options options;
    std::string error; // non-empty: the arguments were refused
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

} // namespace app
