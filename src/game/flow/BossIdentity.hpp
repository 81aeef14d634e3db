#pragma once
// One boss character: its pictures, its top background and the cracked-glass screen it throws.

#include "engine/Component.hpp"
#include "engine/Renderer.hpp"

#include <cstdint>
#include <string>

namespace game {

class BossIdentity : public engine::Component {
public:
    enum BossEvents { JUMP = 0 };

    int32_t BossNumber = 1;
    std::string bossIdle = "Idle", bossHit = "Hit", bossAttack = "Attack", bossDizzy = "Dizzy";
    // Delay before the cracked glass appears after an attack.
    float BreakTime = 0.4f;
    engine::Ref<engine::GameObject> CrackedGlass;
    bool AnimatedBG = true;
    engine::Ref<engine::GameObject> TopBackground;
    engine::Ref<engine::SpriteRenderer> staticBackgroundObject;
    engine::Sprite backgrondSprite;

    // Which of `kinds` looks a boss number shows: 1 the first, wrapping both ways, for any
    // number (no overflow at the ends of the integer range).
    static size_t LookIndex(int32_t bossNumber, size_t kinds) {
        const int64_t n = (int64_t(bossNumber) - 1) % int64_t(kinds);
        return size_t(n < 0 ? n + int64_t(kinds) : n);
    }

    void ShowPlayer();
    void HidePlayer();
    // The crack overlay (CrackedGlass's parent) and the crack itself.
    void ShowCrackScreen();
    void HideCrackScreen();
};

} // namespace game
