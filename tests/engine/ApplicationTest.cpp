#include "engine/Application.hpp"
#include "engine/Resources.hpp"

#include "engine/Log.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A game of the tests' own: the engine works from whatever table and identity it is given.
constexpr std::array<SettingDefault, 4> TEST_SETTINGS{{
    {"home_page", "https://home.example"},
    {"help_page", ""},
    {"sound_on", "1", SWITCH_CHOICES},
    {"unit", "house-unit"},
}};

// The opener is a plain function and can hold no state, so it reaches the running test's list
// through this pointer. It is set from SetUp to TearDown and null outside that.
constinit std::vector<std::string>* openedUrls = nullptr;
// What the recorder answers; SetUp puts it back to true, so a test that sets it to false affects
// no other.
constinit bool openerResult = true;

// Copies the address, as the view need not outlive the call, and records it even when the answer
// is false. It does not check openedUrls, so it may be installed only while that points to a list.
bool RecordingOpener(std::string_view url) {
    openedUrls->emplace_back(url);
    return openerResult;
}

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        openedUrls = &opened_;
        openerResult = true;
        // Forget has to come first: it drops the settings table too, so calling it after
        // SetSettingsTable would leave the test without any keys.
        Application::Forget();
        Application::SetSettingsTable(TEST_SETTINGS);
        Application::SetUrlOpener(&RecordingOpener);
    }
    void TearDown() override {
        // The opener goes before the list it writes to is let go below.
        Application::SetUrlOpener(nullptr);
        Application::ResetSettings();
        Application::ResetQuit();
        openedUrls = nullptr;
        // Only tests that called WriteSettings have a directory. The error code keeps a failed
        // removal from throwing out of the teardown.
        if (!dir_.empty()) {
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
    }

    // Each call makes a new directory, with dir_ naming the latest. mkdtemp replaces the X's in
    // place, hence the writable string. Binary mode keeps "\r\n" as given, and the temporary
    // stream closes at the end of its statement, so the text is on disk before the path is
    // returned.
    std::string WriteSettings(const std::string& text) {
        std::string pattern = (fs::path(testing::TempDir()) / "settingsXXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        const std::string path = (dir_ / "settings.txt").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The addresses handed to the opener, in order; loops over cases clear it before each one.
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
    // In an address "\n" is a real newline, but in the raw string beside it a backslash and an n:
    // a refused address is logged in quotes with control characters escaped, so it stays on one
    // log line.
    const Case cases[] = {
        {"https://store.example/store/apps/details?id=org.example.game",
         "Open URL: https://store.example/store/apps/details?id=org.example.game", true},
        {"http://game.example/a#b", "Open URL: http://game.example/a#b", true},
        {"HTTPS://game.example", "Open URL: HTTPS://game.example", true},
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
        // A refused address must not reach the opener at all; a false result alone would not show
        // that.
        EXPECT_EQ(opened_, c.passed ? std::vector<std::string>({std::string(c.url)})
                                    : std::vector<std::string>())
            << c.logLine;
    }

    LogCapture log;
    // The opener's own failure becomes OpenURL's result, though the address passed the checks.
    // With no opener set the call succeeds, and the address is logged both times.
    openerResult = false;
    EXPECT_FALSE(Application::OpenURL("https://a.example"));
    Application::SetUrlOpener(nullptr);
    EXPECT_TRUE(Application::OpenURL("https://a.example"));
    EXPECT_EQ(log.Count("Open URL: https://a.example"), 2u);
}

TEST_F(ApplicationTest, AnAddressIsPercentEncodedBeforeItIsHandedOn) {
    const struct {
        std::string_view url;
        // Empty means the address comes out unchanged; the loop then expects url itself.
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
        // The encoder is checked by itself first, then through OpenURL, so that opener and log are
        // both shown to get the encoded form. Encoding goes byte by byte: the two bytes C3 A9
        // become "%C3%A9", and the lone "%4" at an end becomes "%254".
        EXPECT_EQ(Application::PercentEncodeUrl(c.url), expected);
        LogCapture log;
        EXPECT_TRUE(Application::OpenURL(c.url)) << c.url;
        EXPECT_EQ(opened_, std::vector<std::string>({expected}));
        EXPECT_TRUE(log.Contains("Open URL: " + expected)) << c.url;
    }
}

TEST_F(ApplicationTest, APageShippedWithTheGameOpensFromTheAssetsFolderAndNothingElseLocal) {
    // Called for its temporary directory; the empty settings file is not used.
    WriteSettings("");
    fs::create_directories(dir_ / "my assets" / "Maps");
    std::ofstream(dir_ / "my assets" / "privacy.html") << "<p>page</p>";
    std::ofstream(dir_ / "outside.html") << "<p>other</p>";
    // The space in the folder's name makes FileUrl encode it, so the page opens only if the
    // address is decoded again before it is compared with the root.
    Resources::SetRoot((dir_ / "my assets").string());
    const std::string page = Application::FileUrl((dir_ / "my assets" / "privacy.html").string());
    EXPECT_EQ(page.rfind("file:///", 0), 0u);
    EXPECT_NE(page.find("/my%20assets/privacy.html"), std::string::npos) << page;
    EXPECT_TRUE(Application::OpenURL(page));
    EXPECT_EQ(opened_, std::vector<std::string>({page}));
    // In turn: a file that exists but lies outside the root, the same file reached through "..", a
    // folder, a file that does not exist, and the good page with a cut-off escape at its end.
    const std::string refused[] = {
        Application::FileUrl((dir_ / "outside.html").string()),
        Application::FileUrl((dir_ / "my assets" / ".." / "outside.html").string()),
        Application::FileUrl((dir_ / "my assets" / "Maps").string()),
        Application::FileUrl((dir_ / "my assets" / "missing.html").string()),
        page + "%2",
    };
    for (const std::string& url : refused)
        EXPECT_FALSE(Application::OpenURL(url)) << url;
    // Still just the page opened above; none of the refused addresses got through.
    EXPECT_EQ(opened_.size(), 1u);
    // TearDown leaves the resource root alone, so the test clears it itself.
    Resources::SetRoot("");
}

namespace {

// The tests' game knows one address nothing here opens, and one stand-in that is itself such
// an address.
std::string TestStandIn(std::string_view url) {
    if (url == "market://details?id=org.example.game") return "https://store.example/game";
    if (url == "https://loop.example/") return "market://details?id=org.example.game";
    return "";
}

} // namespace

TEST_F(ApplicationTest, AnAddressWithAStandInOpensTheStandInAsItStands) {
    EXPECT_FALSE(Application::OpenURL("market://details?id=org.example.game"));
    Application::SetUrlStandIn(&TestStandIn);
    const struct {
        std::string_view url;
        bool passed;
        std::string_view opened;
    } cases[] = {
        {"market://details?id=org.example.game", true, "https://store.example/game"},
        // No stand-in: the address itself, checked as any other.
        {"https://other.example/x y", true, "https://other.example/x%20y"},
        {"market://details?id=org.example.other", false, ""},
        // A stand-in gets no stand-in of its own, so it is refused and nothing loops.
        {"https://loop.example/", false, ""},
    };
    for (const auto& c : cases) {
        opened_.clear();
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.passed) << c.url;
        EXPECT_EQ(opened_, c.passed ? std::vector<std::string>({std::string(c.opened)})
                                    : std::vector<std::string>())
            << c.url;
        EXPECT_EQ(log.Lines().size(), 1u) << c.url;
    }
    Application::Forget();
    EXPECT_FALSE(Application::OpenURL("market://details?id=org.example.game"));
}

TEST_F(ApplicationTest, TheIdentityIsWhatTheGameGaveUntilForgotten) {
    EXPECT_TRUE(Application::Identity().productName.empty());
    EXPECT_TRUE(Application::Identity().identifier.empty());
    // The values go in by position, and all six differ, so two swapped members would fail the
    // checks below.
    const AppIdentity given{"Example Game", "org.example.game", "2.3.4", "Example",
                            "Game",         "example-game"};
    Application::SetIdentity(given);
    const AppIdentity& got = Application::Identity();
    EXPECT_EQ(got.productName, "Example Game");
    EXPECT_EQ(got.identifier, "org.example.game");
    EXPECT_EQ(got.version, "2.3.4");
    EXPECT_EQ(got.organisation, "Example");
    EXPECT_EQ(got.application, "Game");
    EXPECT_EQ(got.cacheFolder, "example-game");
    Application::Forget();
    EXPECT_TRUE(Application::Identity().productName.empty());
    EXPECT_TRUE(Application::Identity().version.empty());
}

TEST_F(ApplicationTest, BuiltInSettingsComeFromTheGamesTable) {
    LogCapture log;
    // A missing file is no error: the load succeeds, logs nothing and leaves the table's values in
    // force.
    EXPECT_TRUE(Application::LoadSettings("/nonexistent/game/settings.txt"));
    for (const SettingDefault& setting : TEST_SETTINGS)
        EXPECT_EQ(Application::Setting(setting.key), setting.value) << setting.key;
    EXPECT_TRUE(log.Lines().empty());
    // A table given later replaces the first, and what was read goes with it.
    ASSERT_TRUE(Application::ParseSettings("cfg", "unit = mine\n"));
    EXPECT_EQ(Application::Setting("unit"), "mine");
    constexpr std::array<SettingDefault, 1> other{{{"unit", "other-unit"}}};
    Application::SetSettingsTable(other);
    EXPECT_EQ(Application::Setting("unit"), "other-unit");
}

TEST_F(ApplicationTest, SettingsFileOverridesAndReportsBadLines) {
    const std::string path = WriteSettings("# shipped settings\n"
                                           "\n"
                                           "home_page = https://store.example\r\n"
                                           "this line has no equals sign\n"
                                           "  sound_on=0  \n"
                                           "ad_colour = blue\n"
                                           " = orphan value\n"
                                           "help_page = https://x.example/p#top\n"
                                           "unit =\n");
    LogCapture log;
    // One bad line makes the result false, yet the good lines before and after it still take
    // effect. Reported numbers start at 1 and count comments and blanks, so the first bad line is
    // 4.
    EXPECT_FALSE(Application::LoadSettings(path));
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>(
                  {"Application: " + path +
                       ":4: bad line \"this line has no equals sign\", expected \"key = value\"",
                   "Application: " + path + ":6: unknown setting \"ad_colour\" ignored",
                   "Application: " + path +
                       ":7: bad line \"= orphan value\", expected \"key = value\""}));
    EXPECT_EQ(Application::Setting("home_page"), "https://store.example");
    EXPECT_EQ(Application::Setting("sound_on"), "0");
    EXPECT_EQ(Application::Setting("help_page"), "https://x.example/p#top");
    EXPECT_EQ(Application::Setting("unit"), "");

    // A later load starts again from the defaults.
    EXPECT_TRUE(Application::LoadSettings(WriteSettings("sound_on = 1\n")));
    EXPECT_EQ(Application::Setting("home_page"), "https://home.example");
    Application::ResetSettings();
    EXPECT_EQ(Application::Setting("sound_on"), "1");
}

TEST_F(ApplicationTest, ASwitchTakesOnlyZeroOneTrueOrFalse) {
    const struct {
        const char* value;
        // What the switch reads after the load. The table's default is "1", so each refused row
        // expects true: "00" is ignored and the sound stays on.
        bool on;
        bool refused;
    } cases[] = {{"0", false, false},     {"1", true, false},     {"true", true, false},
                 {"false", false, false}, {"off", true, true},    {"no", true, true},
                 {"00", true, true},      {"TRUE", true, true},   {"", true, true},
                 {"2", true, true},       {"1 # on", true, true}, {"\x1b[31m", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string path = WriteSettings(std::string("sound_on = ") + c.value + "\n");
        LogCapture log;
        EXPECT_EQ(Application::LoadSettings(path), !c.refused);
        EXPECT_EQ(Application::SettingIsOn("sound_on"), c.on);
        if (c.refused) {
            EXPECT_EQ(log.Lines(), std::vector<std::string>(
                                       {"Application: " + path + ":1: sound_on = \"" +
                                        Echo(c.value) + "\" is not 0, 1, true or false; ignored"}));
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
        // Each pass makes a directory of its own and dir_ holds one, so it is removed here;
        // clearing the path leaves TearDown nothing to do.
        fs::remove_all(dir_);
        dir_.clear();
    }
}

TEST_F(ApplicationTest, QuitIsRequestedUntilReset) {
    EXPECT_FALSE(Application::QuitRequested());
    // Quit only records the request and returns; the process runs on, and the flag stays set until
    // ResetQuit.
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    Application::ResetQuit();
    EXPECT_FALSE(Application::QuitRequested());
}

#if GTEST_HAS_DEATH_TEST && !defined(NDEBUG)
// Not on the fixture, so it sets the table itself. The threadsafe style starts the test binary
// anew and runs this test again up to the dying call, so the setup lines are repeated in the
// child. Built only without NDEBUG.
TEST(ApplicationDeathTest, UnknownSettingIsAProgrammerError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Application::SetSettingsTable(TEST_SETTINGS);
    EXPECT_DEATH(Application::Setting("sound_onn"), "unknown key");
    // A game that gave no table has no key at all.
    Application::Forget();
    // "sound_on" was a valid key until Forget, so this death comes from the missing table, and its
    // message names the call that gives one.
    EXPECT_DEATH(Application::Setting("sound_on"), "SetSettingsTable");
}
#endif
