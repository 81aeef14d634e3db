#pragma once
// Draws the engine's triangles and text on an SDL_Renderer: one texture per sprite, text through
// SDL_ttf with DejaVu Sans.

#include "backend/sdl/KeptStretches.hpp"
#include "backend/sdl/SoftwareQuads.hpp"
#include "backend/sdl/TurnedPictures.hpp"
#include "engine/PictureCache.hpp"
#include "engine/Platform.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace backend {

struct TtfLibrary;

class SdlRenderDevice final : public engine::RenderDevice {
public:
    // Rendered text lines kept as textures; the least recently drawn go first.
    static constexpr size_t TEXT_CACHE_SIZE = 256;

    // The renderer is not owned and must outlive the device (its textures die with it). A null
    // renderer gives a device that draws nothing. fontDir "" means $GLIMMERFIZZ_FONT_DIR, else
    // the system's DejaVu folder. presentOnEnd false leaves the frame in the target, for
    // offscreen screenshots. A presenting software device frees each sprite's pixels once its
    // texture holds them (Bitmap::ReleasePixels); only one such device may draw a sprite.
    // targetFormat is the pixel format the renderer draws into, for the layer to blend as the
    // target does; unknown means the window's.
    explicit SdlRenderDevice(SDL_Renderer* renderer, std::string fontDir = {},
                             bool presentOnEnd = true,
                             Uint32 targetFormat = SDL_PIXELFORMAT_UNKNOWN);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    // Clears the whole target and drops any clip left from the last frame.
    void BeginFrame(engine::Color clear) override;
    void DrawGeometry(const engine::Sprite* sprite, std::span<const engine::Vertex> vertices,
                      std::span<const int> indices) override;
    // Without a usable font, logs once and draws nothing.
    void DrawText(std::string_view text, const engine::Rect& box,
                  const engine::TextStyle& style) override;
    engine::Vec2 MeasureText(std::string_view text, const engine::TextStyle& style) override;
    void SetClip(std::optional<engine::Rect> box) override;
    // Presents when the device was made with presentOnEnd.
    void EndFrame() override;
    // A target texture the size of the output; false when the renderer cannot draw into one.
    bool BeginLayer(engine::Color clear) override;
    void EndLayer() override;
    void DrawLayer() override;
    // True with the software renderer, whose target keeps its pixels between frames.
    bool KeepsFrame() const override { return keepsFrame_; }
    void BeginRegion(engine::Color clear, const engine::Rect& region) override;
    // The rectangles a picture (or a solid quad) is copied to on the software renderer.
    std::optional<engine::Rect> PixelsTouched(const engine::Sprite* sprite,
                                              std::span<const engine::Vertex> vertices,
                                              std::span<const int> indices) override;

    // The whole pixels DrawText covers with the text's lines and their outlines.
    std::optional<engine::Rect> TextTouched(std::string_view text, const engine::Rect& box,
                                            const engine::TextStyle& style) override;

    // How long the last SDL_RenderPresent took, in seconds (0 before the first).
    double LastPresentSeconds() const { return lastPresentSeconds_; }

    // While held, EndFrame leaves the present to PresentHeldFrame, so the window loop can show
    // a frame drawn early at its time on the schedule.
    void HoldPresents(bool hold) { holdPresents_ = hold; }
    bool HasHeldFrame() const { return presentHeld_; }
    // Presents the frame EndFrame held back, if any.
    void PresentHeldFrame();

    // Writes the current render target to a PNG file; logs and returns false on failure.
    bool SavePng(const std::string& path);

    // The folder DejaVuSans.ttf and DejaVuSans-Bold.ttf are read from.
    const std::string& FontDir() const { return fontDir_; }
    size_t CachedTextCount() const { return textLru_.size(); }
    // Sprite textures alive: one per picture drawn that some sprite still holds.
    size_t CachedSpriteCount() const { return spriteTextures_.size(); }
    bool HoldsTexture(uint64_t spriteId) const { return spriteTextures_.contains(spriteId); }
    // Bytes of the pictures kept scaled to the sizes the software renderer draws them at.
    size_t ScaledCopyBytes() const { return scaledBytes_; }
    // Lets every kept scaled copy go (a screen that stands still needs none), and what the
    // pictures drawn turned keep.
    void DropScaledCopies();
    size_t OpenFontCount() const { return fonts_.size(); }
    // The scaled pictures kept for the next frame's copies (software renderer only).
    const KeptStretches& Stretches() const { return stretches_; }
    KeptStretches& Stretches() { return stretches_; }
    // What the pictures drawn turned keep (software renderer only).
    const TurnedPictures& Turned() const { return turned_; }

private:
    // One rendered line: white glyphs, tinted per draw, and the outline beneath when asked for.
    // Each texture holds only the part of its picture with any ink (at fillAt, outlineAt within
    // it): a fully transparent pixel blends to what was there, so it need not be drawn at all.
    struct TextLine {
        std::string key;
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int width = 0; // the whole line's picture
        int height = 0;
        int outlinePx = 0;
        int outlineWidth = 0; // the whole outline's picture
        int outlineHeight = 0;
        SDL_Rect fillAt{};
        SDL_Rect outlineAt{};
    };
    struct FontKey {
        bool bold;
        int sizePx;
        int outlinePx;
        auto operator<=>(const FontKey&) const = default;
    };
    // What laying out a size's lines needs, kept once the size was first opened.
    struct FontMetrics {
        int lineSkip = 0;
        int height = 0;
    };

    // A part of a picture scaled to a size it is drawn at on the software renderer.
    struct ScaledCopy {
        SDL_Rect source{};
        int width = 0;
        int height = 0;
        SDL_Texture* texture = nullptr; // null: the size was seen once, nothing kept yet
        uint64_t used = 0;              // the frame it was last drawn in
        SDL_Rect opaque{};              // a rectangle of it whose every pixel is opaque
        int frames = 1;                 // frames it was drawn in, until kept
    };
    // One uploaded picture, and the picture itself to tell when no sprite holds it any more.
    struct SpriteTexture {
        SDL_Texture* texture = nullptr;
        uint64_t id = 0;
        std::weak_ptr<const engine::Bitmap> picture;
        std::weak_ptr<const engine::Bitmap> sharper = {}; // the sharper copy uploaded, if any
        int width = 0;
        int height = 0;
        bool opaque = false; // every texel's alpha is full: copied without blending
        std::vector<ScaledCopy> scaled;
    };

    // The sprite's texture, made on first use; null when it cannot be made (logged once).
    SpriteTexture* TextureFor(const engine::Sprite& sprite);
    // Reads the triangles as rectangle copies into quads_, as DrawGeometry would on the software
    // renderer; false when they are drawn as triangles.
    bool ReadCopies(const engine::Sprite* sprite, std::span<const engine::Vertex> vertices,
                    std::span<const int> indices);
    // Copies a picture scaled into q's destination, exactly as drawn whole even where the clip
    // cuts it; returns SDL's error flag.
    int CopyScaled(SpriteTexture& entry, const QuadCopy& q);
    // The part q copies of the picture, scaled to q's size, at the top left of the texture
    // returned: kept from when it is drawn at that size again in a later frame and fits the budget.
    // Null when it is not kept (SDL scales it as it draws), except for a copy cut by the clip,
    // which is scaled whole (into the scratch texture when not kept) to be cut exactly; null for
    // that one only when SDL fails.
    // opaque is set to the kept copy's rectangle of opaque pixels (empty when it has none worth
    // copying apart).
    SDL_Texture* ScaledFor(SpriteTexture& entry, const QuadCopy& q, bool cut, SDL_Rect& opaque);
    // The largest rectangle of the texture (drawn into, w x h) whose pixels are all opaque.
    SDL_Rect OpaqueRectOf(SDL_Texture* texture, int w, int h);
    // Scales the part q copies of the picture into the top left of the target texture into.
    bool ScaleInto(SpriteTexture& entry, const QuadCopy& q, SDL_Texture* into);
    // Lets copies not drawn for a while go until bytes more fit the budget; false if they do not.
    bool MakeRoomForScaled(size_t bytes);
    // Forgets the sizes seen once and not again soon.
    void ForgetScaledSizes();
    // Destroys the picture's texture and its scaled copies.
    void DropTexture(SpriteTexture& entry);
    // A picture too large to keep whole at its size on screen (a band of a backdrop, a path
    // tile): kept scaled only for the columns on screen (KeptStretches), else left to SDL.
    int CopyLarge(const SpriteTexture& entry, const QuadCopy& q);
    // Makes the clear (or the region's fill) that BeginFrame (or BeginRegion) put off.
    void ClearIfPending();
    // Draws the rectangles read into quads_, with the texture's pixels (or solid when null).
    void CopyQuads(SpriteTexture* texture);
    // Sprites that got sharper copies since the last frame are uploaded again (only those: a
    // copy uploaded earlier may have had its pixels freed).
    void DropReplacedTextures();
    // Textures of pictures that no sprite holds any more (their scene is gone, the bank let
    // them go) are destroyed: nothing can draw them again.
    void DropDeadTextures();
    TTF_Font* FontFor(bool bold, int sizePx, int outlinePx);
    bool TextReady();
    // Closes fonts unused for a while once more than a few are open (at a frame's start, when
    // no font is in use).
    void CloseOldestFont();
    const FontMetrics* MetricsFor(bool bold, int sizePx);
    // The first frame's text is kept on disk (when the picture cache is open), so the next
    // start draws its first screen without opening a font: later lines (a ticking clock, a
    // score) are only drawn, or the cache would fill with them.
    bool KeepsText() const {
        return keepText_ && !textStamp_.empty() && engine::PictureCache::IsOpen();
    }
    const TextLine* LineFor(std::string_view line, bool bold, int sizePx, int outlinePx);
    void DropLine(TextLine& line);
    void DrawLine(const TextLine& line, float x, float y, const engine::TextStyle& style);
    // Lays text out in box as it is drawn, calling each(line, x, y) for every line with pixels
    // at the top-left corner it is drawn at. False when no font is at hand.
    template <class Each>
    bool LayOutText(std::string_view text, const engine::Rect& box, const engine::TextStyle& style,
                    Each&& each);

    SDL_Renderer* renderer_;
    std::string fontDir_;
    bool presentOnEnd_;
    // SDL_ttf, loaded and started when the first font is opened; null until then or if it
    // cannot be (logged once, text is skipped).
    const TtfLibrary* ttf_ = nullptr;
    bool ttfTried_ = false;
    bool geometryErrorLogged_ = false;
    bool fontFailed_[2] = {false, false};
    double lastPresentSeconds_ = 0;
    bool holdPresents_ = false;
    bool presentHeld_ = false;
    SDL_Texture* layer_ = nullptr;
    int layerWidth_ = 0;
    int layerHeight_ = 0;
    bool layerFailed_ = false;
    // What the scaled copies of pictures take, and how much they may take.
    size_t scaledBytes_ = 0;
    size_t scaledBudget_ = 0;
    SDL_Texture* scratchTexture_ = nullptr; // a cut copy not kept is scaled in here first
    int scratchWidth_ = 0;
    int scratchHeight_ = 0;
    // The layer has the target's own format: SDL blends into each format with its own
    // rounding, and a layer that blended otherwise would not match the frame drawn whole.
    Uint32 layerFormat_ = SDL_PIXELFORMAT_ARGB8888;
    bool keepsFrame_ = false;
    bool keepText_ = true;  // until the first frame ends
    std::string textStamp_; // the fonts text is drawn in; "" keeps no text
    // The software renderer copies rectangles far faster than it fills triangles.
    bool copiesQuads_ = false;
    // A software window frees each sprite's pixels once its texture holds them; an offscreen
    // target (screenshots, tests) keeps them for the next one.
    bool releasePixels_ = false;
    std::optional<SDL_Rect> region_; // BeginRegion's rectangle until EndFrame
    // BeginFrame's clear (BeginRegion's fill), made before whatever draws next; a layer drawn
    // over all of it makes it needless.
    SDL_Color pendingClear_{};
    bool clearPending_ = false;

    std::unordered_map<uint64_t, SpriteTexture> spriteTextures_;
    KeptStretches stretches_;
    TurnedPictures turned_;
    TurnedQuad turnedQuad_;
    uint64_t detailGeneration_ = 0;
    std::map<FontKey, TTF_Font*> fonts_;
    std::map<FontKey, uint64_t> fontUsed_; // when each open font was last asked for
    uint64_t fontUses_ = 0;
    std::map<FontKey, FontMetrics> metrics_;
    uint64_t frame_ = 0;          // frames ended
    std::list<TextLine> textLru_; // most recently drawn first
    std::unordered_map<std::string, std::list<TextLine>::iterator> textIndex_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<SDL_Vertex> bands_; // a tall quad cut into bands
    std::vector<int> bandIndices_;
    std::vector<QuadCopy> quads_;
    std::vector<QuadCopy> quadBands_;
};

} // namespace backend
