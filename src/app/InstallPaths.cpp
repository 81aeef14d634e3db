/*
 * Works out folders from the executable's place, the environment and fixed system paths, and names
 * the running build for the picture cache. Lookups go from the most specific place to the most
 * general and stop at the first hit. File system errors come back as error codes and lead to the
 * next choice or to an empty string, which callers must expect.
 */
#include "app/InstallPaths.hpp"

#include "engine/Application.hpp"
#include "engine/PictureCache.hpp"
#include "engine/Resources.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#ifndef GF_ASSETS_FROM_BIN
// The path is joined to the executable's folder. A build may define an absolute path instead,
// which then replaces that folder, as fs::path's / operator does.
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

// Resolves links and "..", so "/usr/bin/../share" becomes "/usr/share" where no links are
// involved. A path that cannot be resolved is returned as it was given.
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

// Folders are listed whether or not they exist; FontDir does the checking.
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

std::string InstallPaths::CacheHome() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Only an absolute path counts. An unset, empty or relative XDG_CACHE_HOME falls through to
    // HOME, which has to pass the same test.
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return (fs::path(home) / ".cache").string();
    return "";
}

std::string InstallPaths::PictureFolder() {
    return std::string(engine::Application::Identity().cacheFolder) + "/pictures";
}

std::string InstallPaths::BuildName() {
    std::error_code ec;
    // On Linux this link leads to the running executable, however it was started. If the link, the
    // size or the time cannot be read, the name is empty rather than built from partial facts.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    const auto size = fs::file_size(exe, ec);
    if (ec) return "";
    const auto time = fs::last_write_time(exe, ec);
    if (ec) return "";
    const auto ticks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    return engine::PictureCache::BuildName(engine::Application::Identity().version, size, ticks);
}

} // namespace app
