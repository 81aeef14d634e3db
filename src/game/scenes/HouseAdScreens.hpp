#pragma once
// What the house-ad SDK puts on screen: the banner strip at the bottom, the full-screen
// interstitial with its close button and the rewarded card with its countdown. They live on
// a canvas of their own above every screen and survive scene loads, as a phone's ad overlays
// do.

#include "engine/GameObject.hpp"
#include "game/ads/HouseAdSdk.hpp"

#include <vector>

namespace scenes {

class HouseAdScreens : public game::HouseAdViews {
public:
    // Drawing order of the ads' canvas: above everything the game draws.
    static constexpr int ORDER = 50;

    int CardCount() const override;
    game::HouseAdCard Card(int index) const override;
    game::HouseAdCard PanelCard(int index) const override;
    void ShowBanner(const game::HouseAdCard& card, std::function<void()> onClick) override;
    void HideBanner() override;
    void ShowInterstitial(const game::HouseAdCard& card, std::function<void()> onAction,
                          std::function<void()> onClose) override;
    void ShowRewarded(const game::HouseAdCard& card, float seconds,
                      std::function<void()> onRewarded, std::function<void()> onAction,
                      std::function<void()> onClose) override;

    game::HouseAdCard BannerCard(int index) const override;

    // Card `index` with its picture at the full-screen card's size (panel: the native panel's),
    // drawn when asked for and kept only while some copy of the card holds it.
    static game::HouseAdCard DrawnCard(int index, bool panel = false);
    // Its texts, icon, mark and the shared strip only; the picture waits for DrawnCard.
    static const game::HouseAdCard& BannerParts(int index);

private:
    engine::GameObject* Overlay();
    engine::Ref<engine::GameObject> overlay_;
    engine::Ref<engine::GameObject> banner_;
};

} // namespace scenes
