#pragma once
// The desktop advertising library: it serves our own cross-promotion cards after a short
// simulated load, with a fill rate, a load latency and a forced failure mode taken from the
// settings, so every failure path can be seen in the window. Full-screen ads take the app to
// the background while they are in front, as they do on a phone. What it shows is drawn by
// a HouseAdViews the scenes provide.

#include "game/ads/AdSdk.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct HouseAdSettings {
    // Share of loads that are filled, 0..1 ("ad_fill_rate").
    float fillRate = 1;
    // Seconds a load takes, drawn evenly between the two ("ad_load_min", "ad_load_max").
    float loadMin = 0.3f;
    float loadMax = 1.5f;
    // "none", "all" or a comma list of banner, interstitial, rewarded, native
    // ("ad_force_failure"): those loads always fail.
    std::string forcedFailure = "none";
    // The only address a tap on an ad opens ("house_ad_url").
    std::string clickUrl;
    // Seconds the rewarded card runs before it pays out.
    float rewardSeconds = 5;
    // The frequency cap an ad network applies on its side ("interstitial_min_seconds"): no
    // interstitial fills until this many seconds have passed since the session started and
    // since the last one was shown; 0 switches the cap off.
    float interstitialMinSeconds = 120;
    // Parts the native ads come without ("ad_native_missing"), and parts whose registration
    // the SDK refuses ("ad_native_refused"): "none" or a comma list of image, icon, headline,
    // body, adchoices, cta. So a panel's every way of showing an incomplete ad can be seen.
    std::string nativeMissing = "none";
    std::string nativeRefused = "none";

    // From the application settings; a bad value is logged and its default kept.
    static HouseAdSettings FromApplication();
    bool Fails(std::string_view kind) const;
    bool NativeLacks(std::string_view part) const;
    bool NativeRefuses(std::string_view part) const;
};

// One card of our own: what the banner, the full-screen ads and the native panels show.
struct HouseAdCard {
    std::string headline;
    std::string body;
    std::string callToAction;
    engine::Sprite image;
    engine::Sprite icon;
    engine::Sprite adChoices;
    engine::Sprite strip;
};

// The screens of the house ads. Callbacks run on the main thread; a view calls onClose once.
class HouseAdViews {
public:
    virtual ~HouseAdViews() = default;
    virtual int CardCount() const = 0;
    // The whole card, its picture at the full-screen card's size. Cards are handed out by
    // value: a view that draws pictures on demand may let one go once no copy holds it.
    virtual HouseAdCard Card(int index) const = 0;
    // What the banner shows of a card: its texts, icon, mark and strip. The big picture may
    // still be undrawn; views that draw cards on demand keep the banner cheap with this.
    virtual HouseAdCard BannerCard(int index) const { return Card(index); }
    // The card as a native ad panel shows it: the picture drawn for the panel's smaller box.
    virtual HouseAdCard PanelCard(int index) const { return Card(index); }
    // The strip at the bottom of the screen; one at a time.
    virtual void ShowBanner(const HouseAdCard& card, std::function<void()> onClick) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial(const HouseAdCard& card, std::function<void()> onAction,
                                  std::function<void()> onClose) = 0;
    // Counts `seconds` down, then calls onRewarded; closing earlier pays nothing.
    // onAction is the card's call to action: it opens the ad's page, leaving the app.
    virtual void ShowRewarded(const HouseAdCard& card, float seconds,
                              std::function<void()> onRewarded, std::function<void()> onAction,
                              std::function<void()> onClose) = 0;
};

class HouseAdSdk : public AdSdk {
public:
    // views is not owned and must outlive the SDK; the seed drives fill and latency only.
    HouseAdSdk(HouseAdSettings settings, HouseAdViews& views, uint64_t seed);
    ~HouseAdSdk() override;

    std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    RewardBasedVideoAd& RewardBasedVideoInstance() override;
    std::unique_ptr<AdLoader> CreateAdLoader(const std::string& adUnitId) override;

    const HouseAdSettings& settings() const { return settings_; }

    // ---- Used by the SDK's own ad objects.
    // After a simulated load time, calls done(filled card index) or failed(message) on the
    // main thread, unless `alive` has expired by then.
    void SimulateLoad(std::string_view kind, std::weak_ptr<void> alive,
                      std::function<void(int card)> done,
                      std::function<void(const std::string&)> failed);
    HouseAdViews& views() { return views_; }
    // Opens the settings' address, the only one an ad may open.
    void OpenClickUrl() const;
    // A full-screen ad comes to the front (true) or leaves it (false).
    static void FullScreen(bool inFront);
    // An interstitial was shown now; the cap counts from here.
    void InterstitialShown();
    // Why an interstitial asked for now would not fill under the cap; empty when it may.
    std::string InterstitialCap() const;

private:
    HouseAdSettings settings_;
    HouseAdViews& views_;
    std::mt19937_64 rng_;
    int nextCard_ = 0;
    // Session seconds (the engine's unscaled clock) of the last interstitial shown, or < 0.
    double lastInterstitial_ = -1;
    std::unique_ptr<RewardBasedVideoAd> rewarded_;
};

} // namespace game
