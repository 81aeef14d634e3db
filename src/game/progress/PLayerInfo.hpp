#pragma once
// The holder of the level being played: mode, record and score.

#include "engine/Component.hpp"
#include "game/progress/Player.hpp"

#include <cstdint>

namespace game {

class PLayerInfo : public engine::Component {
public:
    static inline constinit PLayerInfo* Info = nullptr;
    // The record of the level being played; set before the play scene loads.
    static inline constinit Player* MapPlayer = nullptr;
    // 1 = level mode; any other value classic mode.
    static inline constinit uint8_t MODE = 1;
    static inline constinit int32_t BACKGROUND = 0;
    static constexpr const char* KEY_CLASSIC_HISCORE = "classichightscore";

    int32_t Score = 0;

    void Awake() override;
    void OnDestroy() override;

    // Makes `record` the level being played in the given mode (kept for the process's life).
    static void Play(uint8_t mode, const Player& record);

private:
    static inline constinit Player* current_ = nullptr;
};

} // namespace game
