#include "backend/sdl/TurnedPictures.hpp"

#include "backend/sdl/UntouchedCopy.hpp"

#include <algorithm>
#include <cstring>

namespace backend {

TurnedPictures::~TurnedPictures() {
    DropAll();
}

void TurnedPictures::SetRenderer(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    DropAll();
    renderer_ = renderer;
}

size_t TurnedPictures::Bytes() const {
    size_t bytes = size_t(boxWidth_) * size_t(boxHeight_) * 4;
    for (const Texels& t : pictures_)
        bytes += t.pixels.size() * sizeof(uint32_t);
    return bytes;
}

void TurnedPictures::Drop(uint64_t id) {
    std::erase_if(pictures_, [id](const Texels& t) { return t.id == id; });
}

void TurnedPictures::DropAll() {
    pictures_.clear();
    pictures_.shrink_to_fit();
    if (box_ != nullptr) SDL_DestroyTexture(box_);
    box_ = nullptr;
    boxWidth_ = boxHeight_ = 0;
}

bool TurnedPictures::ReadBack(SDL_Texture* texture, int width, int height,
                              std::vector<uint32_t>& pixels) {
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_TARGET, width, height);
    if (copy == nullptr) return false;
    // Copied untouched into a target of the texture's own format, then read back as it is.
    UntouchedCopy untouched(renderer_, texture, nullptr, copy, nullptr);
    pixels.assign(size_t(width) * size_t(height), 0);
    bool read =
        untouched.Succeeded() && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                                      pixels.data(), width * 4) == 0;
    read = untouched.Finish() && read;
    SDL_DestroyTexture(copy);
    // Into the target's layout, alpha in its fourth byte.
    for (uint32_t& p : pixels) {
        Uint8 rgba[4];
        std::memcpy(rgba, &p, 4);
        p = uint32_t(rgba[0]) << layout_->r | uint32_t(rgba[1]) << layout_->g |
            uint32_t(rgba[2]) << layout_->b | uint32_t(rgba[3]) << layout_->a;
    }
    return read;
}

const TurnedPictures::Texels* TurnedPictures::TexelsFor(uint64_t id, SDL_Texture* texture,
                                                        int width, int height) {
    for (Texels& t : pictures_) {
        if (t.id != id) continue;
        if (t.texture == texture && t.width == width && t.height == height) {
            t.used = draws_;
            return &t;
        }
        Drop(id);
        break;
    }
    if (pictures_.size() >= MOST_PICTURES) {
        auto oldest =
            std::min_element(pictures_.begin(), pictures_.end(),
                             [](const Texels& a, const Texels& b) { return a.used < b.used; });
        pictures_.erase(oldest);
    }
    Texels t;
    t.id = id;
    t.texture = texture;
    t.width = width;
    t.height = height;
    t.used = draws_;
    if (!ReadBack(texture, width, height, t.pixels)) return nullptr;
    pictures_.push_back(std::move(t));
    return &pictures_.back();
}

SDL_Texture* TurnedPictures::BoxTexture(int width, int height) {
    if (box_ != nullptr && boxWidth_ >= width && boxHeight_ >= height) return box_;
    if (box_ != nullptr) SDL_DestroyTexture(box_);
    boxWidth_ = std::max(boxWidth_, width);
    boxHeight_ = std::max(boxHeight_, height);
    box_ =
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, boxWidth_, boxHeight_);
    if (box_ == nullptr) {
        boxWidth_ = boxHeight_ = 0;
        return nullptr;
    }
    // What it holds is the frame's own pixels, already blended.
    SDL_SetTextureBlendMode(box_, SDL_BLENDMODE_NONE);
    return box_;
}

void TurnedPictures::SetTargetFormat(Uint32 format) {
    if (format == format_) return;
    DropAll();
    format_ = format;
    layout_ = LayoutOf(format);
}

bool TurnedPictures::Draw(uint64_t id, SDL_Texture* texture, int width, int height,
                          const TurnedQuad& quad) {
    if (renderer_ == nullptr || texture == nullptr || !layout_) return false;
    // The quad's corners are where SDL would put them only unscaled and from the origin.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    if (scaleX != 1 || scaleY != 1 || viewport.x != 0 || viewport.y != 0) return false;
    // The triangles take the texture's blend mode: only blended ones are drawn here.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND) return false;
    ++draws_;
    // The pixels the triangles can change: in the box, on the target and inside the clip.
    SDL_Rect shown{0, 0, 0, 0};
    if (SDL_GetRendererOutputSize(renderer_, &shown.w, &shown.h) != 0) return false;
    if (SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer_, &clip);
        if (SDL_IntersectRect(&shown, &clip, &shown) == SDL_FALSE) return true;
    }
    SDL_Rect area{};
    if (SDL_IntersectRect(&quad.box, &shown, &area) == SDL_FALSE) return true; // nothing shows
    const Texels* texels = TexelsFor(id, texture, width, height);
    if (texels == nullptr) return false;
    SDL_Texture* box = BoxTexture(area.w, area.h);
    if (box == nullptr) return false;
    // The pixels under the quad are read, blended into here as the triangles would blend them,
    // and put back as they are now.
    const SDL_Rect part{0, 0, area.w, area.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(box, &part, &pixels, &pitch) != 0) return false;
    // In the target's own format both ways: SDL only copies the rows.
    const bool read = SDL_RenderReadPixels(renderer_, &area, format_, pixels, pitch) == 0;
    if (read)
        BlendTurnedQuad(quad, texels->pixels.data(), width, *layout_, area,
                        static_cast<uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(box);
    return read && SDL_RenderCopy(renderer_, box, &part, &area) == 0;
}

} // namespace backend
