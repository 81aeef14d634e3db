#pragma once
// An advertising library the test drives by hand: it records what the game asks of it, and
// the test decides what has loaded and raises the events, which reach the game, as the real
// ones do, through the main-thread queue at the start of the next frame.

#include "game/ads/AdSdk.hpp"

#include <memory>
#include <string>
#include <vector>

namespace test {

class ScriptedAdSdk;

class ScriptedBanner : public game::BannerView {
public:
    explicit ScriptedBanner(ScriptedAdSdk& sdk) : sdk_(sdk) {}
    ~ScriptedBanner() override;
    void LoadAd(const game::AdRequest&) override { ++loads; }
    void Destroy() override { destroyed = true; }
    int loads = 0;
    bool destroyed = false;

private:
    ScriptedAdSdk& sdk_;
};

class ScriptedInterstitial : public game::InterstitialAd {
public:
    explicit ScriptedInterstitial(ScriptedAdSdk& sdk) : sdk_(sdk) {}
    ~ScriptedInterstitial() override;
    void LoadAd(const game::AdRequest&) override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    void Show() override;
    void Destroy() override { destroyed = true; }
    bool loaded = false;
    int loads = 0;
    bool destroyed = false;

private:
    ScriptedAdSdk& sdk_;
};

class ScriptedRewarded : public game::RewardBasedVideoAd {
public:
    void LoadAd(const game::AdRequest&, const std::string& adUnitId) override {
        ++loads;
        unit = adUnitId;
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        ++shows;
        loaded = false;
    }
    bool loaded = false;
    int loads = 0;
    int shows = 0;
    std::string unit;
};

class ScriptedNativeAd : public game::NativeAd {
public:
    std::vector<engine::Sprite> images;
    engine::Sprite icon, adChoices;
    std::string headline, body, callToAction;
    // Registrations answer this.
    bool acceptRegistrations = true;
    // What was registered, by part name ("image", "icon", "headline", "body", "adchoices",
    // "cta").
    std::vector<std::string> registered;
    bool destroyed = false;

    std::vector<engine::Sprite> GetImageTextures() const override { return images; }
    engine::Sprite GetIconTexture() const override { return icon; }
    engine::Sprite GetAdChoicesLogoTexture() const override { return adChoices; }
    std::string GetHeadlineText() const override { return headline; }
    std::string GetBodyText() const override { return body; }
    std::string GetCallToActionText() const override { return callToAction; }
    bool RegisterImageGameObjects(const std::vector<engine::GameObject*>&) override {
        return Register("image");
    }
    bool RegisterIconImageGameObject(engine::GameObject*) override { return Register("icon"); }
    bool RegisterHeadlineTextGameObject(engine::GameObject*) override {
        return Register("headline");
    }
    bool RegisterBodyTextGameObject(engine::GameObject*) override { return Register("body"); }
    bool RegisterAdChoicesLogoGameObject(engine::GameObject*) override {
        return Register("adchoices");
    }
    bool RegisterCallToActionGameObject(engine::GameObject*) override { return Register("cta"); }
    void Destroy() override { destroyed = true; }

private:
    bool Register(const char* part) {
        registered.emplace_back(part);
        return acceptRegistrations;
    }
};

class ScriptedLoader : public game::AdLoader {
public:
    explicit ScriptedLoader(ScriptedAdSdk& sdk) : sdk_(sdk) {}
    ~ScriptedLoader() override;
    void LoadAd(const game::AdRequest&) override { ++loads; }
    int loads = 0;

private:
    ScriptedAdSdk& sdk_;
};

class ScriptedAdSdk : public game::AdSdk {
public:
    // Installs itself; uninstalls when destroyed.
    ScriptedAdSdk();
    ~ScriptedAdSdk() override;

    std::unique_ptr<game::BannerView> CreateBannerView(const std::string& adUnitId,
                                                       game::AdSize size,
                                                       game::AdPosition position) override;
    std::unique_ptr<game::InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    game::RewardBasedVideoAd& RewardBasedVideoInstance() override { return rewarded; }
    std::unique_ptr<game::AdLoader> CreateAdLoader(const std::string& adUnitId) override;

    // Live objects the game holds, newest last.
    std::vector<ScriptedBanner*> banners;
    std::vector<ScriptedInterstitial*> interstitials;
    std::vector<ScriptedLoader*> loaders;
    ScriptedRewarded rewarded;
    int bannersCreated = 0;
    int interstitialShows = 0;

    ScriptedBanner* banner() const { return banners.empty() ? nullptr : banners.back(); }
    ScriptedInterstitial* interstitial() const {
        return interstitials.empty() ? nullptr : interstitials.back();
    }
    ScriptedLoader* loader() const { return loaders.empty() ? nullptr : loaders.back(); }

    // Raises an event the way the library does: queued, delivered at the next frame's start.
    static void Raise(std::function<void()> event);
    // The newest loader hands over `ad`.
    void DeliverNative(std::shared_ptr<game::NativeAd> ad);
    // The rewarded video pays out: rewarded event, then closed.
    void PayOut(const std::string& type = "coins", double amount = 1);

private:
    friend class ScriptedBanner;
    friend class ScriptedInterstitial;
    friend class ScriptedLoader;
};

} // namespace test
