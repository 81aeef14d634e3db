#pragma once
// The bot's choice of swap on a still board, for each kind of player.

#include "BoardView.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace autoplay {

enum class PlayerKind {
    // The reference player: most layered cells cleared, then most jewels, then (once the star
    // is out) the star brought lowest; ties at random.
    Greedy,
    // Any legal swap, uniformly.
    Random,
    // The move finder's own suggestion.
    Hint,
};

// "greedy", "random", "hint"; nullopt for anything else.
std::optional<PlayerKind> ParsePlayerKind(const std::string& name);
const char* PlayerKindName(PlayerKind kind);

class MovePicker {
public:
    MovePicker(PlayerKind kind, uint64_t seed) : kind_(kind), state_(seed) {}

    // The swap to make on `board`, nullopt when the player sees none. The hint player asks
    // the game's move finder and ignores `board`.
    std::optional<Swap> Pick(const BoardView& board);

    // Uniform over 0..bound-1 from the picker's own stream (the game's stream is left alone,
    // so the board draws the same jewels whoever plays).
    int Below(int bound);

private:
    std::optional<Swap> PickGreedy(const BoardView& board);
    static std::optional<Swap> PickHint();

    PlayerKind kind_;
    uint64_t state_;
};

} // namespace autoplay
