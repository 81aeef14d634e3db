#include "engine/Application.hpp"

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/TextFile.hpp"

#include <array>
#include <cassert>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace engine {

namespace {

// The table's index of a key, or nothing when the table has no such key.
std::optional<size_t> SettingIndex(std::span<const SettingDefault> table, std::string_view key) {
    // The first matching row wins. The index also serves as the position in Overrides::values.
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].key == key) {
            return i;
        }
    }
    return std::nullopt;
}

// The result is a view into the given text, so that text must outlive it; blank text gives an
// empty view.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view SPACE = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

// Only the text is lowered, and only for ASCII letters, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool IsChoice(const SettingDefault& setting, std::string_view value) {
    for (std::string_view choice : setting.choices) {
        // Empty entries never match, so a setting that lists choices does not accept an empty
        // value.
        if (!choice.empty() && choice == value) {
            return true;
        }
    }
    return false;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Characters an address keeps as they are: RFC 3986's unreserved and reserved ones, except
// the sub-delimiters $ ( ) ' that a shell would act on, which no web address needs bare.
bool KeptInUrl(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    // The percent sign is left out because PercentEncodeUrl decides on it by the two characters
    // that follow.
    constexpr std::string_view KEPT = "-._~:/?#[]@!&*+,;=";
    return KEPT.find(c) != std::string_view::npos;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path a file:// address names, or nothing when its encoding is broken.
std::optional<std::string> FilePath(std::string_view url) {
    std::string path;
    for (size_t i = 7; i < url.size(); ++i) {
        if (url[i] != '%') {
            path += url[i];
            continue;
        }
        if (i + 2 >= url.size() || HexValue(url[i + 1]) < 0 || HexValue(url[i + 2]) < 0)
            return std::nullopt;
        path += char(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
        i += 2;
    }
    return path;
}

// A page shipped with the game: a file:// address of a regular file inside the assets folder.
bool IsShippedPage(std::string_view url) {
    std::optional<std::string> path = FilePath(url);
    if (!path || path->find('\0') != std::string::npos || Resources::Root().empty()) return false;
    // Checked after decoding, so a control character written as an escape, such as %0A, is caught
    // too.
    for (char c : *path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    std::error_code error;
    // canonical resolves links and ".." and fails for a missing file, so a link inside the assets
    // folder is judged by where it leads.
    const auto file = std::filesystem::canonical(*path, error);
    if (error || !std::filesystem::is_regular_file(file, error)) return false;
    const auto root = std::filesystem::canonical(Resources::Root(), error);
    if (error) return false;
    const auto rel = file.lexically_relative(root);
    // With the root /g/data, /g/data/p.html becomes "p.html" and is accepted, while /g/x.html
    // becomes "../x.html" and is refused.
    return !rel.empty() && *rel.begin() != "..";
}

// What we hand to the platform must be a web address, or a page shipped with the game, and
// nothing that a launcher could read as a second argument or a command.
bool IsOpenableUrl(std::string_view url) {
    // The third slash means an empty host; a file address that names a host matches none of the
    // prefixes and is refused.
    if (StartsWithNoCase(url, "file:///")) return IsShippedPage(url);
    size_t hostStart = 0;
    if (StartsWithNoCase(url, "https://")) {
        hostStart = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    if (url.size() == hostStart || url[hostStart] == '/') {
        return false;
    }
    // Spaces are percent-encoded on the way out; control characters mean a damaged setting.
    for (char c : url) {
        // As a signed char, the bytes of non-ASCII UTF-8 text would be negative and count as
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

} // namespace

struct Application::Overrides {
    // One per row of the settings table.
    std::vector<std::optional<std::string>> values;
};

void Application::SetIdentity(const AppIdentity& given) {
    identity = given;
}

const AppIdentity& Application::Identity() {
    return identity;
}

void Application::SetUrlOpener(UrlOpener opener) {
    urlOpener = opener;
}

void Application::SetUrlStandIn(UrlStandIn standIn) {
    urlStandIn = standIn;
}

bool Application::OpenURL(std::string_view url) {
    // Without a hook, or when it returns an empty string, the address itself is opened. The string
    // is a local because PassOn only gets a view of it.
    const std::string standIn = urlStandIn != nullptr ? urlStandIn(url) : std::string();
    // A stand-in opens as it stands: it has no stand-in of its own.
    return PassOn(standIn.empty() ? url : std::string_view(standIn));
}

// The check comes before the encoding, which would otherwise turn control characters into
// harmless-looking escapes. With no opener installed, an accepted address is only logged and
// counts as opened.
bool Application::PassOn(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log("Open URL: refused \"" + Echo(url) + "\"");
        return false;
    }
    const std::string encoded = PercentEncodeUrl(url);
    Log("Open URL: " + encoded);
    return urlOpener != nullptr ? urlOpener(encoded) : true;
}

std::string Application::PercentEncodeUrl(std::string_view url) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        // Escapes already in place are kept, so encoding twice changes nothing: "a b" becomes
        // "a%20b" and stays so, while the bare sign in "100%" becomes "%25".
        const bool escape =
            c == '%' && i + 2 < url.size() && IsHexDigit(url[i + 1]) && IsHexDigit(url[i + 2]);
        if (KeptInUrl(c) || escape) {
            out.push_back(c);
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        out.push_back('%');
        out.push_back(HEX[byte >> 4]);
        out.push_back(HEX[byte & 0x0F]);
    }
    return out;
}

std::string Application::FileUrl(std::string_view path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    const std::string text = (error ? std::filesystem::path(path) : absolute).generic_string();
    std::string url = "file://";
    constexpr char HEX[] = "0123456789ABCDEF";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            url += c;
        } else {
            url += '%';
            url += HEX[byte >> 4];
            url += HEX[byte & 15];
        }
    }
    return url;
}

void Application::SetClipboardWriter(ClipboardWriter writer) {
    clipboardWriter = writer;
}

bool Application::SetClipboardText(std::string_view text) {
    if (clipboardWriter == nullptr) {
        // Without a writer the text goes to the log and the call still reports success.
        Log("Clipboard: no clipboard here; the text was \"" + EscapeForLog(text) + "\"");
        return true;
    }
    return clipboardWriter(text);
}

void Application::SetShareSheet(ShareSheet sheet) {
    shareSheet = sheet;
}

bool Application::OpenShareSheet(std::string_view subject, std::string_view text) {
    // Unlike the clipboard, a missing share sheet reports false, so the caller can tell that
    // nothing was shown.
    return shareSheet != nullptr && shareSheet(subject, text);
}

void Application::Quit() {
    // Only raises a flag, which stays up until ResetQuit; whoever runs the game has to poll
    // QuitRequested.
    quitRequested = true;
}

bool Application::QuitRequested() {
    return quitRequested;
}

void Application::ResetQuit() {
    quitRequested = false;
}

void Application::SetSettingsTable(std::span<const SettingDefault> table) {
    // Overrides are stored by row number, so they would point at the wrong settings under another
    // table.
    ResetSettings();
    settingsTable = table;
}

bool Application::LoadSettings(const std::string& path) {
    ResetSettings();
    TextFile::Result read = TextFile::Read(path, MAX_SETTINGS_BYTES);
    if (read.status == TextFile::Status::NOT_FOUND) {
        // Having no settings file is normal and counts as success; a file that cannot be read does
        // not. Either way the built-in values apply.
        return true;
    }
    if (read.status != TextFile::Status::OK) {
        Log("Application: " + Echo(path) + " " + TextFile::Why(read, MAX_SETTINGS_BYTES) +
            "; built-in settings apply");
        return false;
    }
    return ParseSettings(path, read.text);
}

// A bad line is logged and skipped while the good ones still take effect, so false means that at
// least one line was ignored, not that the whole file was.
bool Application::ParseSettings(std::string_view name, std::string_view text) {
    ResetSettings();
    // Owned through a raw pointer that ResetSettings frees; the reset above keeps an earlier set
    // from leaking.
    overrides = new Overrides();
    overrides->values.resize(settingsTable.size());
    bool clean = true;
    size_t start = 0;
    for (int lineNumber = 1; start < text.size(); ++lineNumber) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // A last line without a newline ends at the end of the text; start then lies past it
            // and the loop stops.
            end = text.size();
        }
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string where =
            "Application: " + Echo(name) + ":" + std::to_string(lineNumber) + ": ";
        // Splits at the first equals sign, so a value may contain more: "page = a?b=c" gives the
        // value "a?b=c".
        const size_t equals = line.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? std::string_view{} : Trim(line.substr(0, equals));
        if (key.empty()) {
            Log(where + "bad line \"" + Echo(line) + "\", expected \"key = value\"");
            clean = false;
            continue;
        }
        const std::optional<size_t> index = SettingIndex(settingsTable, key);
        if (!index) {
            Log(where + "unknown setting \"" + Echo(key) + "\" ignored");
            clean = false;
            continue;
        }
        const std::string_view value = Trim(line.substr(equals + 1));
        const SettingDefault& setting = settingsTable[*index];
        // A non-empty first choice marks a setting limited to its listed values; other settings
        // take any text.
        if (!setting.choices.front().empty() && !IsChoice(setting, value)) {
            Log(where + std::string(key) + " = \"" + Echo(value) +
                "\" is not 0, 1, true or false; ignored");
            clean = false;
            continue;
        }
        // When a key appears twice, the later valid line wins.
        overrides->values[*index] = std::string(value);
    }
    return clean;
}

// Returns a copy, which stays valid when the settings are reset. An unknown key stops at the
// assert, or gives "" where asserts are compiled out.
std::string Application::Setting(std::string_view key) {
    const std::optional<size_t> index = SettingIndex(settingsTable, key);
    assert(index && "Application::Setting: unknown key; fix the spelling, add the key to the "
                    "game's settings table, or give the table at start (SetSettingsTable)");
    if (!index) {
        return "";
    }
    // An override counts even when its text is empty, so a file can blank out a built-in value.
    if (overrides != nullptr && overrides->values[*index]) {
        return *overrides->values[*index];
    }
    return std::string(settingsTable[*index].value);
}

bool Application::SettingIsOn(std::string_view key) {
    const std::string value = Setting(key);
    // The comparison is exact: "TRUE" or "yes" counts as off.
    return value == "1" || value == "true";
}

void Application::ResetSettings() {
    delete overrides;
    overrides = nullptr;
}

void Application::Forget() {
    ResetSettings();
    identity = AppIdentity{};
    settingsTable = {};
    urlStandIn = nullptr;
}

} // namespace engine
