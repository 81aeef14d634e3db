/*
 * Chooses the bot's next swap by one of three strategies. Pick sends the board to the strategy set
 * at construction; the greedy and random players choose from the board's legal swaps and turn to
 * the game's move finder when there are none. Their random choices come from a private generator,
 * so equal seeds and equal boards give equal picks.
 */
#include "MovePicker.hpp"

#include "game/board/Supporter.hpp"

#include <tuple>

namespace autoplay {

std::optional<PlayerKind> ParsePlayerKind(const std::string& name) {
    if (name == "greedy") return PlayerKind::Greedy;
    if (name == "random") return PlayerKind::Random;
    if (name == "hint") return PlayerKind::Hint;
    return std::nullopt;
}

const char* PlayerKindName(PlayerKind kind) {
    switch (kind) {
    case PlayerKind::Greedy:
        return "greedy";
    case PlayerKind::Random:
        return "random";
    case PlayerKind::Hint:
        return "hint";
    }
    return "?";
}

// The state advances even when bound leaves no choice, so each call uses up exactly one draw.
int MovePicker::Below(int bound) {
    // splitmix64: small, and the same on every compiler.
    state_ += 0x9e3779b97f4a7c15ULL;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return bound <= 1 ? 0 : int(z % uint64_t(bound));
}

std::optional<Swap> MovePicker::Pick(const BoardView& board) {
    switch (kind_) {
    case PlayerKind::Greedy:
        return PickGreedy(board);
    case PlayerKind::Random: {
        const std::vector<SwapOutcome> swaps = board.LegalSwaps();
        if (swaps.empty()) return PickHint();
        return swaps[size_t(Below(int(swaps.size())))].swap;
    }
    case PlayerKind::Hint:
        return PickHint();
    }
    return std::nullopt;
}

std::optional<Swap> MovePicker::PickGreedy(const BoardView& board) {
    const std::vector<SwapOutcome> swaps = board.LegalSwaps();
    if (swaps.empty()) return PickHint();
    // Higher is better; a lower star row is better, and without a star every row ties.
    auto key = [](const SwapOutcome& o) {
        // Tuples compare from the left: (2, 3, -4) beats (1, 9, 0) on layered cells and (2, 3, -6)
        // on the star's row.
        return std::make_tuple(o.layeredCleared, o.jewelsCleared, o.starRow < 0 ? 0 : -o.starRow);
    };
    std::vector<const SwapOutcome*> best;
    for (const SwapOutcome& o : swaps) {
        if (best.empty() || key(o) > key(*best.front())) {
            best.assign(1, &o);
        } else if (key(o) == key(*best.front())) {
            best.push_back(&o);
        }
    }
    // best holds at least one entry here, and its pointers stay valid because swaps is not changed
    // after they are taken.
    return best[size_t(Below(int(best.size())))]->swap;
}

std::optional<Swap> MovePicker::PickHint() {
    game::Supporter* sp = game::Supporter::sp;
    // Going by its use here, true means that a move was found, despite the name; AvaiableMove is
    // read only after that answer.
    if (!sp || !sp->isNoMoreMove()) return std::nullopt;
    const engine::Vec2 a = sp->AvaiableMove[0], b = sp->AvaiableMove[1];
    return Swap{game::Idx(a.x), game::Idx(a.y), game::Idx(b.x), game::Idx(b.y)};
}

} // namespace autoplay
