#include "game/progress/PLayerInfo.hpp"

#include <memory>

namespace game {

void PLayerInfo::Awake() {
    Info = this;
    Score = 0;
    if (MapPlayer) BACKGROUND = MapPlayer->Background;
}

void PLayerInfo::OnDestroy() {
    if (Info == this) Info = nullptr;
}

void PLayerInfo::Play(uint8_t mode, const Player& record) {
    // One record lives for the whole process: the scenes keep pointing at it across loads.
    if (!current_) current_ = new Player();
    *current_ = record;
    MODE = mode;
    MapPlayer = current_;
    BACKGROUND = record.Background;
}

} // namespace game
