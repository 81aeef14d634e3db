#pragma once
// The app's identity and settings as the game gives them at start, its way out to the web, the
// clipboard and the quit request.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// What a game tells the engine about itself at start. The views point at the game's own
// constants and so outlive every use.
struct AppIdentity {
    // The name the player sees: the window's title, dialogs, shared texts.
    std::string_view productName;
    // The package identifier, reverse-DNS ("org.example.game"): store links name the app by it.
    std::string_view identifier;
    std::string_view version;
    // The per-user preference folder is the platform's folder for <organisation>/<application>.
    std::string_view organisation;
    std::string_view application;
    // The game's own folder below the player's cache folder.
    std::string_view cacheFolder;
};

// One setting a game leaves to whoever ships it, with its built-in default.
struct SettingDefault {
    std::string_view key;
    std::string_view value;
    // The values a switch takes (on is "1" or "true"); empty for a setting that takes any text.
    std::array<std::string_view, 4> choices{};
};

// What a switch setting may be: on is "1" or "true", off "0" or "false".
inline constexpr std::array<std::string_view, 4> SWITCH_CHOICES{"0", "1", "true", "false"};

class Application {
public:
    // ---- Identity, as the game gave it; every field is empty until then.
    static void SetIdentity(const AppIdentity& identity);
    static const AppIdentity& Identity();

    // ---- Opening web pages.
    using UrlOpener = bool (*)(std::string_view url);
    // The backend installs the platform's opener; nullptr (the default) only logs. The opener
    // logs its own failures.
    static void SetUrlOpener(UrlOpener opener);
    // Passes on only http:// and https:// addresses with a host and no control characters,
    // percent-encoded first (PercentEncodeUrl), logging "Open URL: <url>" as passed on; refuses
    // anything else with a log line. False when refused or the opener failed. An address with
    // a stand-in (SetUrlStandIn) opens the stand-in in its place. A file:// address (FileUrl) is
    // passed on only when it names a regular file inside the assets folder.
    static bool OpenURL(std::string_view url);
    // The address to open in place of one that nothing here can open (a phone's store app
    // link, say), or "" for none. The game installs it; nullptr (the default) has none.
    using UrlStandIn = std::string (*)(std::string_view url);
    static void SetUrlStandIn(UrlStandIn standIn);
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

    // ---- The share sheet.
    using ShareSheet = bool (*)(std::string_view subject, std::string_view text);
    // A backend whose platform has a share sheet (a phone's browser) installs it; nullptr (the
    // default) means there is none.
    static void SetShareSheet(ShareSheet sheet);
    // Hands the text to the platform's share sheet; false when there is none, so the caller
    // shares another way (the clipboard).
    static bool OpenShareSheet(std::string_view subject, std::string_view text);

    // ---- Quitting. The backend ends the frame loop once a quit is requested.
    static void Quit();
    static bool QuitRequested();
    static void ResetQuit();

    // ---- Settings: the game's table of keys and defaults, given at start; the table outlives
    // every use. An empty table (the default) knows no key.
    static void SetSettingsTable(std::span<const SettingDefault> table);
    // The settings file: "key = value" lines, '#' starts a comment line, blank lines are
    // skipped. Starts from the built-in defaults, then applies the file. A missing file leaves the
    // defaults without complaint; a bad line or an unknown key is logged with file:line and
    // skipped. False when anything was logged. Only a regular file of at most MAX_SETTINGS_BYTES is
    // read; anything else is logged and the built-in defaults apply.
    static bool LoadSettings(const std::string& path);
    static constexpr size_t MAX_SETTINGS_BYTES = 64 * 1024;
    // LoadSettings on a text already read; `name` names it in the log lines.
    static bool ParseSettings(std::string_view name, std::string_view text);
    // The current value, or the built-in default. Asserts on a key that is not in the table.
    // A switch takes only 0, 1, true or false: any other value is logged with file:line and the
    // switch keeps its default.
    static std::string Setting(std::string_view key);
    // Whether a switch setting is on ("1" or "true").
    static bool SettingIsOn(std::string_view key);
    // Back to the built-in defaults; the table stays.
    static void ResetSettings();
    // Forgets what the game gave: identity, settings table and stand-in (a fresh process).
    static void Forget();

private:
    struct Overrides;

    // OpenURL after the stand-in: checks, encodes, logs and hands the address to the opener.
    static bool PassOn(std::string_view url);

    static inline constinit AppIdentity identity{};
    static inline constinit std::span<const SettingDefault> settingsTable{};
    static inline constinit UrlOpener urlOpener = nullptr;
    static inline constinit UrlStandIn urlStandIn = nullptr;
    static inline constinit ClipboardWriter clipboardWriter = nullptr;
    static inline constinit ShareSheet shareSheet = nullptr;
    static inline constinit bool quitRequested = false;
    // Values read from the settings file; nullptr while every setting has its default.
    static inline constinit Overrides* overrides = nullptr;
};

} // namespace engine
