#pragma once
// Where an installed or freshly built game finds its assets and fonts without any flag: next
// to the executable, in the install prefix's share/glimmerfizz/, in the source tree it was
// built from, and for fonts the folders Linux distributions keep DejaVu in.

#include <string>
#include <vector>

namespace app {

class InstallPaths {
public:
    // The first folder holding assets: the executable's own and build-tree neighbours, then
    // <prefix>/share/glimmerfizz/assets, then the source tree's assets/; "" when none exists.
    static std::string AssetsDir(const std::string& exeDir);
    // The first folder holding DejaVuSans.ttf among <prefix>/share/glimmerfizz/fonts and the
    // system's font folders; "" (the renderer's own default) when none holds it.
    static std::string FontDir(const std::string& exeDir);
    // The folders FontDir looks in, in order.
    static std::vector<std::string> FontCandidates(const std::string& exeDir);
    // The player's cache folder: $XDG_CACHE_HOME, else ~/.cache; "" when neither variable is set.
    static std::string CacheHome();
    // The game's own folders below it, where the pictures the game draws are kept between runs:
    // the identity's cache folder and pictures/ in it.
    static std::string PictureFolder();
    // A name for the running build of the game, its version and the executable's size and
    // time: another build draws its own pictures. "" when the executable cannot be looked at.
    static std::string BuildName();
};

} // namespace app
