/*
 * Stands in for the ad library: it hands out scripted ad objects and lets a test fire their
 * events. The caller owns each created object, while the lists here keep plain pointers that the
 * objects' destructors remove. Events are posted to the main-thread queue, so they run after the
 * raising call has returned. The objects hold a reference to this SDK, so it must outlive them.
 */
#include "support/ScriptedAdSdk.hpp"

#include "engine/MainThread.hpp"

#include <algorithm>

namespace test {

namespace {
template <class T>
void Forget(std::vector<T*>& list, T* item) {
    // remove only shifts the kept pointers forward; erase then cuts off the leftover tail.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

ScriptedBanner::~ScriptedBanner() {
    Forget(sdk_.banners, this);
}
ScriptedInterstitial::~ScriptedInterstitial() {
    Forget(sdk_.interstitials, this);
}
ScriptedLoader::~ScriptedLoader() {
    Forget(sdk_.loaders, this);
}

void ScriptedInterstitial::Show() {
    ++sdk_.interstitialShows;
    // Showing uses up the loaded ad, so a test sets loaded again before the next one.
    loaded = false;
}

ScriptedAdSdk::ScriptedAdSdk() {
    game::AdSdk::Install(this);
}

ScriptedAdSdk::~ScriptedAdSdk() {
    // Uninstalls only itself, so an SDK installed later stays in place.
    if (game::AdSdk::current == this) game::AdSdk::Install(nullptr);
}

std::unique_ptr<game::BannerView> ScriptedAdSdk::CreateBannerView(const std::string&, game::AdSize,
                                                                  game::AdPosition) {
    auto b = std::make_unique<ScriptedBanner>(*this);
    banners.push_back(b.get());
    ++bannersCreated;
    return b;
}

std::unique_ptr<game::InterstitialAd> ScriptedAdSdk::CreateInterstitial(const std::string&) {
    auto i = std::make_unique<ScriptedInterstitial>(*this);
    interstitials.push_back(i.get());
    return i;
}

std::unique_ptr<game::AdLoader> ScriptedAdSdk::CreateAdLoader(const std::string&) {
    auto l = std::make_unique<ScriptedLoader>(*this);
    loaders.push_back(l.get());
    return l;
}

void ScriptedAdSdk::Raise(std::function<void()> event) {
    engine::MainThread::Post(std::move(event));
}

void ScriptedAdSdk::DeliverNative(std::shared_ptr<game::NativeAd> ad) {
    ScriptedLoader* l = loader();
    if (!l) return;
    // The loader may be gone by the time the event runs, as with the real library.
    auto* sdk = this;
    Raise([sdk, l, ad] {
        // The pointer is only compared until it is found in the list, so a destroyed loader is
        // never dereferenced. The loader was chosen when the event was raised; one created since
        // then does not get the ad.
        if (std::find(sdk->loaders.begin(), sdk->loaders.end(), l) == sdk->loaders.end()) return;
        if (l->OnUnifiedNativeAdLoaded) l->OnUnifiedNativeAdLoaded(ad);
    });
}

void ScriptedAdSdk::PayOut(const std::string& type, double amount) {
    // Points into this object, so the SDK has to live until the queued event has run.
    ScriptedRewarded* v = &rewarded;
    Raise([v, type, amount] {
        if (v->OnAdRewarded) v->OnAdRewarded(type, amount);
        if (v->OnAdClosed) v->OnAdClosed();
    });
}

} // namespace test
