// The settings parser: any text leaves every setting readable.
#include "FuzzSupport.hpp"
#include "engine/Application.hpp"
#include "game/product/Product.hpp"

#include <cassert>

// libFuzzer calls this once, before the first input, so the product set up here serves every input
// that follows.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    game::Product::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Application::ParseSettings("settings.cfg", fuzz::Text(data, size));
    for (const char* key :
         {"store_host", "privacy_policy_url", "more_games_url", "ads_enabled", "ad_app_id",
          "ad_banner_unit", "ad_interstitial_unit", "ad_rewarded_unit", "ad_native_unit"}) {
        const std::string value = engine::Application::Setting(key);
        assert(value.find('\n') == std::string::npos);
    }
    // Runs while the parsed settings are still in force. Nothing it returns is looked at, so a
    // crash or sanitizer report is what would fail here.
    game::Product::StoreAppPage();
    // The settings are process-wide; without this reset one input's values would leak into the
    // next.
    engine::Application::ResetSettings();
    return 0;
}
