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
    const game::HouseAdCard& Card(int index) const override;
    void ShowBanner(const game::HouseAdCard& card, std::function<void()> onClick) override;
    void HideBanner() override;
    void ShowInterstitial(const game::HouseAdCard& card, std::function<void()> onAction,
                          std::function<void()> onClose) override;
    void ShowRewarded(const game::HouseAdCard& card, float seconds,
                      std::function<void()> onRewarded, std::function<void()> onClose) override;

    // The cards, with their pictures; waits for BeginBaking's drawing, or draws them now.
    static const std::vector<game::HouseAdCard>& Cards();
    // Starts drawing the cards' pictures on other threads, so the first ad does not stall a
    // frame. Call once, early, from the main thread.
    static void BeginBaking();

private:
    engine::GameObject* Overlay();
    engine::Ref<engine::GameObject> overlay_;
    engine::Ref<engine::GameObject> banner_;
};

} // namespace scenes
