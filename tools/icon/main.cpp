// Writes the game's icon as PNG files for installing: icon <out-dir> <size>...
// makes <out-dir>/<size>/glimmerfizz.png for each size, drawn by the game's own art code.

#include "game/art/AppIcon.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The surface only borrows the bitmap's pixels, so bmp must stay alive until SDL_FreeSurface,
// which leaves them alone. The const_cast is there because SDL takes a non-const pointer; saving
// just reads. The pitch of width * 4 assumes four bytes a pixel and no padding between rows.
bool SavePng(const engine::Bitmap& bmp, const std::string& path) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bmp.pixels.data()), bmp.width,
                                           bmp.height, 32, bmp.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon <out-dir> <size>...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        // Text that is not a number turns into 0 here and is refused by the range check.
        int px = std::atoi(argv[i]);
        if (px < 16 || px > 1024) {
            std::fprintf(stderr, "icon: size \"%s\" must be 16 to 1024 pixels\n", argv[i]);
            return 2;
        }
        // With an error_code a folder that cannot be made does not throw; the save below then
        // fails and ends the run with 1.
        std::error_code ec;
        std::filesystem::create_directories(out / argv[i], ec);
        const std::string path = (out / argv[i] / "glimmerfizz.png").string();
        if (!SavePng(art::AppIcon(px), path)) {
            std::fprintf(stderr, "icon: cannot write %s (%s)\n", path.c_str(), SDL_GetError());
            return 1;
        }
    }
    return 0;
}
