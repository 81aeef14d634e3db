#pragma once
// The advertising controller. It survives scene loads; the first instance keeps the handle.

#include "engine/Component.hpp"

namespace game {

class AdController : public engine::Component {
public:
    static inline constinit AdController* controller = nullptr;

    // A rewarded video or its offer is on screen: the countdown stands still.
    bool isRewardAd = false;
    // Master switch that the navigation tests before asking for ads.
    bool admobOn = true;
    bool bannerShown = false;

    void Awake() override;
    void OnDestroy() override;

    void ShowAdmobBanner();
    void HideAdmobBanner();
    void ShowAdmobInterstitial() { ++interstitialsShown; }
    int interstitialsShown = 0;
};

} // namespace game
