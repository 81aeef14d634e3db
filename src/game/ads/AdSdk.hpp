#pragma once
// The advertising library as the game sees it: a banner view, interstitials, the one shared
// rewarded-video instance and a loader for native ads. Desktop builds get the house-ad SDK
// (HouseAdSdk); tests install a scripted one.
//
// Every event handler runs on the engine's main thread: an implementation raises events
// through engine::MainThread, whatever thread its own work runs on. A handler that is empty
// is skipped.

#include "engine/Sprite.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// An ad request; the game only ever sends the empty default one.
struct AdRequest {
    static AdRequest Default() { return {}; }
};

enum class AdSize { SmartBanner };
enum class AdPosition { Bottom };

// The events a banner view and an interstitial raise.
struct AdEvents {
    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    AdEvents events;
    // The banner shows itself once it has loaded.
    virtual void LoadAd(const AdRequest& request) = 0;
    // Removes the banner from the screen; no event follows.
    virtual void Destroy() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    AdEvents events;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded ad full screen; does nothing when none is loaded.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

// The library's single rewarded-video instance.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdStarted;
    // The reward type and amount the ad network reports.
    std::function<void(const std::string& type, double amount)> OnAdRewarded;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;

    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// One native ad: its parts, and the registrations that tell the network which scene objects
// show them (each registration answers whether it was accepted).
class NativeAd {
public:
    virtual ~NativeAd() = default;
    // Possibly empty.
    virtual std::vector<engine::Sprite> GetImageTextures() const = 0;
    // Empty sprites when the ad has none.
    virtual engine::Sprite GetIconTexture() const = 0;
    virtual engine::Sprite GetAdChoicesLogoTexture() const = 0;
    virtual std::string GetHeadlineText() const = 0;
    virtual std::string GetBodyText() const = 0;
    virtual std::string GetCallToActionText() const = 0;

    virtual bool RegisterImageGameObjects(const std::vector<engine::GameObject*>& objects) = 0;
    virtual bool RegisterIconImageGameObject(engine::GameObject* object) = 0;
    virtual bool RegisterHeadlineTextGameObject(engine::GameObject* object) = 0;
    virtual bool RegisterBodyTextGameObject(engine::GameObject* object) = 0;
    virtual bool RegisterAdChoicesLogoGameObject(engine::GameObject* object) = 0;
    virtual bool RegisterCallToActionGameObject(engine::GameObject* object) = 0;
    // The ad is spent: its registrations end and its parts stop responding.
    virtual void Destroy() = 0;
};

class AdLoader {
public:
    virtual ~AdLoader() = default;
    std::function<void(std::shared_ptr<NativeAd> ad)> OnUnifiedNativeAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    virtual void LoadAd(const AdRequest& request) = 0;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;

    // The installed library, or null: then no advertisement is ever requested.
    static inline constinit AdSdk* current = nullptr;
    // Installs `sdk` (not owned; null uninstalls).
    static void Install(AdSdk* sdk) { current = sdk; }

    virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual RewardBasedVideoAd& RewardBasedVideoInstance() = 0;
    // A loader that asks for unified native ads.
    virtual std::unique_ptr<AdLoader> CreateAdLoader(const std::string& adUnitId) = 0;
};

} // namespace game
