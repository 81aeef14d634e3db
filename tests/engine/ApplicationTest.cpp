#include "engine/Application.hpp"
#include "engine/Resources.hpp"

#include "engine/Log.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

constinit std::vector<std::string>* openedUrls = nullptr;
constinit bool openerResult = true;

bool RecordingOpener(std::string_view url) {
    openedUrls->emplace_back(url);
    return openerResult;
}

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        openedUrls = &opened_;
        openerResult = true;
        Application::SetUrlOpener(&RecordingOpener);
    }
    void TearDown() override {
        Application::SetUrlOpener(nullptr);
        Application::ResetSettings();
        Application::ResetQuit();
        openedUrls = nullptr;
        if (!dir_.empty()) {
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
    }

    std::string WriteSettings(const std::string& text) {
        std::string pattern = (fs::path(testing::TempDir()) / "settingsXXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        const std::string path = (dir_ / "settings.txt").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::vector<std::string> opened_;
    fs::path dir_;
};

} // namespace

TEST_F(ApplicationTest, OnlyPlainWebAddressesAreOpened) {
    struct Case {
        std::string_view url;
        std::string_view logLine;
        bool passed;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.glimmerfizz.game",
         "Open URL: https://play.google.com/store/apps/details?id=com.glimmerfizz.game", true},
        {"http://glimmerfizz.example/a#b", "Open URL: http://glimmerfizz.example/a#b", true},
        {"HTTPS://glimmerfizz.example", "Open URL: HTTPS://glimmerfizz.example", true},
        {"file:///etc/passwd", R"(Open URL: refused "file:///etc/passwd")", false},
        {"javascript:alert(1)", "Open URL: refused \"javascript:alert(1)\"", false},
        {"market://details?id=x", R"(Open URL: refused "market://details?id=x")", false},
        {"https://", R"(Open URL: refused "https://")", false},
        {"https:///etc/passwd", R"(Open URL: refused "https:///etc/passwd")", false},
        {"https://a.example/\n--arg", R"(Open URL: refused "https://a.example/\n--arg")", false},
        {"https://a.example/\x7F", R"(Open URL: refused "https://a.example/\x7F")", false},
        {" https://a.example", R"(Open URL: refused " https://a.example")", false},
        {"", R"(Open URL: refused "")", false},
    };
    for (const Case& c : cases) {
        opened_.clear();
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.passed) << c.logLine;
        EXPECT_EQ(log.Lines(), std::vector<std::string>({std::string(c.logLine)}));
        EXPECT_EQ(opened_, c.passed ? std::vector<std::string>({std::string(c.url)})
                                    : std::vector<std::string>())
            << c.logLine;
    }

    LogCapture log;
    openerResult = false;
    EXPECT_FALSE(Application::OpenURL("https://a.example"));
    Application::SetUrlOpener(nullptr);
    EXPECT_TRUE(Application::OpenURL("https://a.example"));
    EXPECT_EQ(log.Count("Open URL: https://a.example"), 2u);
}

TEST_F(ApplicationTest, AnAddressIsPercentEncodedBeforeItIsHandedOn) {
    const struct {
        std::string_view url;
        std::string_view opened;
    } cases[] = {
        {"https://a.example/x y", "https://a.example/x%20y"},
        {"https://a.example/?q=\"$(touch /tmp/x)\"&r=`id`",
         "https://a.example/?q=%22%24%28touch%20/tmp/x%29%22&r=%60id%60"},
        {"https://a.example/it's", "https://a.example/it%27s"},
        {"https://a.example/caf\xC3\xA9", "https://a.example/caf%C3%A9"},
        {"https://a.example/<b>{c}|d\\e^f", "https://a.example/%3Cb%3E%7Bc%7D%7Cd%5Ce%5Ef"},
        // Valid escapes stay; a '%' that starts none is itself escaped.
        {"https://a.example/100%25/%zz%4", "https://a.example/100%25/%25zz%254"},
        {"https://a.example/%e2%82%AC", "https://a.example/%e2%82%AC"},
        // The reserved characters keep their meaning.
        {"https://u:p@a.example:8080/a;b/c?d=e&f=g+h,i!j*k#l", ""},
        {"https://[2001:db8::1]/~x-y_z.", ""},
    };
    for (const auto& c : cases) {
        opened_.clear();
        const std::string expected(c.opened.empty() ? c.url : c.opened);
        EXPECT_EQ(Application::PercentEncodeUrl(c.url), expected);
        LogCapture log;
        EXPECT_TRUE(Application::OpenURL(c.url)) << c.url;
        EXPECT_EQ(opened_, std::vector<std::string>({expected}));
        EXPECT_TRUE(log.Contains("Open URL: " + expected)) << c.url;
    }
}

TEST_F(ApplicationTest, APageShippedWithTheGameOpensFromTheAssetsFolderAndNothingElseLocal) {
    WriteSettings("");
    fs::create_directories(dir_ / "my assets" / "Maps");
    std::ofstream(dir_ / "my assets" / "privacy.html") << "<p>page</p>";
    std::ofstream(dir_ / "outside.html") << "<p>other</p>";
    Resources::SetRoot((dir_ / "my assets").string());
    const std::string page = Application::FileUrl((dir_ / "my assets" / "privacy.html").string());
    EXPECT_EQ(page.rfind("file:///", 0), 0u);
    EXPECT_NE(page.find("/my%20assets/privacy.html"), std::string::npos) << page;
    EXPECT_TRUE(Application::OpenURL(page));
    EXPECT_EQ(opened_, std::vector<std::string>({page}));
    const std::string refused[] = {
        Application::FileUrl((dir_ / "outside.html").string()),
        Application::FileUrl((dir_ / "my assets" / ".." / "outside.html").string()),
        Application::FileUrl((dir_ / "my assets" / "Maps").string()),
        Application::FileUrl((dir_ / "my assets" / "missing.html").string()),
        page + "%2",
    };
    for (const std::string& url : refused)
        EXPECT_FALSE(Application::OpenURL(url)) << url;
    EXPECT_EQ(opened_.size(), 1u);
    Resources::SetRoot("");
}

TEST_F(ApplicationTest, TheGamesOwnStoreAddressOpensTheStoresWebPage) {
    LogCapture log;
    EXPECT_TRUE(Application::OpenURL("market://details?id=com.glimmerfizz.game"));
    const std::string page = "https://play.google.com/store/apps/details?id=com.glimmerfizz.game";
    EXPECT_EQ(opened_, std::vector<std::string>({page}));
    EXPECT_TRUE(log.Contains("Open URL: " + page));
    // The page follows the settings' store address.
    const std::string path = WriteSettings("store_host = https://store.example\n");
    ASSERT_TRUE(Application::LoadSettings(path));
    opened_.clear();
    EXPECT_TRUE(Application::OpenURL("market://details?id=com.glimmerfizz.game"));
    EXPECT_EQ(opened_, std::vector<std::string>(
                           {"https://store.example/store/apps/details?id=com.glimmerfizz.game"}));
    // Any other store address is refused, as before.
    opened_.clear();
    EXPECT_FALSE(Application::OpenURL("market://details?id=com.glimmerfizz.game&x=1"));
    EXPECT_TRUE(opened_.empty());
}

TEST_F(ApplicationTest, BuiltInSettingsAndStorePage) {
    struct Case {
        std::string_view key;
        std::string_view value;
    };
    const Case cases[] = {
        {"store_host", "https://play.google.com"},
        {"privacy_policy_url", ""}, // the page shipped with the game
        {"more_games_url", "https://play.google.com/store/apps/developer?id=Glimmerfizz"},
        {"ads_enabled", "1"},
        {"ad_app_id", "house-app"},
        {"ad_banner_unit", "house-banner"},
        {"ad_interstitial_unit", "house-interstitial"},
        {"ad_rewarded_unit", "house-rewarded"},
        {"ad_native_unit", "house-native"},
    };
    LogCapture log;
    EXPECT_TRUE(Application::LoadSettings("/nonexistent/glimmerfizz/settings.txt"));
    for (const Case& c : cases) {
        EXPECT_EQ(Application::Setting(c.key), c.value) << c.key;
    }
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Application::StoreAppPage(),
              "https://play.google.com/store/apps/details?id=com.glimmerfizz.game");
}

TEST_F(ApplicationTest, SettingsFileOverridesAndReportsBadLines) {
    const std::string path = WriteSettings("# shipped settings\n"
                                           "\n"
                                           "store_host = https://store.example\r\n"
                                           "this line has no equals sign\n"
                                           "  ads_enabled=0  \n"
                                           "ad_colour = blue\n"
                                           " = orphan value\n"
                                           "privacy_policy_url = https://x.example/p#top\n"
                                           "ad_app_id =\n");
    LogCapture log;
    EXPECT_FALSE(Application::LoadSettings(path));
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>(
                  {"Application: " + path +
                       ":4: bad line \"this line has no equals sign\", expected \"key = value\"",
                   "Application: " + path + ":6: unknown setting \"ad_colour\" ignored",
                   "Application: " + path +
                       ":7: bad line \"= orphan value\", expected \"key = value\""}));
    EXPECT_EQ(Application::Setting("store_host"), "https://store.example");
    EXPECT_EQ(Application::Setting("ads_enabled"), "0");
    EXPECT_EQ(Application::Setting("privacy_policy_url"), "https://x.example/p#top");
    EXPECT_EQ(Application::Setting("ad_app_id"), "");
    EXPECT_EQ(Application::Setting("ad_banner_unit"), "house-banner");
    EXPECT_EQ(Application::StoreAppPage(),
              "https://store.example/store/apps/details?id=com.glimmerfizz.game");

    // A later load starts again from the defaults.
    EXPECT_TRUE(Application::LoadSettings(WriteSettings("ads_enabled = 1\n")));
    EXPECT_EQ(Application::Setting("store_host"), "https://play.google.com");
    Application::ResetSettings();
    EXPECT_EQ(Application::Setting("ads_enabled"), "1");
}

TEST_F(ApplicationTest, TheAdsSwitchTakesOnlyZeroOneTrueOrFalse) {
    const struct {
        const char* value;
        bool on;
        bool refused;
    } cases[] = {{"0", false, false},     {"1", true, false},     {"true", true, false},
                 {"false", false, false}, {"off", true, true},    {"no", true, true},
                 {"00", true, true},      {"TRUE", true, true},   {"", true, true},
                 {"2", true, true},       {"1 # on", true, true}, {"\x1b[31m", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string path = WriteSettings(std::string("ads_enabled = ") + c.value + "\n");
        LogCapture log;
        EXPECT_EQ(Application::LoadSettings(path), !c.refused);
        EXPECT_EQ(Application::SettingIsOn("ads_enabled"), c.on);
        if (c.refused) {
            EXPECT_EQ(log.Lines(), std::vector<std::string>(
                                       {"Application: " + path + ":1: ads_enabled = \"" +
                                        Echo(c.value) + "\" is not 0, 1, true or false; ignored"}));
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
        fs::remove_all(dir_);
        dir_.clear();
    }
}

TEST_F(ApplicationTest, QuitIsRequestedUntilReset) {
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    Application::ResetQuit();
    EXPECT_FALSE(Application::QuitRequested());
}

#if GTEST_HAS_DEATH_TEST && !defined(NDEBUG)
TEST(ApplicationDeathTest, UnknownSettingIsAProgrammerError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Application::Setting("ads_enabeld"), "unknown key");
}
#endif
