#pragma once
// A canvas panel that shows one native ad: it asks for an ad as soon as it exists and fills
// its parts on the first frame after the ad arrives; parts the ad lacks are hidden.

#include "engine/GameObject.hpp"
#include "engine/UI.hpp"
#include "game/ads/AdSdk.hpp"

#include <memory>

namespace game {

class NativeAdUICanvas : public engine::Component {
public:
    engine::Ref<engine::Image> largeImage;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> headlineText;
    engine::Ref<engine::Text> bodyText;
    // The button's first Text child carries the call-to-action.
    engine::Ref<engine::Button> callToAction;
    engine::Ref<engine::Image> adChoiceLogo;
    // The panel's own backdrop, shown once an ad has filled it: an unfilled panel is empty.
    engine::Ref<engine::GameObject> background;
    std::shared_ptr<NativeAd> nativeAd;
    bool unifiedNativeAdLoaded = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RequestNativeAd();

private:
    void Fill(NativeAd& ad);
    std::unique_ptr<AdLoader> loader;
};

} // namespace game
