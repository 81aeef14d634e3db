// The game as a product: what it gives the engine at start, its settings with their defaults
// (and the shipped settings file that lists them), and its store page.

#include "game/product/Product.hpp"
#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "support/Process.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

using engine::Application;
using game::Product;

namespace {

// Kept at file level because the engine is handed the plain function RecordUrl, which can carry no
// state of its own. It outlives a single test, so it is cleared before each group of checks that
// reads it.
std::vector<std::string> openedUrls;

// Copies the view into an owned string, since the caller's text need not outlive the call.
// Returning true reports the address as opened without starting a browser.
bool RecordUrl(std::string_view url) {
    openedUrls.emplace_back(url);
    return true;
}

} // namespace

TEST(Product, TheEngineReportsTheGamesIdentity) {
    const engine::AppIdentity& identity = Application::Identity();
    EXPECT_EQ(identity.productName, "Glimmerfizz");
    EXPECT_EQ(identity.identifier, "com.glimmerfizz.game");
    EXPECT_EQ(identity.version, GF_PROJECT_VERSION);
    // Where the player's progress and the kept pictures are: they never move.
    EXPECT_EQ(identity.organisation, "Glimmerfizz");
    EXPECT_EQ(identity.application, "Glimmerfizz");
    EXPECT_EQ(identity.cacheFolder, "glimmerfizz");
}

TEST(Product, BuiltInSettingsAndStorePage) {
    const struct {
        std::string_view key;
        std::string_view value;
    } cases[] = {
        {"store_host", "https://play.google.com"},
        {"privacy_policy_url", ""}, // the page shipped with the game
        {"more_games_url", "https://play.google.com/store/apps/developer?id=Glimmerfizz"},
        {"ads_enabled", "1"},
        {"ad_app_id", "house-app"},
        {"ad_banner_unit", "house-banner"},
        {"ad_interstitial_unit", "house-interstitial"},
        {"ad_rewarded_unit", "house-rewarded"},
        {"ad_native_unit", "house-native"},
        {"interstitial_min_seconds", "120"},
        {"house_ad_url", "https://play.google.com/store/apps/details?id=com.glimmerfizz.game"},
    };
    engine::LogCapture log;
    // The path does not exist, yet the load must succeed: with no file to read, the built-in
    // defaults stay in force.
    EXPECT_TRUE(Application::LoadSettings("/nonexistent/glimmerfizz/settings.txt"));
    for (const auto& c : cases)
        EXPECT_EQ(Application::Setting(c.key), c.value) << c.key;
    // The capture began before the load, so this covers both the absent file and the lookups
    // above.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Product::StoreAppPage(),
              "https://play.google.com/store/apps/details?id=com.glimmerfizz.game");
    // Only the host changes, so the page below must be built from the current setting at each
    // call. The text has no final newline, and its last line must still count.
    ASSERT_TRUE(Application::ParseSettings("settings.cfg", "store_host = https://store.example"));
    EXPECT_EQ(Product::StoreAppPage(),
              "https://store.example/store/apps/details?id=com.glimmerfizz.game");
}

// The shipped file shows every setting, commented out, with its built-in default: a setting
// added, dropped or changed on one side only shows here.
TEST(Product, TheShippedSettingsFileListsEverySettingWithItsDefault) {
    const std::string path = std::string(GF_SOURCE_DIR) + "/assets/settings.cfg";
    const std::string text = test::ReadFile(path);
    // Stops here on an unreadable file; otherwise the loop would find nothing and every setting
    // would be reported as not listed.
    ASSERT_FALSE(text.empty()) << path;
    std::set<std::string> listed;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then passes the size
        // and the loop ends.
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        // "# key = value", or "# key =" for an empty default.
        if (line.rfind("# ", 0) != 0) continue;
        line.remove_prefix(2);
        // For "# ads_enabled = 1" the view is now "ads_enabled = 1": equals is 11, the key is the
        // first 11 characters, and the value from 13 is " 1", trimmed to "1" below.
        const size_t equals = line.find(" =");
        if (equals == std::string_view::npos) continue;
        const std::string key(line.substr(0, equals));
        // Skips prose that happens to contain " =". A setting's key must therefore use only
        // lower-case letters and underscores to be counted as listed.
        if (key.empty() ||
            key.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string::npos)
            continue;
        std::string_view value = line.substr(equals + 2);
        // Drops just one space, so extra spacing before a value would make the comparison fail.
        if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        listed.insert(key);
        // Compares with the value in force, which is the built-in default only while nothing has
        // overridden it.
        EXPECT_EQ(std::string(value), Application::Setting(key)) << key;
    }
    for (const engine::SettingDefault& setting : Product::Settings())
        EXPECT_EQ(listed.count(std::string(setting.key)), 1u) << setting.key << " is not listed";
    // The loop above finds settings missing from the file; equal sizes also rule out listed keys
    // that the game does not have.
    EXPECT_EQ(listed.size(), Product::Settings().size());
    // The file read as it ships changes nothing and reports nothing.
    engine::LogCapture log;
    EXPECT_TRUE(Application::LoadSettings(path));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Product, TheAdsSwitchIsASwitch) {
    engine::LogCapture log;
    EXPECT_FALSE(Application::ParseSettings("settings.cfg", "ads_enabled = off\n"));
    // A refused value leaves the setting as it was, here on by its default of "1".
    EXPECT_TRUE(Application::SettingIsOn("ads_enabled"));
    EXPECT_TRUE(log.Contains(
        "Application: settings.cfg:1: ads_enabled = \"off\" is not 0, 1, true or false; ignored"));
    EXPECT_TRUE(Application::ParseSettings("settings.cfg", "ads_enabled = false\n"));
    EXPECT_FALSE(Application::SettingIsOn("ads_enabled"));
}

TEST(Product, TheGamesOwnStoreAddressOpensTheStoresWebPage) {
    openedUrls.clear();
    Application::SetUrlOpener(&RecordUrl);
    engine::LogCapture log;
    EXPECT_TRUE(Application::OpenURL("market://details?id=com.glimmerfizz.game"));
    const std::string page = "https://play.google.com/store/apps/details?id=com.glimmerfizz.game";
    // Comparing the whole list shows that the opener ran exactly once, and with the web page
    // rather than the market address.
    EXPECT_EQ(openedUrls, std::vector<std::string>({page}));
    EXPECT_TRUE(log.Contains("Open URL: no store app for \"market://details?id=com.glimmerfizz."
                             "game\"; opening " +
                             page));
    EXPECT_TRUE(log.Contains("Open URL: " + page));
    // The page follows the settings' store address.
    ASSERT_TRUE(Application::ParseSettings("settings.cfg", "store_host = https://store.example\n"));
    openedUrls.clear();
    EXPECT_TRUE(Application::OpenURL("market://details?id=com.glimmerfizz.game"));
    EXPECT_EQ(openedUrls,
              std::vector<std::string>(
                  {"https://store.example/store/apps/details?id=com.glimmerfizz.game"}));
    // Any other store address is refused, as before.
    openedUrls.clear();
    // This begins with the accepted address, so matching by prefix alone would let it through.
    EXPECT_FALSE(Application::OpenURL("market://details?id=com.glimmerfizz.game&x=1"));
    EXPECT_FALSE(Application::OpenURL("market://details?id=com.other.game"));
    // A refusal must happen before the opener is called, not just return false.
    EXPECT_TRUE(openedUrls.empty());
    // Takes the recorder out again so that it does not stay installed after this test.
    Application::SetUrlOpener(nullptr);
}
