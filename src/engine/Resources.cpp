/*
 * Finds a text by its checked name, first among the inline texts, then on disk under the root.
 * Load does the work and reports failure as an error string plus a log line; LoadText keeps only
 * the text. Nothing read from disk is cached, so a changed root or inline text takes effect at the
 * next load.
 */
#include "engine/Resources.hpp"

#include "engine/Log.hpp"
#include "engine/TextFile.hpp"

#include <filesystem>
#include <map>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

struct Resources::State {
    std::string root;
    // The transparent comparator lets Load search with a string_view without building a string.
    std::map<std::string, std::string, std::less<>> inlineTexts;
};

Resources::State& Resources::Current() {
    if (state == nullptr) {
        state = new State();
    }
    return *state;
}

void Resources::SetRoot(std::string dir) {
    Current().root = std::move(dir);
}

// The reference is to the live setting, so a later SetRoot changes what it shows.
const std::string& Resources::Root() {
    return Current().root;
}

void Resources::SetInline(std::string name, std::string text) {
    // Setting a name again replaces its earlier text.
    Current().inlineTexts.insert_or_assign(std::move(name), std::move(text));
}

void Resources::ClearInline() {
    Current().inlineTexts.clear();
}

std::string Resources::FindAssetsDir(std::string_view exeDir) {
    const fs::path base{std::string(exeDir)};
    for (const char* relative : {"assets", "../assets", "../../assets"}) {
        const fs::path candidate = base / relative;
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) {
            // Resolving removes the ".." steps; if that fails, the unresolved path is still usable
            // and is returned.
            const fs::path resolved = fs::canonical(candidate, ec);
            return ec ? candidate.string() : resolved.string();
        }
    }
    return "";
}

bool Resources::IsValidName(std::string_view name) {
    // True at the start and after each '/', so "/a" fails at its first character and "a//b" at the
    // second slash.
    bool segmentEmpty = true;
    for (char c : name) {
        if (c == '/') {
            if (segmentEmpty) {
                return false;
            }
            segmentEmpty = true;
            continue;
        }
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) {
            return false;
        }
        segmentEmpty = false;
    }
    // Catches "" and a trailing '/'.
    return !segmentEmpty;
}

namespace {

// Whether path, with every symbolic link resolved, still lies inside folder.
bool Inside(const fs::path& folder, const fs::path& path) {
    std::error_code ec;
    const fs::path root = fs::canonical(folder, ec);
    if (ec) return false;
    // The weak form also accepts a path whose last parts do not exist, where canonical would fail.
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) return false;
    // Compares whole path components: as plain text, "/game/assets2" would wrongly seem to begin
    // with "/game/assets".
    auto r = root.begin();
    auto p = resolved.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == resolved.end() || *p != *r) return false;
    return true;
}

} // namespace

Resources::Loaded Resources::Load(std::string_view name, size_t maxBytes) {
    Loaded loaded;
    if (!IsValidName(name)) {
        loaded.error = "refused name";
        Log("Resources: refused asset name \"" + Echo(name) + "\"");
        return loaded;
    }
    const State& current = Current();
    if (const auto found = current.inlineTexts.find(name); found != current.inlineTexts.end()) {
        // Inline texts are returned whole; maxBytes limits only files.
        loaded.text = found->second;
        return loaded;
    }
    if (current.root.empty()) {
        loaded.error = "not found";
    } else {
        const fs::path file = fs::path(current.root) / std::string(name);
        std::error_code ec;
        // symlink_status does not follow the link, so even a dangling one gets the folder check. A
        // missing file skips it and takes its error from the read.
        if (fs::exists(fs::symlink_status(file, ec)) && !Inside(current.root, file)) {
            loaded.error = "leads outside the assets folder";
        } else {
            TextFile::Result read = TextFile::Read(file.string(), maxBytes);
            // Why examines the whole result, so it runs before the text is moved out.
            loaded.error = TextFile::Why(read, maxBytes);
            loaded.text = std::move(read.text);
        }
    }
    if (!loaded.error.empty()) Log("Resources: asset \"" + Echo(name) + "\" " + loaded.error);
    return loaded;
}

std::string Resources::LoadText(std::string_view name, size_t maxBytes) {
    // An empty asset and a failed load look alike here; callers who must tell them apart need
    // Load.
    return Load(name, maxBytes).text;
}

} // namespace engine
