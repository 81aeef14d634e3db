// The settings that drive the ads: each line of the input is the value of one ad key in turn
// (the switch, the fill rate, the load times, the forced failures, the house-ad address). Any
// values leave the switch on or off, the numbers in their ranges, and an address that is handed
// on only percent-encoded.
#include "FuzzSupport.hpp"
#include "engine/Application.hpp"
#include "game/ads/HouseAdSdk.hpp"
#include "game/product/Product.hpp"

#include <algorithm>
#include <cassert>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    game::Product::Install();
    return 0;
}

namespace {

constexpr const char* AD_KEYS[] = {"ads_enabled", "ad_fill_rate",     "ad_load_min",
                                   "ad_load_max", "ad_force_failure", "house_ad_url"};

bool Hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Only RFC 3986 characters and whole %XX escapes, and none of $ ( ) '.
bool PlainAddress(std::string_view url) {
    constexpr std::string_view KEPT = "-._~:/?#[]@!&*+,;=";
    for (size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum || KEPT.find(c) != std::string_view::npos) continue;
        if (c != '%' || i + 2 >= url.size() || !Hex(url[i + 1]) || !Hex(url[i + 2])) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    std::string text;
    size_t start = 0;
    for (const char* key : AD_KEYS) {
        if (start > input.size()) break;
        const size_t end = std::min(input.find('\n', start), input.size());
        text += std::string(key) + " = " + std::string(input.substr(start, end - start)) + "\n";
        start = end + 1;
    }
    engine::Application::ParseSettings("settings.cfg", text);

    const std::string on = engine::Application::Setting("ads_enabled");
    assert(on == "0" || on == "1" || on == "true" || on == "false");
    assert(engine::Application::SettingIsOn("ads_enabled") == (on == "1" || on == "true"));

    const game::HouseAdSettings s = game::HouseAdSettings::FromApplication();
    assert(s.fillRate >= 0 && s.fillRate <= 1);
    assert(s.loadMin >= 0 && s.loadMin <= s.loadMax && s.loadMax <= 60);
    s.Fails("banner");

    const std::string encoded = engine::Application::PercentEncodeUrl(s.clickUrl);
    assert(PlainAddress(encoded));
    assert(engine::Application::PercentEncodeUrl(encoded) == encoded);
    // With no opener installed the address is only logged.
    engine::Application::OpenURL(s.clickUrl);
    engine::Application::ResetSettings();
    return 0;
}
