/*
 * Keeps one AdController alive across scenes and turns the library's events into flags, reloads
 * and rewards. Awake claims the shared controller pointer and reads the ad units, and Start
 * requests the first interstitial and rewarded video, while banners and native ads wait until they
 * are asked for. Requests need admobOn and an installed library, and without them the calls end
 * quietly. The flags tell OnApplicationPause a return from an ad or the share sheet from a real
 * return to the game, and the closed handlers of interstitials and rewarded videos request the
 * next ad.
 */
#include "game/ads/AdController.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"

#include <exception>
#include <sstream>

namespace game {

namespace {

using engine::Log;

// Library failures never reach the player: the game goes on without the advertisement.
template <class Fn>
void Guarded(Fn&& fn) {
    // fn runs before Guarded returns, so the callers' by-reference captures still exist. An
    // exception ends the rest of fn only.
    try {
        fn();
    } catch (const std::exception& e) {
        Log(std::string("Admob - call failed: ") + e.what());
    } catch (...) {
        Log("Admob - call failed");
    }
}

// Stream formatting drops trailing zeros: 1.0 becomes "1", where std::to_string would give
// "1.000000".
std::string AmountText(double amount) {
    std::ostringstream s;
    s << amount;
    return s.str();
}

} // namespace

void AdController::Awake() {
    // A later scene may bring its own copy: it destroys its object and leaves before reading
    // settings or touching the shared pointer. Start and OnDestroy compare with controller too, so
    // such a copy neither loads ads nor clears the pointer.
    if (controller && controller != this) {
        engine::Destroy(&gameObject());
        return;
    }
    if (!controller) {
        engine::DontDestroyOnLoad(&gameObject());
        controller = this;
    }
    isIntrShowing = false;
    admobOn = engine::Application::SettingIsOn("ads_enabled");
    androidBanner = engine::Application::Setting("ad_banner_unit");
    androidInterstitial = engine::Application::Setting("ad_interstitial_unit");
    androidRewardVideoAd = engine::Application::Setting("ad_rewarded_unit");
    nativeAndroidAd = engine::Application::Setting("ad_native_unit");
}

void AdController::Start() {
    if (controller != this) return;
    loadAdmobInterstitial();
    RequestRewardBasedVideo();
}

void AdController::OnDestroy() {
    if (controller != this) return;
    controller = nullptr;
    if (bannerViewAdmob) bannerViewAdmob->Destroy();
    if (interstitialAdMob) interstitialAdMob->Destroy();
    if (rewardBasedVideo) {
        // The instance outlives us: leave no handler of ours on it.
        RewardBasedVideoAd& v = *rewardBasedVideo;
        v.OnAdLoaded = nullptr;
        v.OnAdFailedToLoad = nullptr;
        v.OnAdOpening = nullptr;
        v.OnAdStarted = nullptr;
        v.OnAdRewarded = nullptr;
        v.OnAdClosed = nullptr;
        v.OnAdLeavingApplication = nullptr;
        rewardBasedVideo = nullptr;
    }
}

void AdController::OnApplicationPause(bool paused) {
    if (paused || controller != this) return;
    // A full-screen ad also arrives here as a pause and a resume (see HouseAdSdk::FullScreen).
    // Without the flags, closing an interstitial would lead straight to another
    // ShowAdmobInterstitial.
    if (isIntrShowing || isRewardAd || onShareTouch) {
        Log("GameResumed in if returns");
        // The flags outlast the first resume: if it comes at 10 s they clear at 13 s, and another
        // resume at 12 s still shows nothing.
        Invoke([this] { ResetBool(); }, RESET_DELAY);
    } else {
        ShowAdmobInterstitial();
    }
}

void AdController::ResetBool() {
    isIntrShowing = false;
    isRewardAd = false;
    onShareTouch = false;
}

// ---------------------------------------------------------------- banner

void AdController::ShowAdmobBanner() {
    // The flag is raised by the opening event, not by loading, so a call made while an untouched
    // banner is displayed passes on to LoadAdmodBanner, which replaces the view.
    if (isBottomBannerShowing) {
        Log("Bottom is Already Showing Return");
        return;
    }
    LoadAdmodBanner();
}

void AdController::HideAdmobBanner() {
    if (!bannerViewAdmob) return;
    Log("Hide Banner");
    Guarded([&] { bannerViewAdmob->Destroy(); });
    bannerViewAdmob.reset();
    // Destroy raises no event, so no handler would lower the flag.
    isBottomBannerShowing = false;
}

void AdController::LoadAdmodBanner() {
    AdSdk* sdk = AdSdk::current;
    if (!admobOn || !sdk) return;
    Guarded([&] {
        // A second request (a classic restart keeps the banner) replaces the older view, so
        // banners never pile up on the screen.
        if (bannerViewAdmob) bannerViewAdmob->Destroy();
        bannerViewAdmob.reset();
        bannerViewAdmob =
            sdk->CreateBannerView(androidBanner, AdSize::SmartBanner, AdPosition::Bottom);
        if (!bannerViewAdmob) return;
        bannerViewAdmob->events = BannerEvents();
        bannerViewAdmob->LoadAd(AdRequest::Default());
    });
}

AdEvents AdController::BannerEvents() {
    // The handlers hold a Ref rather than a bare this and test it before use, since a library
    // event may arrive after the component is gone.
    engine::Ref<AdController> self(this);
    AdEvents e;
    e.OnAdLoaded = [] { Log("Admob - HandleAdLoaded event received."); };
    e.OnAdFailedToLoad = [self](const std::string& message) {
        Log("Admob - HandleFailedToReceiveAd event received with message: " + message);
        if (self) self->isBottomBannerShowing = false;
    };
    e.OnAdOpening = [self] {
        Log("Admob - HandleAdOpened event received");
        if (self) self->isBottomBannerShowing = true;
    };
    e.OnAdClosed = [self] {
        Log("Admob - HandleAdClosed event received");
        if (self) self->isBottomBannerShowing = false;
    };
    e.OnAdLeavingApplication = [self] {
        Log("Admob - HandleAdLeftApplication event received");
        if (self) self->isBottomBannerShowing = false;
    };
    return e;
}

// ---------------------------------------------------------------- interstitial

void AdController::ShowAdmobInterstitial() {
    if (interstitialAdMob && interstitialAdMob->IsLoaded()) {
        // Raised before Show, so that the resume that follows the ad finds it set; ResetBool
        // lowers it again.
        isIntrShowing = true;
        Guarded([&] { interstitialAdMob->Show(); });
        return;
    }
    Log("Interstitial Ad is not loaded/failed to load so directly call event ");
    loadAdmobInterstitial();
}

void AdController::loadAdmobInterstitial() {
    AdSdk* sdk = AdSdk::current;
    if (!admobOn || !sdk) return;
    Guarded([&] {
        // The old ad is destroyed before its replacement is made, so a load still pending in a
        // HouseInterstitial is dropped and cannot report later.
        if (interstitialAdMob) interstitialAdMob->Destroy();
        interstitialAdMob = sdk->CreateInterstitial(androidInterstitial);
        if (!interstitialAdMob) return;
        interstitialAdMob->events = InterstitialEvents();
        interstitialAdMob->LoadAd(AdRequest::Default());
    });
}

AdEvents AdController::InterstitialEvents() {
    engine::Ref<AdController> self(this);
    AdEvents e;
    e.OnAdLoaded = [] { Log("Admob - HandleInterstitialLoaded event received."); };
    e.OnAdFailedToLoad = [](const std::string& message) {
        Log("Admob - HandleInterstitialFailedToLoad event received with message: " + message);
    };
    e.OnAdOpening = [] { Log("Admob - HandleInterstitialOpened event received"); };
    e.OnAdClosed = [self] {
        Log("Admob - HandleInterstitialClosed event received");
        // The next ad is requested RELOAD_DELAY after closing, and self is tested twice because
        // the component may go away during that second.
        if (self)
            self->Invoke(
                [self] {
                    if (self) self->loadAdmobInterstitial();
                },
                RELOAD_DELAY);
    };
    e.OnAdLeavingApplication = [] {
        Log("Admob - HandleInterstitialLeftApplication event received");
    };
    return e;
}

// ---------------------------------------------------------------- rewarded video

void AdController::showRewardVideo(int32_t bNumber) {
    // Stored even when nothing is loaded, and read later by the payout handler. After
    // showRewardVideo(2) the reward raises onVideoCompleted with 2, provided no other call has
    // changed the number meanwhile.
    currentBooster = bNumber;
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        Log("Admob - showRewardVideo");
        isRewardAd = true;
        Guarded([&] { rewardBasedVideo->Show(); });
        return;
    }
    Log("Admob - not loaded video");
    buildRewardVideo();
}

void AdController::RequestRewardBasedVideo() {
    AdSdk* sdk = AdSdk::current;
    if (!admobOn || !sdk) return;
    rewardBasedVideo = &sdk->RewardBasedVideoInstance();
    // HouseRewarded looks up its handler fields when a result is delivered, not in LoadAd, so
    // handlers attached after this request still receive it.
    buildRewardVideo();
    if (!rewardBasedEventHandlersSet) {
        SubscribeRewardedEvents();
        rewardBasedEventHandlersSet = true;
    }
}

void AdController::buildRewardVideo() {
    if (!admobOn) return;
    if (!rewardBasedVideo && AdSdk::current)
        rewardBasedVideo = &AdSdk::current->RewardBasedVideoInstance();
    if (!rewardBasedVideo) return;
    Log("Adunit rbuildRewardVideoewo - " + androidRewardVideoAd);
    Guarded([&] { rewardBasedVideo->LoadAd(AdRequest::Default(), androidRewardVideoAd); });
}

void AdController::SubscribeRewardedEvents() {
    engine::Ref<AdController> self(this);
    // rewardBasedVideo must be set: RequestRewardBasedVideo assigns it before calling here.
    RewardBasedVideoAd& v = *rewardBasedVideo;
    v.OnAdLoaded = [] { Log("HandleRewardBasedVideoLoaded event received"); };
    v.OnAdFailedToLoad = [](const std::string& message) {
        Log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    };
    v.OnAdOpening = [] { Log("HandleRewardBasedVideoOpened event received"); };
    v.OnAdStarted = [] { Log("HandleRewardBasedVideoStarted event received"); };
    v.OnAdRewarded = [self](const std::string& type, double amount) {
        Log("HandleRewardBasedVideoRewarded event received for " + AmountText(amount) + " " + type);
        if (self) self->CheckReward(self->currentBooster);
    };
    v.OnAdClosed = [self] {
        Log("HandleRewardBasedVideoClosed event received");
        if (!self) return;
        // HouseRewarded reports the resume after this event, so the flag must still be up for
        // OnApplicationPause to skip the interstitial and schedule ResetBool.
        self->isRewardAd = true;
        self->buildRewardVideo();
    };
    v.OnAdLeavingApplication = [] { Log("HandleRewardBasedVideoLeftApplication event received"); };
}

std::unique_ptr<AdLoader>
AdController::LoadNativeAd(std::function<void(std::shared_ptr<NativeAd> ad)> onLoaded) {
    AdController* ads = controller;
    AdSdk* sdk = AdSdk::current;
    if (!ads || !ads->admobOn || !sdk) return nullptr;
    std::unique_ptr<AdLoader> loader = sdk->CreateAdLoader(ads->nativeAndroidAd);
    if (!loader) return nullptr;
    loader->OnUnifiedNativeAdLoaded = [onLoaded =
                                           std::move(onLoaded)](std::shared_ptr<NativeAd> ad) {
        Log("admob - Unified Native ad loaded.");
        if (onLoaded) onLoaded(std::move(ad));
    };
    loader->OnAdFailedToLoad = [](const std::string& message) {
        Log("admob - Native ad failed to load: " + message);
    };
    loader->LoadAd(AdRequest::Default());
    return loader;
}

void AdController::CheckReward(int32_t boosterNumber) {
    Log("Admob - Give Reward ");
    if (onVideoCompleted.HasHandlers()) {
        Log("call Event for extra time ");
        onVideoCompleted.Raise(boosterNumber);
    }
}

} // namespace game
