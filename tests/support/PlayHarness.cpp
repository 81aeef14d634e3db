#include "support/PlayHarness.hpp"

#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/scenes/Scenes.hpp"

namespace test {

std::string LevelText(const int (&rows)[9][7], const std::string& tail) {
    std::string s;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 7; ++c) {
            if (c) s += '\t';
            s += std::to_string(rows[r][c]);
        }
        s += '\n';
    }
    return s + tail;
}

std::string FilledLevel(int code, const std::string& tail) {
    int rows[9][7];
    for (auto& row : rows)
        for (int& c : row)
            c = code;
    return LevelText(rows, tail);
}

PlayHarness::PlayHarness(const std::string& levelText, int level, int mode, uint64_t seed)
    : Harness(seed) {
    std::string name = mode == 1 ? std::to_string(level) : "classic";
    SetResource("Maps/" + name, levelText);
    game::Player record;
    record.Level = level;
    record.Name = std::to_string(level);
    game::PLayerInfo::Play(uint8_t(mode), record);
    scenes::RegisterAll(engine());
}

void PlayHarness::Open() {
    Load("PlayScene");
}

game::JewelObj* PlayHarness::JewelAt(int x, int y) const {
    auto* sp = game::JewelSpawner::spawn;
    return sp ? sp->JewelGribScript[size_t(x)][size_t(y)].get() : nullptr;
}

engine::Vec2 PlayHarness::SquareWorld(float x, float y) const {
    auto* sp = game::JewelSpawner::spawn;
    engine::GameObject* parent = sp ? sp->JewelParent.get() : nullptr;
    return parent ? parent->transform().TransformPoint({x, y}) : engine::Vec2{x, y};
}

bool PlayHarness::HasReadyLine() const {
    auto type = [&](int x, int y) {
        game::JewelObj* j = JewelAt(x, y);
        return j ? j->jewel.JewelType : -1 - x * 100 - y;
    };
    for (int x = 0; x < game::BOARD_W; ++x)
        for (int y = 0; y < game::BOARD_H; ++y) {
            int t = type(x, y);
            if (t < 0) continue;
            if (x + 2 < game::BOARD_W && type(x + 1, y) == t && type(x + 2, y) == t) return true;
            if (y + 2 < game::BOARD_H && type(x, y + 1) == t && type(x, y + 2) == t) return true;
        }
    return false;
}

} // namespace test
