#pragma once
// SDL_ttf, loaded the first time a line of text must be rendered. With its font, shaping and
// image libraries it is nine shared libraries, about a millisecond and a half of every start
// if linked; a start whose first screen's text is kept (engine/PictureCache) never needs it.

#include <SDL_ttf.h>

namespace backend {

struct TtfLibrary {
    decltype(&::TTF_Init) Init = nullptr;
    decltype(&::TTF_Quit) Quit = nullptr;
    decltype(&::TTF_OpenFont) OpenFont = nullptr;
    decltype(&::TTF_CloseFont) CloseFont = nullptr;
    decltype(&::TTF_SetFontOutline) SetFontOutline = nullptr;
    decltype(&::TTF_FontLineSkip) FontLineSkip = nullptr;
    decltype(&::TTF_FontHeight) FontHeight = nullptr;
    decltype(&::TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;

    // The library, loaded on the first call; null (and SDL's error set) when it cannot be.
    // Waits for a load under way (LoadInBackground). Call from the main thread.
    static const TtfLibrary* Get();
    // Starts loading it on a thread of its own, for a start that is about to draw text it has
    // not kept: the load then overlaps opening the window rather than holding up the first
    // frame. Call from the main thread.
    static void LoadInBackground();
    // Waits for a load under way, if any; before the process ends.
    static void FinishLoading();
};

} // namespace backend
