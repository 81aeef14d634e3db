#pragma once
// The game's one gateway to the advertising library: the banner at the bottom of the play
// screen, interstitials at screen changes and on returns from the background, and rewarded
// videos whose payout raises onVideoCompleted with the booster number. It survives scene
// loads; the first instance keeps the handle.

#include "engine/Component.hpp"
#include "game/ads/AdSdk.hpp"
#include "game/ads/VideoCompleteEvent.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

class AdController : public engine::Component {
public:
    static inline constinit AdController* controller = nullptr;
    // Raised with the booster number when a rewarded video pays out.
    static inline constinit VideoCompleteEvent onVideoCompleted{};
    // What a 3.0 s ResetBool and the 1.0 s interstitial reload wait for.
    static constexpr float RESET_DELAY = 3.0f;
    static constexpr float RELOAD_DELAY = 1.0f;

    // Master switch ("ads_enabled" in the settings): off, the controller asks the library
    // for nothing at all.
    bool admobOn = true;
    bool isBottomBannerShowing = false;
    // Set by sharing: the return from the share sheet shows no interstitial.
    bool onShareTouch = false;
    bool isIntrShowing = false;
    // A rewarded video is offered or shown; the countdown stands still.
    bool isRewardAd = false;
    std::string androidBanner;
    std::string androidInterstitial;
    std::string androidRewardVideoAd;
    std::string nativeAndroidAd;
    std::unique_ptr<BannerView> bannerViewAdmob;
    std::unique_ptr<InterstitialAd> interstitialAdMob;
    RewardBasedVideoAd* rewardBasedVideo = nullptr;
    // Booster number of the rewarded video being shown; 4 rewards nothing.
    int32_t currentBooster = 4;
    bool rewardBasedEventHandlersSet = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Back from the background: an interstitial, unless the app was away for an ad or the
    // share sheet (then the flags clear 3.0 s later).
    void OnApplicationPause(bool paused) override;

    // ---- What the game calls.
    void ShowAdmobBanner();
    // Destroys the banner view if there is one.
    void HideAdmobBanner();
    // Shows the loaded interstitial, or starts loading one.
    void ShowAdmobInterstitial();
    // Plays a rewarded video for booster number bNumber, or starts loading one (then no
    // reward follows).
    void showRewardVideo(int32_t bNumber);
    void HideNativeAdmob() {}
    // Asks for one native ad of the native unit, logging its loaded and failed events; the
    // ad goes to onLoaded on the main thread as long as the returned loader lives. Null (and
    // no request) without a controller, with ads off or without a library.
    static std::unique_ptr<AdLoader>
    LoadNativeAd(std::function<void(std::shared_ptr<NativeAd> ad)> onLoaded);

    // ---- Loading.
    void loadAdmobInterstitial();
    void LoadAdmodBanner();
    void RequestRewardBasedVideo();
    void buildRewardVideo();
    void CheckReward(int32_t boosterNumber);
    // Clears isIntrShowing, isRewardAd and onShareTouch.
    void ResetBool();

private:
    void SubscribeRewardedEvents();
    AdEvents BannerEvents();
    AdEvents InterstitialEvents();
};

} // namespace game
