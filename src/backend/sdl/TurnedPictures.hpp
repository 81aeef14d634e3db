#pragma once
// Pictures that SDL's software renderer draws turned (a hinted jewel's wobble). SDL rasterises
// such a quad as two triangles through its slowest path: for every pixel two 64-bit divisions
// find the texel and the blend takes both pixels apart by their formats. Here the frame's pixels
// under the quad are read back, the quad is blended into them by BlendTurnedQuad (the same
// texels from a copy of the picture's texels kept here, the same rounding) and they are put back
// with a plain copy: pixel for pixel what SDL's triangles draw. SDL's own 1:1 blend would not do:
// it rounds with shifts where the triangles divide by 255.

#include "backend/sdl/SoftwareQuads.hpp"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace backend {

class TurnedPictures {
public:
    // Pictures whose texels are kept at once; past this the one drawn longest ago goes.
    static constexpr size_t MOST_PICTURES = 4;

    TurnedPictures() = default;
    ~TurnedPictures();
    TurnedPictures(const TurnedPictures&) = delete;
    TurnedPictures& operator=(const TurnedPictures&) = delete;

    // The renderer the textures belong to; everything kept goes when it changes.
    void SetRenderer(SDL_Renderer* renderer);
    // The pixel format the renderer draws into: only one of 8 bits a channel in 32 is matched.
    void SetTargetFormat(Uint32 format);
    // Draws the quad read from a mesh of picture `id`, whose texture (width x height texels,
    // blended) the triangles would sample. Leaves the renderer's target and clip and the
    // texture's tint and blending as they were. False when it cannot (a target format it does
    // not match, the renderer scaled or moved by a viewport, SDL failing): the caller draws the
    // triangles.
    bool Draw(uint64_t id, SDL_Texture* texture, int width, int height, const TurnedQuad& quad);
    // A picture whose texture is gone or replaced: its texels go.
    void Drop(uint64_t id);
    // Everything kept goes (a screen that stands still draws nothing turned).
    void DropAll();

    // Pictures whose texels are kept, and the bytes kept in all.
    size_t Count() const { return pictures_.size(); }
    size_t Bytes() const;

private:
    struct Texels {
        uint64_t id = 0;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels; // in the target's layout, width a row
        uint64_t used = 0;
    };

    // The picture's texels, read back from its texture the first time; null when SDL fails.
    const Texels* TexelsFor(uint64_t id, SDL_Texture* texture, int width, int height);
    // Reads the texture's texels into pixels, in the target's layout, through a target of its
    // size.
    bool ReadBack(SDL_Texture* texture, int width, int height, std::vector<uint32_t>& pixels);
    // The texture the pixels under a quad are blended in, at least width x height; null when
    // SDL fails.
    SDL_Texture* BoxTexture(int width, int height);

    SDL_Renderer* renderer_ = nullptr;
    Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;
    std::optional<PixelLayout> layout_; // none: a format this does not match
    std::vector<Texels> pictures_;
    uint64_t draws_ = 0;
    SDL_Texture* box_ = nullptr;
    int boxWidth_ = 0;
    int boxHeight_ = 0;
};

} // namespace backend
