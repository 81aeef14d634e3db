// The golden game: a seeded level played by a fixed series of swaps ends, once its cascades
// have settled, on exactly the board stored here. A change that alters any rule, timing or
// random draw of play changes the hash; if the change is meant, store the new value.

#include "app/StateDump.hpp"
#include "engine/GameObject.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/rules/GameController.hpp"
#include "game/rules/SpawnController.hpp"
#include "support/PlayHarness.hpp"
#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

using namespace game;

namespace {

uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (char c : text) {
        h ^= uint64_t(static_cast<unsigned char>(c));
        h *= 1099511628211ull;
    }
    return h;
}

std::string ReadLevel(const std::string& name) {
    return test::ReadFile(std::string(GF_SOURCE_DIR) + "/assets/Maps/" + name);
}

// No pass pending, nothing falling or being cleared, every jewel on its own square.
bool Settled(const test::PlayHarness& h) {
    if (GameController::action->drop->enabled()) return false;
    for (int x = 0; x < BOARD_W; ++x)
        for (int y = 0; y < BOARD_H; ++y)
            if (JewelObj* j = h.JewelAt(x, y)) {
                if (j->isMove) return false;
                if (j->transform().localPosition != engine::Vec3{float(x), float(y), 0})
                    return false;
            }
    return true;
}

} // namespace

TEST(GoldenGame, ASeededScriptedGameEndsOnItsStoredBoard) {
    // Level 40 has spires, layers, ice and locks.
    test::PlayHarness h(ReadLevel("40"), 40, 1, 2024);
    h.OpenPlayable();
    int swaps = 0;
    for (int turn = 0; turn < 16; ++turn) {
        // Each turn plays the move the hint would show, then lets the board work.
        if (Supporter::sp->isNoMoreMove()) {
            engine::Vec2 a = Supporter::sp->AvaiableMove[0], b = Supporter::sp->AvaiableMove[1];
            h.Drag(a.x, a.y, b.x, b.y);
            ++swaps;
        }
        h.Seconds(3.5);
    }
    ASSERT_TRUE(h.RunUntil([&] { return Settled(h); }, 10.0));
    EXPECT_GE(swaps, 12);
    std::string state = app::PlayStateJson(0);
    // The game's state only: where the window puts things is no part of the game.
    if (size_t at = state.find(", \"window\""); at != std::string::npos)
        state = state.substr(0, at) + "}";
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, Fnv1a(state));
    EXPECT_EQ(std::string(hash), "91a193f519c5dfb7") << state;
}
