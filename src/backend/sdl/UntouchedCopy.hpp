#pragma once
// A picture copied into another texture exactly as stored: no tint, no fade, no blend, no clip.
// While the copy lives, the renderer draws into that texture (to read it back, say); once it is
// finished, the renderer's target and clip and the picture's tint, fade and blend are what they
// were before, so this can run in the middle of drawing a frame.

#include <SDL.h>

namespace backend {

class UntouchedCopy {
public:
    // Copies the source rectangle of `from` (all of it when null) onto the destination rectangle
    // of `into` (all of it when null), scaled as `from` is filtered.
    UntouchedCopy(SDL_Renderer* renderer, SDL_Texture* from, const SDL_Rect* source,
                  SDL_Texture* into, const SDL_Rect* destination);
    ~UntouchedCopy() { Finish(); }
    UntouchedCopy(const UntouchedCopy&) = delete;
    UntouchedCopy& operator=(const UntouchedCopy&) = delete;

    // Whether SDL took every step so far.
    bool Succeeded() const { return failed_ == 0; }
    // Puts everything back as it was (once); whether SDL took every step, this one included.
    bool Finish();

private:
    SDL_Renderer* renderer_;
    SDL_Texture* from_;
    SDL_Texture* target_;
    SDL_Rect clip_{};
    bool clipped_;
    Uint8 r_ = 255, g_ = 255, b_ = 255, a_ = 255;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    int failed_ = 0;
    bool finished_ = false;
};

} // namespace backend
