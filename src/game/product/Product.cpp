#include "game/product/Product.hpp"

#include "engine/Log.hpp"

#include <array>

#if !defined(GF_VERSION) || !defined(GF_PRODUCT_NAME) || !defined(GF_PRODUCT_ID)
#error "The name, identifier and version come from CMakeLists.txt: build through CMake"
#endif

namespace game {

namespace {

constexpr engine::AppIdentity IDENTITY{
    // Set beside project(VERSION), where the menu entry and AppStream data take them too.
    .productName = GF_PRODUCT_NAME,
    .identifier = GF_PRODUCT_ID,
    .version = GF_VERSION,
    // The preference store's folder (~/.local/share/Glimmerfizz/Glimmerfizz/ on Linux) holds
    // the player's progress, and the picture cache is ~/.cache/glimmerfizz/: never change them.
    .organisation = "Glimmerfizz",
    .application = "Glimmerfizz",
    .cacheFolder = "glimmerfizz",
};

using engine::SWITCH_CHOICES;

constexpr std::array<engine::SettingDefault, 17> SETTINGS{{
    {"store_host", "https://play.google.com"},
    // Empty: the privacy page shipped with the game (assets/privacy.html).
    {"privacy_policy_url", ""},
    {"more_games_url", "https://play.google.com/store/apps/developer?id=Glimmerfizz"},
    {"ads_enabled", "1", SWITCH_CHOICES},
    {"ad_app_id", "house-app"},
    {"ad_banner_unit", "house-banner"},
    {"ad_interstitial_unit", "house-interstitial"},
    {"ad_rewarded_unit", "house-rewarded"},
    {"ad_native_unit", "house-native"},
    // The desktop house ads: share of loads filled (0..1), seconds a load takes (drawn
    // between the two), loads that always fail ("none", "all" or a comma list of banner,
    // interstitial, rewarded, native), and the one address a tap on an ad opens.
    {"ad_fill_rate", "1"},
    {"ad_load_min", "0.3"},
    {"ad_load_max", "1.5"},
    {"ad_force_failure", "none"},
    {"house_ad_url", "https://play.google.com/store/apps/details?id=com.glimmerfizz.game"},
    // Seconds the house ads keep between two interstitials, and after the session starts
    // before the first; 0 switches the cap off.
    {"interstitial_min_seconds", "120"},
    // Parts the house ads' native ads come without, and parts whose registration they
    // refuse: "none" or a comma list of image, icon, headline, body, adchoices, cta.
    {"ad_native_missing", "none"},
    {"ad_native_refused", "none"},
}};

} // namespace

const engine::AppIdentity& Product::Identity() {
    return IDENTITY;
}

std::span<const engine::SettingDefault> Product::Settings() {
    return SETTINGS;
}

void Product::Install() {
    engine::Application::SetIdentity(IDENTITY);
    engine::Application::SetSettingsTable(SETTINGS);
    engine::Application::SetUrlStandIn(&StoreLinkStandIn);
}

std::string Product::StoreAppPage() {
    return engine::Application::Setting("store_host") +
           "/store/apps/details?id=" + std::string(IDENTITY.identifier);
}

std::string Product::StoreLinkStandIn(std::string_view url) {
    if (url != "market://details?id=" + std::string(IDENTITY.identifier)) return "";
    std::string page = StoreAppPage();
    engine::Log("Open URL: no store app for \"" + std::string(url) + "\"; opening " + page);
    return page;
}

} // namespace game
