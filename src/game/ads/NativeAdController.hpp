#pragma once
// A world-space native ad panel: the ad's main image, icon and ad-choices logo drawn on
// sprite renderers in the scene. Nothing requests or hides it by itself: a scene that uses
// this panel kind calls RequestNativeAd and HideNativeAd.

#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "game/ads/AdSdk.hpp"

#include <memory>
#include <vector>

namespace game {

class NativeAdController : public engine::Component {
public:
    // The renderer of the panel's child 1, found at the start step.
    engine::Ref<engine::SpriteRenderer> LargeImage;
    std::vector<engine::Ref<engine::GameObject>> LargeImages;
    engine::Ref<engine::SpriteRenderer> IconImage;
    engine::Ref<engine::SpriteRenderer> AdTagImage;
    engine::Ref<engine::GameObject> panel;
    std::shared_ptr<NativeAd> nativeAd;
    bool unifiedNativeAdLoaded = false;
    bool componentLoaded = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RequestNativeAd();
    // Hides the panel, spends the ad and destroys the panel 0.1 s later.
    void HideNativeAd();

private:
    std::unique_ptr<AdLoader> loader;
};

} // namespace game
