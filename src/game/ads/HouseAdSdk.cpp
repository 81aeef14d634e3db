/*
 * Acts as an ad network inside the game: ad objects ask HouseAdSdk for a load, get a card after a
 * simulated delay, and have HouseAdViews draw it. SimulateLoad settles the outcome of each request
 * and delivers it through the main thread, and taps and closings in the views come back as the
 * library's events. Ad objects keep a reference to the SDK, which must outlive them, while weak
 * alive_ tokens stop late results from reaching a deleted object. Full-screen ads also report
 * themselves as an application pause and resume, after the opening and closed events.
 */
#include "game/ads/HouseAdSdk.hpp"

#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/MainThread.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace game {

using engine::MainThread;

namespace {

// Runs an event handler on the main thread, unless its ad object is gone by then.
template <class Fn>
void Deliver(const std::weak_ptr<void>& alive, Fn fn) {
    // The token is tested when the posted work runs, not when it is posted, because the ad may be
    // deleted in between.
    MainThread::Post([alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

template <class Handler, class... Args>
void Call(const Handler& handler, Args&&... args) {
    // Calling an empty std::function throws std::bad_function_call, so unset handlers are skipped.
    if (handler) handler(std::forward<Args>(args)...);
}

// ---------------------------------------------------------------- banner

class HouseBanner : public BannerView {
public:
    explicit HouseBanner(HouseAdSdk& sdk) : sdk_(sdk) {}
    ~HouseBanner() override { Destroy(); }

    void LoadAd(const AdRequest&) override {
        if (destroyed_) return;
        sdk_.SimulateLoad(
            "banner", alive_,
            [this](int card) {
                // alive_ only tells that the object still exists. A banner destroyed but not yet
                // deleted passes that test, so the flag is checked as well.
                if (destroyed_) return;
                Call(events.OnAdLoaded);
                showing_ = true;
                std::weak_ptr<void> alive = alive_;
                sdk_.views().ShowBanner(sdk_.views().BannerCard(card), [this, alive] {
                    // The order matters: destroyed_ is a member and may be read only while the
                    // token shows that the object exists.
                    if (alive.expired() || destroyed_) return;
                    // A tap opens the ad's page: the banner opens, leaves the app, and closes
                    // its page again as the player comes back.
                    Deliver(alive, [this] { Call(events.OnAdOpening); });
                    sdk_.OpenClickUrl();
                    Deliver(alive, [this] { Call(events.OnAdLeavingApplication); });
                    Deliver(alive, [this] { Call(events.OnAdClosed); });
                });
            },
            [this](const std::string& message) {
                if (!destroyed_) Call(events.OnAdFailedToLoad, message);
            });
    }

    void Destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        // HideBanner takes no argument and cannot tell whose banner it removes, so a view that has
        // none on screen must not call it.
        if (showing_) sdk_.views().HideBanner();
        showing_ = false;
    }

private:
    HouseAdSdk& sdk_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool destroyed_ = false;
    bool showing_ = false;
};

// ---------------------------------------------------------------- interstitial

class HouseInterstitial : public InterstitialAd {
public:
    explicit HouseInterstitial(HouseAdSdk& sdk) : sdk_(sdk) {}

    void LoadAd(const AdRequest&) override {
        if (destroyed_) return;
        loaded_ = false;
        sdk_.SimulateLoad(
            "interstitial", alive_,
            [this](int card) {
                if (destroyed_) return;
                loaded_ = true;
                card_ = card;
                // The picture is drawn when the card is shown: a loaded ad may wait a whole
                // level, and its picture would weigh on the play screen all that time.
                Call(events.OnAdLoaded);
            },
            [this](const std::string& message) {
                if (!destroyed_) Call(events.OnAdFailedToLoad, message);
            });
    }
    bool IsLoaded() const override { return loaded_ && !destroyed_; }

    void Show() override {
        if (!IsLoaded()) return;
        loaded_ = false;
        // The frequency cap counts from here, the moment of showing, not from loading or closing.
        sdk_.InterstitialShown();
        // The handlers are copied: the game may replace this object while the ad is up.
        AdEvents e = events;
        MainThread::Post([e] {
            Call(e.OnAdOpening);
            HouseAdSdk::FullScreen(true);
        });
        // The callbacks capture the SDK pointer and the copied handlers instead of this, which may
        // be deleted before the player closes the card.
        HouseAdSdk* sdk = &sdk_;
        sdk_.views().ShowInterstitial(
            sdk_.views().Card(card_),
            [sdk, e] {
                sdk->OpenClickUrl();
                MainThread::Post([e] { Call(e.OnAdLeavingApplication); });
            },
            [e] {
                // Closed goes first, then the resume. AdController still has isIntrShowing set at
                // that point, so its OnApplicationPause schedules ResetBool instead of asking for
                // another interstitial.
                MainThread::Post([e] {
                    Call(e.OnAdClosed);
                    HouseAdSdk::FullScreen(false);
                });
            });
    }

    // Only marks the object: a load still on its way is discarded and IsLoaded turns false, but
    // nothing here takes down a card already on screen.
    void Destroy() override { destroyed_ = true; }

private:
    HouseAdSdk& sdk_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool loaded_ = false;
    bool destroyed_ = false;
    int card_ = 0;
};

// ---------------------------------------------------------------- rewarded video

class HouseRewarded : public RewardBasedVideoAd {
public:
    explicit HouseRewarded(HouseAdSdk& sdk) : sdk_(sdk) {}

    void LoadAd(const AdRequest&, const std::string&) override {
        // One instance serves the whole game, so a request during a load or with a video in hand
        // is dropped, and AdController need not check before asking.
        if (loading_ || loaded_) return;
        loading_ = true;
        sdk_.SimulateLoad(
            "rewarded", alive_,
            [this](int card) {
                loading_ = false;
                loaded_ = true;
                card_ = card;
                Call(OnAdLoaded);
            },
            [this](const std::string& message) {
                // Cleared on failure too; otherwise the guard in LoadAd would refuse every later
                // request.
                loading_ = false;
                Call(OnAdFailedToLoad, message);
            });
    }
    bool IsLoaded() const override { return loaded_; }

    void Show() override {
        if (!loaded_) return;
        // Cleared at showing, so the reload that AdController requests from OnAdClosed passes the
        // guard in LoadAd.
        loaded_ = false;
        std::weak_ptr<void> alive = alive_;
        // Unlike the interstitial's, these handlers are read when the event is delivered, so
        // clearing them, as AdController::OnDestroy does, silences a video already on screen.
        Deliver(alive, [this] {
            Call(OnAdOpening);
            Call(OnAdStarted);
            HouseAdSdk::FullScreen(true);
        });
        sdk_.views().ShowRewarded(
            sdk_.views().Card(card_), sdk_.settings().rewardSeconds,
            [this, alive] {
                Deliver(alive, [this] { Call(OnAdRewarded, std::string("reward"), 1.0); });
            },
            [this, alive] {
                sdk_.OpenClickUrl();
                Deliver(alive, [this] { Call(OnAdLeavingApplication); });
            },
            [this, alive] {
                Deliver(alive, [this] {
                    Call(OnAdClosed);
                    HouseAdSdk::FullScreen(false);
                });
            });
    }

private:
    HouseAdSdk& sdk_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool loading_ = false;
    bool loaded_ = false;
    int card_ = 0;
};

// ---------------------------------------------------------------- native ads

class HouseNativeAd : public NativeAd {
public:
    HouseNativeAd(HouseAdSdk& sdk, const HouseAdCard& card) : sdk_(sdk), card_(card) {
        // The parts the settings say this network's ads come without.
        const HouseAdSettings& s = sdk.settings();
        if (s.NativeLacks("image")) card_.image = {};
        if (s.NativeLacks("icon")) card_.icon = {};
        if (s.NativeLacks("adchoices")) card_.adChoices = {};
        if (s.NativeLacks("headline")) card_.headline.clear();
        if (s.NativeLacks("body")) card_.body.clear();
        if (s.NativeLacks("cta")) card_.callToAction.clear();
    }

    std::vector<engine::Sprite> GetImageTextures() const override {
        if (destroyed_ || !card_.image) return {};
        return {card_.image};
    }
    engine::Sprite GetIconTexture() const override {
        return destroyed_ ? engine::Sprite{} : card_.icon;
    }
    engine::Sprite GetAdChoicesLogoTexture() const override {
        return destroyed_ ? engine::Sprite{} : card_.adChoices;
    }
    std::string GetHeadlineText() const override { return destroyed_ ? "" : card_.headline; }
    std::string GetBodyText() const override { return destroyed_ ? "" : card_.body; }
    std::string GetCallToActionText() const override {
        return destroyed_ ? "" : card_.callToAction;
    }

    bool RegisterImageGameObjects(const std::vector<engine::GameObject*>& objects) override {
        // An empty list is refused explicitly, since std::all_of is true for one; a single null
        // entry refuses the whole list.
        return !destroyed_ && !objects.empty() && !sdk_.settings().NativeRefuses("image") &&
               std::all_of(objects.begin(), objects.end(), [](auto* o) { return o != nullptr; });
    }
    bool RegisterIconImageGameObject(engine::GameObject* o) override { return Accept(o, "icon"); }
    bool RegisterHeadlineTextGameObject(engine::GameObject* o) override {
        return Accept(o, "headline");
    }
    bool RegisterBodyTextGameObject(engine::GameObject* o) override { return Accept(o, "body"); }
    bool RegisterAdChoicesLogoGameObject(engine::GameObject* o) override {
        return Accept(o, "adchoices");
    }
    bool RegisterCallToActionGameObject(engine::GameObject* o) override {
        if (!Accept(o, "cta")) return false;
        auto* button = o->GetComponent<engine::Button>();
        if (!button) return false;
        std::weak_ptr<void> alive = alive_;
        HouseAdSdk* sdk = &sdk_;
        // The button can outlive the ad, so its handler holds the weak token and the SDK rather
        // than this.
        button->onClick = [alive, sdk] {
            if (!alive.expired()) sdk->OpenClickUrl();
        };
        return true;
    }
    void Destroy() override {
        destroyed_ = true;
        // This was the only strong token, so call-to-action buttons registered earlier stop
        // opening the page.
        alive_.reset();
        card_.image = {}; // a destroyed ad holds its picture no longer
    }

private:
    bool Accept(engine::GameObject* o, std::string_view part) const {
        return !destroyed_ && o != nullptr && !sdk_.settings().NativeRefuses(part);
    }

    HouseAdSdk& sdk_;
    HouseAdCard card_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool destroyed_ = false;
};

class HouseLoader : public AdLoader {
public:
    explicit HouseLoader(HouseAdSdk& sdk) : sdk_(sdk) {}

    // The loader has no Destroy: deleting it expires alive_ and drops the pending result. The ad
    // it delivers is shared and may outlive the loader, but not the SDK it refers to.
    void LoadAd(const AdRequest&) override {
        sdk_.SimulateLoad(
            "native", alive_,
            [this](int card) {
                Call(OnUnifiedNativeAdLoaded,
                     std::shared_ptr<NativeAd>(
                         std::make_shared<HouseNativeAd>(sdk_, sdk_.views().PanelCard(card))));
            },
            [this](const std::string& message) { Call(OnAdFailedToLoad, message); });
    }

private:
    HouseAdSdk& sdk_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The comma-separated words of a list, trimmed.
std::vector<std::string_view> Kinds(std::string_view list) {
    // The results are views into list, so the string behind it must outlive them. From "banner,
    // ,native" the loop cuts "banner", then " ", which trims to nothing and is skipped, then
    // "native". Only spaces are trimmed, not tabs.
    std::vector<std::string_view> out;
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (!item.empty()) out.push_back(item);
        // This must leave before the next line: npos + 1 wraps to 0, so nothing would be removed
        // and the loop would not end.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return out;
}

bool ParseFloat(const std::string& text, float& out) {
    std::istringstream in(text);
    float v = 0;
    // The whole text must be the number: "0.5" reads to the end and passes, while "0.5s" and "0.5
    // " leave a character behind and fail. On failure out keeps its value.
    if (!(in >> v) || !in.eof()) return false;
    out = v;
    return true;
}

} // namespace

// ---------------------------------------------------------------- settings

HouseAdSettings HouseAdSettings::FromApplication() {
    using engine::Application;
    HouseAdSettings s;
    // The bounds themselves are allowed. A setting that is refused leaves the field at the default
    // it had in s.
    auto number = [](const char* key, float& field, float lo, float hi) {
        std::string text = Application::Setting(key);
        float v = 0;
        if (!ParseFloat(text, v) || v < lo || v > hi) {
            engine::Log(std::string("House ads: setting ") + key + " = \"" + engine::Echo(text) +
                        "\" is not a number in " + std::to_string(lo) + ".." + std::to_string(hi) +
                        "; keeping " + std::to_string(field));
            return;
        }
        field = v;
    };
    number("ad_fill_rate", s.fillRate, 0, 1);
    number("ad_load_min", s.loadMin, 0, 60);
    number("ad_load_max", s.loadMax, 0, 60);
    number("interstitial_min_seconds", s.interstitialMinSeconds, 0, 86400);
    // SimulateLoad takes loadMin as the start of the range, so a reversed pair such as 5 and 2 is
    // turned into 2 to 5.
    if (s.loadMax < s.loadMin) std::swap(s.loadMin, s.loadMax);
    s.forcedFailure = Application::Setting("ad_force_failure");
    // A misspelt kind would silently fail nothing: say so.
    for (std::string_view item : Kinds(s.forcedFailure))
        if (item != "none" && item != "all" && item != "banner" && item != "interstitial" &&
            item != "rewarded" && item != "native")
            engine::Log("House ads: ad_force_failure: unknown kind \"" +
                        engine::EscapeForLog(item) +
                        "\" ignored (none, all, banner, interstitial, rewarded, native)");
    s.clickUrl = Application::Setting("house_ad_url");
    auto parts = [](const char* key, std::string& field) {
        field = Application::Setting(key);
        for (std::string_view item : Kinds(field))
            if (item != "none" && item != "image" && item != "icon" && item != "headline" &&
                item != "body" && item != "adchoices" && item != "cta")
                engine::Log(std::string("House ads: ") + key + ": unknown part \"" +
                            engine::EscapeForLog(item) +
                            "\" ignored (none, image, icon, headline, body, adchoices, cta)");
    };
    parts("ad_native_missing", s.nativeMissing);
    parts("ad_native_refused", s.nativeRefused);
    return s;
}

namespace {
bool Listed(std::string_view list, std::string_view part) {
    // Whole words are compared, with case: neither "icons" nor "Icon" lists "icon". The word
    // "none" has no special effect, so "none, icon" still lists the icon.
    for (std::string_view item : Kinds(list))
        if (item == part) return true;
    return false;
}
} // namespace

bool HouseAdSettings::NativeLacks(std::string_view part) const {
    return Listed(nativeMissing, part);
}

bool HouseAdSettings::NativeRefuses(std::string_view part) const {
    return Listed(nativeRefused, part);
}

bool HouseAdSettings::Fails(std::string_view kind) const {
    for (std::string_view item : Kinds(forcedFailure))
        if (item == "all" || item == kind) return true;
    return false;
}

// ---------------------------------------------------------------- the library

HouseAdSdk::HouseAdSdk(HouseAdSettings settings, HouseAdViews& views, uint64_t seed)
    : settings_(std::move(settings)), views_(views), rng_(seed) {}

HouseAdSdk::~HouseAdSdk() {
    if (AdSdk::current == this) AdSdk::Install(nullptr);
}

std::unique_ptr<BannerView> HouseAdSdk::CreateBannerView(const std::string&, AdSize, AdPosition) {
    return std::make_unique<HouseBanner>(*this);
}

std::unique_ptr<InterstitialAd> HouseAdSdk::CreateInterstitial(const std::string&) {
    return std::make_unique<HouseInterstitial>(*this);
}

RewardBasedVideoAd& HouseAdSdk::RewardBasedVideoInstance() {
    // Made on first use and kept as long as the SDK, so the pointer AdController stores stays
    // valid until the SDK goes.
    if (!rewarded_) rewarded_ = std::make_unique<HouseRewarded>(*this);
    return *rewarded_;
}

std::unique_ptr<AdLoader> HouseAdSdk::CreateAdLoader(const std::string&) {
    return std::make_unique<HouseLoader>(*this);
}

void HouseAdSdk::SimulateLoad(std::string_view kind, std::weak_ptr<void> alive,
                              std::function<void(int card)> done,
                              std::function<void(const std::string&)> failed) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // With loadMin 1, loadMax 3 and a draw of 0.25 the latency is 1 + 2 * 0.25 = 1.5 s. Both draws
    // are made whatever the outcome, so a forced failure does not shift the random sequence of a
    // given seed.
    float latency = settings_.loadMin + (settings_.loadMax - settings_.loadMin) * unit(rng_);
    bool filled = unit(rng_) < settings_.fillRate;
    // An empty message means success. The reasons are tried in order: forced failure, no fill or
    // no cards, and for interstitials the frequency cap, which is thus judged at request time, not
    // at showing.
    std::string message;
    if (settings_.Fails(kind))
        message = "house ads: forced failure (" + std::string(kind) + ")";
    else if (!filled || views_.CardCount() == 0)
        message = "house ads: no fill";
    else if (kind == "interstitial")
        message = InterstitialCap();
    // Cards take turns across the ad kinds, and a failed request uses up its turn too: with 3
    // cards a counter of 4 gives card 1. The test avoids a remainder by zero.
    int card = views_.CardCount() > 0 ? nextCard_++ % views_.CardCount() : 0;
    MainThread::PostAfter(
        latency, [alive, done = std::move(done), failed = std::move(failed), message, card] {
            // done and failed hold a bare this of the requesting object, so neither may run once
            // its token has expired.
            if (alive.expired()) return;
            if (message.empty())
                done(card);
            else
                failed(message);
        });
}

void HouseAdSdk::InterstitialShown() {
    lastInterstitial_ = engine::Time::unscaledTimeAsDouble;
}

// Returns the refusal text, or an empty string when an interstitial may load. With a cap of 60, a
// session 45 s old is told 15 s to go; after a showing at 100 s, a request at 111 s is told 11 s
// ago and 49 s to go. A cap of 0 turns both checks off.
std::string HouseAdSdk::InterstitialCap() const {
    const double cap = double(settings_.interstitialMinSeconds);
    if (cap <= 0) return {};
    const double now = engine::Time::unscaledTimeAsDouble;
    // Rounded up: 1.7 s left reads as 2, and a cap still in force does not read as 0.
    auto left = [cap](double since) { return std::to_string(int(std::ceil(cap - since))); };
    if (now < cap)
        return "house ads: no fill (frequency cap: the session is younger than " +
               std::to_string(int(cap)) + " s, " + left(now) + " s to go)";
    // A clock behind the last show is a new session's (a new engine): the old show is gone.
    if (lastInterstitial_ >= 0 && now >= lastInterstitial_ && now - lastInterstitial_ < cap)
        return "house ads: no fill (frequency cap: the last interstitial was shown " +
               std::to_string(int(now - lastInterstitial_)) + " s ago, " +
               left(now - lastInterstitial_) + " s to go)";
    return {};
}

void HouseAdSdk::OpenClickUrl() const {
    engine::Application::OpenURL(settings_.clickUrl);
}

// The engine gets a pause when a full-screen ad comes up and a resume when it goes, the pair
// AdController::OnApplicationPause is written for. Being static, this can run from posted work
// that outlives the ad object. With no current engine nothing happens.
void HouseAdSdk::FullScreen(bool inFront) {
    if (engine::Engine* e = engine::Engine::Current()) e->FeedApplicationPause(inFront);
}

} // namespace game
