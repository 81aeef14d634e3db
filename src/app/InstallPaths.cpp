#include "app/InstallPaths.hpp"

#include "engine/Resources.hpp"

#include <filesystem>

#ifndef GF_ASSETS_FROM_BIN
#define GF_ASSETS_FROM_BIN "../share/glimmerfizz/assets"
#endif
#ifndef GF_FONTS_FROM_BIN
#define GF_FONTS_FROM_BIN "../share/glimmerfizz/fonts"
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::string Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::canonical(p, ec);
    return ec ? p.string() : c.string();
}

} // namespace

std::string InstallPaths::AssetsDir(const std::string& exeDir) {
    if (!exeDir.empty()) {
        std::string near = engine::Resources::FindAssetsDir(exeDir);
        if (!near.empty()) return near;
        fs::path installed = fs::path(exeDir) / GF_ASSETS_FROM_BIN;
        if (IsDir(installed)) return Canonical(installed);
    }
#ifdef GF_SOURCE_ASSETS
    // A build tree outside the repository still plays from the sources it was built from.
    if (IsDir(GF_SOURCE_ASSETS)) return Canonical(GF_SOURCE_ASSETS);
#endif
    return "";
}

std::vector<std::string> InstallPaths::FontCandidates(const std::string& exeDir) {
    std::vector<std::string> list;
    if (!exeDir.empty()) list.push_back((fs::path(exeDir) / GF_FONTS_FROM_BIN).string());
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                            "/usr/share/fonts/dejavu-sans-fonts", "/usr/share/fonts/TTF",
                            "/usr/local/share/fonts/dejavu"})
        list.emplace_back(dir);
    return list;
}

std::string InstallPaths::FontDir(const std::string& exeDir) {
    for (const std::string& dir : FontCandidates(exeDir)) {
        std::error_code ec;
        if (fs::exists(fs::path(dir) / "DejaVuSans.ttf", ec)) return Canonical(dir);
    }
    return "";
}

} // namespace app
