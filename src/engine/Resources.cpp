#include "engine/Resources.hpp"

#include "engine/Log.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

struct Resources::State {
    std::string root;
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

const std::string& Resources::Root() {
    return Current().root;
}

void Resources::SetInline(std::string name, std::string text) {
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
            const fs::path resolved = fs::canonical(candidate, ec);
            return ec ? candidate.string() : resolved.string();
        }
    }
    return "";
}

bool Resources::IsValidName(std::string_view name) {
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

std::string Resources::LoadText(std::string_view name) {
    if (!IsValidName(name)) {
        Log("Resources: refused asset name \"" + Echo(name) + "\"");
        return "";
    }
    const State& current = Current();
    if (const auto found = current.inlineTexts.find(name); found != current.inlineTexts.end()) {
        return found->second;
    }
    if (!current.root.empty()) {
        const fs::path file = fs::path(current.root) / std::string(name);
        std::error_code ec;
        // A folder of that name opens as a stream but reads as nothing; it is not an asset.
        if (fs::is_regular_file(file, ec)) {
            std::ifstream in(file, std::ios::binary);
            if (in.is_open()) {
                std::string text{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
                if (!in.bad()) {
                    return text;
                }
            }
        }
    }
    Log("Resources: asset \"" + Echo(name) + "\" not found");
    return "";
}

} // namespace engine
