/*
 * The constructor saves the renderer's and texture's state, then copies with neutral settings;
 * Finish, called directly or by the destructor, restores that state.
 */
#include "backend/sdl/UntouchedCopy.hpp"

namespace backend {

UntouchedCopy::UntouchedCopy(SDL_Renderer* renderer, SDL_Texture* from, const SDL_Rect* source,
                             SDL_Texture* into, const SDL_Rect* destination)
    : renderer_(renderer), from_(from), target_(SDL_GetRenderTarget(renderer)),
      clipped_(SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
    // Must be read before the target switches, which loses the clip.
    if (clipped_) SDL_RenderGetClipRect(renderer_, &clip_);
    SDL_GetTextureColorMod(from_, &r_, &g_, &b_);
    SDL_GetTextureAlphaMod(from_, &a_);
    SDL_GetTextureBlendMode(from_, &blend_);
    // SDL returns 0 or a negative code, so OR-ing keeps an earlier failure: -1 | 0 is still -1.
    failed_ |= SDL_SetRenderTarget(renderer_, into);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureColorMod(from_, 255, 255, 255);
    SDL_SetTextureAlphaMod(from_, 255);
    // Without blending, texels overwrite the destination, alpha included.
    SDL_SetTextureBlendMode(from_, SDL_BLENDMODE_NONE);
    failed_ |= SDL_RenderCopy(renderer_, from_, source, destination);
}

bool UntouchedCopy::Finish() {
    // The destructor calls this again after an explicit Finish; the flag keeps that from
    // overwriting later state changes.
    if (!finished_) {
        finished_ = true;
        failed_ |= SDL_SetRenderTarget(renderer_, target_);
        // Switching targets forgets the clip.
        SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
        SDL_SetTextureColorMod(from_, r_, g_, b_);
        SDL_SetTextureAlphaMod(from_, a_);
        SDL_SetTextureBlendMode(from_, blend_);
    }
    return failed_ == 0;
}

} // namespace backend
