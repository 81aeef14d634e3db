#pragma once
// The app's identity, its way out to the web, the quit request, and the settings the game leaves
// to whoever ships it (store address, privacy policy, ad unit ids, ads on or off).

#include <cstddef>
#include <string>
#include <string_view>

#ifndef GF_VERSION
#error "GF_VERSION comes from project(VERSION) in CMakeLists.txt: build through CMake"
#endif

namespace engine {

class Application {
public:
    // ---- Identity.
    static constexpr std::string_view productName = "Glimmerfizz";
    static constexpr std::string_view identifier = "com.glimmerfizz.game";
    // project(VERSION) in CMakeLists.txt, the one place the version is written.
    static constexpr std::string_view version = GF_VERSION;

    // ---- Opening web pages.
    using UrlOpener = bool (*)(std::string_view url);
    // The backend installs the platform's opener; nullptr (the default) only logs. The opener
    // logs its own failures.
    static void SetUrlOpener(UrlOpener opener);
    // Passes on only http:// and https:// addresses with a host and no control characters,
    // percent-encoded first (PercentEncodeUrl), logging "Open URL: <url>" as passed on; refuses
    // anything else with a log line. False when refused or the opener failed. The store app's
    // own address for this game, "market://details?id=" + identifier, has no store app to open
    // it here: the store's web page for the game (StoreAppPage) opens in its place. A file://
    // address (FileUrl) is passed on only when it names a regular file inside the assets folder.
    static bool OpenURL(std::string_view url);
    // "file://" and the file's absolute path, percent-encoded where a URL cannot carry the
    // character as it is; a page shipped with the game opens through it.
    static std::string FileUrl(std::string_view path);
    // The address with every byte outside RFC 3986's unreserved and reserved characters
    // written as %XX (spaces, quotes, backticks, non-ASCII bytes, a '%' that starts no %XX),
    // and also $ ( ) ', which a shell would act on. Valid %XX escapes stay as they are.
    static std::string PercentEncodeUrl(std::string_view url);

    // ---- The clipboard.
    using ClipboardWriter = bool (*)(std::string_view text);
    // The backend installs the platform's clipboard; nullptr (the default) only logs.
    static void SetClipboardWriter(ClipboardWriter writer);
    // Puts text on the clipboard; false when the platform refused it (the writer logs why).
    static bool SetClipboardText(std::string_view text);

    // ---- Quitting. The backend ends the frame loop once a quit is requested.
    static void Quit();
    static bool QuitRequested();
    static void ResetQuit();

    // ---- Settings: "key = value" lines, '#' starts a comment line, blank lines are skipped.
    // Starts from the built-in defaults, then applies the file. A missing file leaves the defaults
    // without complaint; a bad line or an unknown key is logged with file:line and skipped.
    // False when anything was logged.
    // Only a regular file of at most MAX_SETTINGS_BYTES is read; anything else is logged and
    // the built-in defaults apply.
    static bool LoadSettings(const std::string& path);
    static constexpr size_t MAX_SETTINGS_BYTES = 64 * 1024;
    // LoadSettings on a text already read; `name` names it in the log lines.
    static bool ParseSettings(std::string_view name, std::string_view text);
    // The current value, or the built-in default. Asserts on a key that is not built in.
    // A switch ("ads_enabled") takes only 0, 1, true or false: any other value is logged with
    // file:line and the switch keeps its default.
    static std::string Setting(std::string_view key);
    // Whether a switch setting is on ("1" or "true").
    static bool SettingIsOn(std::string_view key);
    static void ResetSettings();
    // The store's page for this app: store_host + "/store/apps/details?id=" + identifier.
    static std::string StoreAppPage();

private:
    struct Overrides;

    static inline constinit UrlOpener urlOpener = nullptr;
    static inline constinit ClipboardWriter clipboardWriter = nullptr;
    static inline constinit bool quitRequested = false;
    // Values read from the settings file; nullptr while every setting has its default.
    static inline constinit Overrides* overrides = nullptr;
};

} // namespace engine
