#pragma once
// Text assets by name ("Maps/12"), read from the assets folder or from texts set inline.
// Names are checked before any file is touched, so a name can never leave the assets folder.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    // ---- Where assets come from.
    // The assets folder; names are read as Root()/name. Empty: no folder, only inline texts.
    static void SetRoot(std::string dir);
    static const std::string& Root();
    // A text served under name before the folder is looked at (tests, the harness).
    static void SetInline(std::string name, std::string text);
    static void ClearInline();
    // exeDir/assets if that folder exists, else exeDir/../assets, else exeDir/../../assets
    // (a build tree sits at build/<preset>/ inside the repository); "" when none exists.
    static std::string FindAssetsDir(std::string_view exeDir);

    // ---- Loading.
    // Plain segments of [A-Za-z0-9_-]+ joined by single '/'; nothing else, so no "..", ".",
    // absolute path, backslash or empty segment.
    static bool IsValidName(std::string_view name);
    // Largest asset read unless the caller says otherwise.
    static constexpr size_t MAX_ASSET_BYTES = 1 << 20;
    struct Loaded {
        std::string text;
        std::string error; // empty when loaded: "not found", "cannot be read (...)", ...
    };
    // The asset's whole text. Only a regular file of at most maxBytes inside the assets folder
    // is read: a name whose resolved path (through symbolic links) leaves the folder is
    // refused. A refused name or an asset that cannot be loaded gives error and one log line.
    static Loaded Load(std::string_view name, size_t maxBytes = MAX_ASSET_BYTES);
    // Load's text; "" (logged) when it cannot be loaded.
    static std::string LoadText(std::string_view name, size_t maxBytes = MAX_ASSET_BYTES);

private:
    struct State;
    static State& Current();

    // Built on first use, never freed: no start-up or shut-down order to get wrong.
    static inline constinit State* state = nullptr;
};

} // namespace engine
