#pragma once
// The offer popup for rewarded extras: a video for extra time (reward code 0), for the
// multi-colour booster (1) or for the row booster (2). Code 4 means the popup is closed.

#include "engine/GameObject.hpp"
#include "engine/UI.hpp"

#include <cstdint>

namespace game {

class WatchAdBooster : public engine::Component {
public:
    static constexpr int32_t REWARD_EXTRA_TIME = 0;
    static constexpr int32_t REWARD_MULTI_COLOR = 1;
    static constexpr int32_t REWARD_RAW = 2;
    static constexpr int32_t REWARD_NONE = 4;

    int32_t whichBoosterType = REWARD_NONE;
    engine::Ref<engine::Image> boosterLogo;
    engine::Ref<engine::Text> MainText;
    // The time-left line; the countdown writes the clock into a label inside it.
    engine::Ref<engine::Text> TimeText;
    engine::Ref<engine::Text> DescriptionText;
    // Logos for reward codes 0, 2 and 1.
    engine::Sprite timeBooster;
    engine::Sprite rawBooster;
    engine::Sprite multicolorBooster;

    // Stores the code and fills the popup for it; other codes than 0, 1, 2 only store it.
    void SetBoosterRewardType(int32_t type);
    // The watch button.
    void StartPlayingAd();
};

} // namespace game
