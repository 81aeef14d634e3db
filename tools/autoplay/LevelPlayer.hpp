#pragma once
// Plays one level of the campaign to its end in a headless engine world, as a player would:
// it waits for a still board, makes its player's swap with the pointer, dismisses the popups
// and uses no booster.

#include "MovePicker.hpp"

#include <cstdint>
#include <string>

namespace autoplay {

struct PlayResult {
    int level = 0;
    int play = 0;
    bool won = false;
    bool boss = false;
    // Whole seconds on the clock when the level was won; 0 on a loss.
    int secondsLeft = 0;
    int moves = 0;
    int reshuffles = 0;
};

class LevelPlayer {
public:
    // The bot waits this long on a still board before it swaps...
    static constexpr double STILL_TIME = 1.0;
    // ...and never swaps more often than this, both in game seconds.
    static constexpr double SWAP_INTERVAL = 1.5;
    static constexpr double STEP = 1.0 / 60.0;
    // A level lasts 270 s; the pauses of popups come on top. Past this a play counts as lost.
    static constexpr double MAX_SECONDS = 400.0;

    // Once per process: the assets folder holding Maps/, a silent log and an in-memory
    // preference store.
    static void Prepare(const std::string& assetsRoot);

    // Why level's file cannot be played, as "level file /x/Maps/7 not found"; "" when it reads
    // and parses as the game would take it. A level that cannot be read is no level at all:
    // played as an empty board it would pass 0 %, and steer the tuner.
    static std::string Unreadable(int level);

    // One play of `level`; the same seed plays the same game.
    static PlayResult Play(int level, int play, uint64_t seed, PlayerKind kind);

    // The seed of one play, mixed from the run's seed, the level and the play's number.
    static uint64_t PlaySeed(uint64_t runSeed, int level, int play);
};

} // namespace autoplay
