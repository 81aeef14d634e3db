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
    static const TtfLibrary* Get();
};

} // namespace backend
