#include "backend/sdl/TtfLibrary.hpp"

#include "engine/Compat.hpp"

#include <SDL.h>

#include <initializer_list>
#include <system_error>
#include <thread>

namespace backend {

namespace {

// F is deduced from the table's field, so the untyped address is cast to exactly that function's
// signature.
template <class F>
bool Load(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    return function != nullptr;
}

const TtfLibrary* Open() {
    // Static, because callers keep the pointer to it.
    static TtfLibrary ttf;
    void* library = nullptr;
    // The names cover several platforms; the first that loads wins.
    for (const char* name :
         {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so", "SDL2_ttf.dll", "libSDL2_ttf-2.0.0.dylib"}) {
        if ((library = SDL_LoadObject(name)) != nullptr) break;
    }
    if (library == nullptr) return nullptr;
    const bool all = Load(library, "TTF_Init", ttf.Init) && Load(library, "TTF_Quit", ttf.Quit) &&
                     Load(library, "TTF_OpenFont", ttf.OpenFont) &&
                     Load(library, "TTF_CloseFont", ttf.CloseFont) &&
                     Load(library, "TTF_SetFontOutline", ttf.SetFontOutline) &&
                     Load(library, "TTF_FontLineSkip", ttf.FontLineSkip) &&
                     Load(library, "TTF_FontHeight", ttf.FontHeight) &&
                     Load(library, "TTF_RenderUTF8_Blended", ttf.RenderUTF8_Blended);
    // Kept loaded for the whole run: fonts and their glyph caches live in it.
    return all ? &ttf : nullptr;
}

const TtfLibrary* Loaded() {
    static const TtfLibrary* const library = Open();
    return library;
}

// A load under way on its own thread; touched on the main thread only.
constinit std::thread* g_loading = nullptr;

} // namespace

const TtfLibrary* TtfLibrary::Get() {
    FinishLoading();
    return Loaded();
}

void TtfLibrary::LoadInBackground() {
    if (g_loading != nullptr || !engine::HAS_THREADS) return;
    try {
        g_loading = new std::thread([] { Loaded(); });
    } catch (const std::system_error&) {
        // No thread to be had: it loads when first needed, as without this call.
        g_loading = nullptr;
    }
}

void TtfLibrary::FinishLoading() {
    if (g_loading == nullptr) return;
    g_loading->join();
    delete g_loading;
    g_loading = nullptr;
}

} // namespace backend
