#include "backend/sdl/TtfLibrary.hpp"

namespace backend {

// In the page SDL_ttf (with FreeType) is linked into the module: there is no library to load,
// and the same text code draws the same lines as on the desktop.
const TtfLibrary* TtfLibrary::Get() {
    static constexpr TtfLibrary linked{
        &::TTF_Init,           &::TTF_Quit,         &::TTF_OpenFont,   &::TTF_CloseFont,
        &::TTF_SetFontOutline, &::TTF_FontLineSkip, &::TTF_FontHeight, &::TTF_RenderUTF8_Blended};
    return &linked;
}

// Linked in: nothing to load ahead of the first line.
void TtfLibrary::LoadInBackground() {}

void TtfLibrary::FinishLoading() {}

} // namespace backend
