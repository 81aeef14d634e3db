#pragma once
// The holder of the level being played: mode, record and score.

#include "engine/Component.hpp"
#include "engine/Renderer.hpp"
#include "game/progress/Player.hpp"

#include <cstdint>

namespace game {

class PLayerInfo : public engine::Component {
public:
    static inline constinit PLayerInfo* Info = nullptr;
    // The record of the level being played; set before the play scene loads. In level mode it
    // is the record in the progress list itself.
    static inline constinit Player* MapPlayer = nullptr;
    // 1 = level mode; any other value classic mode.
    static inline constinit uint8_t MODE = 1;
    static inline constinit int32_t BACKGROUND = 0;
    static constexpr const char* KEY_CLASSIC_HISCORE = "classichightscore";
    // Screens at least twice as tall as wide get this camera aspect (18:37).
    static constexpr float TALL_ASPECT = 0.4864865f;

    int32_t Score = 0;
    engine::Ref<engine::TextMesh> textlv;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Level mode on the progress list's record of `level` (1..720).
    static void PlayLevel(int level);
    // Classic mode, stage `stage`, with the stored classic best score.
    static void PlayClassic(int stage);
    // Makes a copy of `record` the level being played (tests and tools).
    static void Play(uint8_t mode, const Player& record);
    // No level chosen: level mode, no record, background 0 (a fresh process).
    static void ResetLevel();
    // The tall-screen rule: height / width, rounded to two decimals, of 2.0 or more.
    static bool IsTallScreen(int width, int height);

private:
    static inline constinit Player* loose_ = nullptr;
};

} // namespace game
