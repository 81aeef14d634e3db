#include "backend/sdl/SdlRenderDevice.hpp"

#include "backend/sdl/TtfLibrary.hpp"
#include "backend/sdl/UntouchedCopy.hpp"
#include "engine/Log.hpp"
#include "engine/PictureCache.hpp"
#include "engine/SpriteDetail.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace backend {

namespace {

// SDL's software renderer blends each textured triangle through a scratch surface the size of
// the triangle's whole box on screen (the clip does not shrink it), so a quad as tall as the
// screen (a backdrop) briefly costs a second screen of memory. Such a quad is drawn as a stack
// of bands instead, each starting on a whole texel row and, drawn 1:1, 128 rows tall: the
// renderer's fixed-point steps are exact over a power of two, so the bands sample every row as
// the whole quad does.
constexpr float BAND_PX = 128;
// The largest picture, in pixels, that is kept scaled to its size on screen: a jewel or a cell at
// 1080 x 1920.
constexpr int SCALED_MAX_PX = 160 * 160;
// A size a picture was drawn at is kept once it has been drawn at it in SCALED_KEEP_FRAMES
// frames, each within SCALED_NOTE_FRAMES of the last: a popup that opens or a board that settles
// draws its pictures at a size for a frame or three and then stands still, which a copy would
// not repay, while a jewel that moves is drawn at its size frame after frame. A kept copy not
// drawn for SCALED_STALE_FRAMES makes room for another.
constexpr int SCALED_KEEP_FRAMES = 4;
constexpr uint64_t SCALED_NOTE_FRAMES = 8;
constexpr uint64_t SCALED_STALE_FRAMES = 60;
// What the kept copies may take: half as many bytes as the output has pixels (a board of jewels
// in the few sizes each is drawn at, and the bars' pieces, at 480 x 800), and at most this.
constexpr size_t SCALED_MAX_BYTES = size_t(1) << 20;
// The fewest pixels an opaque middle of a kept copy must have to be copied apart from the rest.
constexpr int OPAQUE_MIN_PX = 256;

bool SplitsIntoBands(const std::vector<SDL_Vertex>& v, std::span<const int> indices) {
    if (v.size() != 4 || indices.size() != 6) return false;
    float top = v[0].position.y, bottom = top, left = v[0].position.x, right = left;
    for (const SDL_Vertex& p : v) {
        top = std::min(top, p.position.y);
        bottom = std::max(bottom, p.position.y);
        left = std::min(left, p.position.x);
        right = std::max(right, p.position.x);
    }
    if (bottom - top <= 2 * BAND_PX) return false;
    for (const SDL_Vertex& p : v) {
        if ((p.position.y != top && p.position.y != bottom) ||
            (p.position.x != left && p.position.x != right))
            return false;
        if (p.color.r != v[0].color.r || p.color.g != v[0].color.g || p.color.b != v[0].color.b ||
            p.color.a != v[0].color.a)
            return false;
    }
    return true;
}

// The quad's corners in the order top-left, top-right, bottom-left, bottom-right.
std::array<SDL_Vertex, 4> Corners(const std::vector<SDL_Vertex>& v) {
    std::array<SDL_Vertex, 4> c{};
    float top = v[0].position.y, left = v[0].position.x;
    for (const SDL_Vertex& p : v) {
        top = std::min(top, p.position.y);
        left = std::min(left, p.position.x);
    }
    for (const SDL_Vertex& p : v)
        c[size_t((p.position.y == top ? 0 : 2) + (p.position.x == left ? 0 : 1))] = p;
    return c;
}

SDL_Vertex Between(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    SDL_Vertex r = a;
    r.position.y = a.position.y + (b.position.y - a.position.y) * t;
    r.tex_coord.x = a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t;
    r.tex_coord.y = a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t;
    return r;
}

// SDL_image's PNG writer, loaded the first time a screenshot is taken: only screenshots need
// it, and linking it would load its image codecs into every start of the game.
using PngSaver = int (*)(SDL_Surface*, const char*);
PngSaver PngWriter() {
    static const PngSaver save = [] {
        for (const char* name : {"libSDL2_image-2.0.so.0", "libSDL2_image.so", "SDL2_image.dll",
                                 "libSDL2_image-2.0.0.dylib"}) {
            if (void* lib = SDL_LoadObject(name))
                return reinterpret_cast<PngSaver>(SDL_LoadFunction(lib, "IMG_SavePNG"));
        }
        return PngSaver(nullptr);
    }();
    return save;
}

constexpr const char* DEFAULT_FONT_DIR = "/usr/share/fonts/truetype/dejavu";
constexpr const char* REGULAR_FONT = "DejaVuSans.ttf";
constexpr const char* BOLD_FONT = "DejaVuSans-Bold.ttf";
// A runaway size must not stall the frame rasterising one giant glyph.
constexpr int MAX_FONT_PX = 512;
// Fonts open at once. Each holds its own face, shaper and glyph cache (about 150 KB), and a
// screen uses a dozen sizes; but a font is needed only to draw a line not drawn before (the lines
// are kept as textures, and layout reads the sizes' metrics kept below), so a new size closes the
// font used longest ago. A line with an outline needs two at once.
constexpr size_t MAX_OPEN_FONTS = 3;

std::string ResolveFontDir(std::string fontDir) {
    if (fontDir.empty()) {
        const char* fromEnv = std::getenv("GLIMMERFIZZ_FONT_DIR");
        fontDir = (fromEnv != nullptr && *fromEnv != '\0') ? fromEnv : DEFAULT_FONT_DIR;
    }
    if (fontDir.back() != '/') fontDir.push_back('/');
    return fontDir;
}

Uint8 ToByte(float channel) {
    return Uint8(std::lround(engine::Clamp01(channel) * 255.0f));
}

SDL_Color ToSdl(engine::Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

std::string TextKey(std::string_view line, bool bold, int sizePx, int outlinePx) {
    std::string key;
    key.reserve(line.size() + 16);
    key.append(line);
    // SDL_ttf stops at a NUL, so no drawn line holds one: keys of different lines never collide.
    key.push_back('\0');
    key += std::to_string(sizePx);
    key.push_back(bold ? 'b' : 'r');
    key += std::to_string(outlinePx);
    return key;
}

// The fonts' folder, sizes and times: text kept on disk was drawn with these very fonts.
std::string FontsStamp(const std::string& fontDir) {
    std::string stamp = fontDir;
    for (const char* name : {REGULAR_FONT, BOLD_FONT}) {
        std::error_code ec;
        const std::filesystem::path file = std::filesystem::path(fontDir) / name;
        const auto size = std::filesystem::file_size(file, ec);
        if (ec) return "";
        const auto time = std::filesystem::last_write_time(file, ec);
        if (ec) return "";
        // The tick count's type differs between C++ libraries (128 bits in libc++).
        const auto ticks = static_cast<long long>(time.time_since_epoch().count());
        stamp += "|" + std::to_string(size) + "|" + std::to_string(ticks);
    }
    return stamp;
}

// A kept text picture's name: what it shows, in which fonts, hashed into letters and digits.
std::string KeptTextName(std::string_view kind, const std::string& stamp, std::string_view key) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::string_view bytes) {
        for (char c : bytes)
            h = (h ^ uint8_t(c)) * 1099511628211ull;
        h = (h ^ 0xffu) * 1099511628211ull;
    };
    mix(stamp);
    mix(key);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string(kind) + "-" + hex;
}

// A rendered line as r, g, b, a bytes; empty when there is nothing (or SDL failed).
engine::Bitmap BitmapOf(SDL_Surface* rendered) {
    if (rendered == nullptr) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return {};
    engine::Bitmap bitmap(rgba->w, rgba->h);
    if (SDL_LockSurface(rgba) == 0) {
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(bitmap.At(0, y),
                        static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                        size_t(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
    } else {
        bitmap = {};
    }
    SDL_FreeSurface(rgba);
    return bitmap;
}

// The part of the picture with any ink (alpha above 0), cut out, and where it lies in the picture;
// a picture with none is kept whole.
engine::Bitmap Inked(engine::Bitmap picture, SDL_Rect& at) {
    at = {0, 0, picture.width, picture.height};
    if (picture.Empty()) return picture;
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.At(x, y)[3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return picture;
    at = {left, top, right - left + 1, bottom - top + 1};
    if (at.w == picture.width && at.h == picture.height) return picture;
    engine::Bitmap inked(at.w, at.h);
    for (int y = 0; y < at.h; ++y)
        std::memcpy(inked.At(0, y), picture.At(left, top + y), size_t(at.w) * 4);
    return inked;
}

// A texture holding the picture, blended and filtered; null (SDL's error set) when SDL fails.
// RGBA32 is the format whose bytes in memory are r, g, b, a on any endianness, as in Bitmap.
SDL_Texture* TextureOf(SDL_Renderer* renderer, const engine::Bitmap& bitmap) {
    if (bitmap.Empty()) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, bitmap.width, bitmap.height);
    if (texture == nullptr) return nullptr;
    if (SDL_UpdateTexture(texture, nullptr, bitmap.pixels.data(), bitmap.width * 4) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

} // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, std::string fontDir, bool presentOnEnd,
                                 Uint32 targetFormat)
    : renderer_(renderer), fontDir_(ResolveFontDir(std::move(fontDir))),
      presentOnEnd_(presentOnEnd) {
    SDL_RendererInfo info{};
    keepsFrame_ = renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                  std::string_view(info.name) == "software";
    releasePixels_ = keepsFrame_ && presentOnEnd_;
    // The software renderer draws into the window's own pixels.
    if (targetFormat == SDL_PIXELFORMAT_UNKNOWN && keepsFrame_)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
            targetFormat = SDL_GetWindowPixelFormat(window);
    if (targetFormat != SDL_PIXELFORMAT_UNKNOWN) layerFormat_ = targetFormat;
    textStamp_ = FontsStamp(fontDir_);
    copiesQuads_ = keepsFrame_;
    if (copiesQuads_) stretches_.SetRenderer(renderer_);
    if (copiesQuads_) turned_.SetRenderer(renderer_);
    turned_.SetTargetFormat(layerFormat_);
}

bool SdlRenderDevice::TextReady() {
    if (ttfTried_) return ttf_ != nullptr;
    ttfTried_ = true;
    const TtfLibrary* ttf = TtfLibrary::Get();
    if (ttf == nullptr) {
        engine::Log(std::string("Text: SDL_ttf could not be loaded (") + SDL_GetError() +
                    "), text is skipped");
    } else if (ttf->Init() != 0) {
        engine::Log(std::string("Text: SDL_ttf could not start (") + SDL_GetError() +
                    "), text is skipped");
    } else {
        ttf_ = ttf;
    }
    return ttf_ != nullptr;
}

SdlRenderDevice::~SdlRenderDevice() {
    stretches_.DropAll();
    turned_.DropAll();
    if (layer_ != nullptr) SDL_DestroyTexture(layer_);
    if (scratchTexture_ != nullptr) SDL_DestroyTexture(scratchTexture_);
    for (TextLine& line : textLru_)
        DropLine(line);
    for (auto& [key, font] : fonts_) {
        if (font != nullptr) ttf_->CloseFont(font);
    }
    for (auto& [id, entry] : spriteTextures_)
        DropTexture(entry);
    if (ttf_ != nullptr) ttf_->Quit();
}

void SdlRenderDevice::DropReplacedTextures() {
    if (engine::SpriteDetail::Generation() == detailGeneration_) return;
    detailGeneration_ = engine::SpriteDetail::Generation();
    for (auto it = spriteTextures_.begin(); it != spriteTextures_.end();) {
        const engine::Bitmap* sharper = engine::SpriteDetail::Find(it->first);
        if (sharper == nullptr || it->second.sharper.lock().get() == sharper) {
            ++it;
            continue;
        }
        DropTexture(it->second);
        stretches_.Drop(it->first);
        it = spriteTextures_.erase(it);
    }
}

void SdlRenderDevice::DropDeadTextures() {
    for (auto it = spriteTextures_.begin(); it != spriteTextures_.end();) {
        if (!it->second.picture.expired()) {
            ++it;
            continue;
        }
        DropTexture(it->second);
        stretches_.Drop(it->first);
        it = spriteTextures_.erase(it);
    }
}

void SdlRenderDevice::BeginFrame(engine::Color clear) {
    if (renderer_ == nullptr) return;
    region_.reset();
    DropReplacedTextures();
    DropDeadTextures();
    if (int w = 0, h = 0; copiesQuads_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
        scaledBudget_ = std::min(size_t(w) * size_t(h) * 2, SCALED_MAX_BYTES);
        ForgetScaledSizes();
        MakeRoomForScaled(0);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    pendingClear_ = ToSdl(clear);
    clearPending_ = true;
    // Untextured triangles take the renderer's blend mode; vertex colours have straight alpha.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderDevice::ClearIfPending() {
    if (!clearPending_) return;
    clearPending_ = false;
    const SDL_Color c = pendingClear_;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (!region_) {
        SDL_RenderClear(renderer_);
        return;
    }
    // SDL_RenderClear would ignore the clip and wipe the whole frame.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &*region_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderDevice::DrawGeometry(const engine::Sprite* sprite,
                                   std::span<const engine::Vertex> vertices,
                                   std::span<const int> indices) {
    assert(indices.size() % 3 == 0 &&
           "DrawGeometry takes whole triangles: pass three indices per triangle");
    if (renderer_ == nullptr || indices.empty() || vertices.empty()) return;
    ClearIfPending();

    SpriteTexture* entry = nullptr;
    if (sprite != nullptr && *sprite) {
        entry = TextureFor(*sprite);
        // The failure was logged when the texture was made; drawing the quad untextured
        // would paint a solid block over the scene.
        if (entry == nullptr) return;
    }
    SDL_Texture* texture = entry != nullptr ? entry->texture : nullptr;

    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const engine::Vertex& v = vertices[i];
        scratch_[i].position = {v.position.x, v.position.y};
        scratch_[i].color = ToSdl(v.color);
        scratch_[i].tex_coord = {v.uv.x, v.uv.y};
    }
    if (copiesQuads_ && ReadAsQuads(scratch_, indices, entry ? entry->width : 0,
                                    entry ? entry->height : 0, quads_)) {
        CopyQuads(entry);
        return;
    }
    // A picture turned a little: the texels the triangles would sample, copied 1:1.
    if (copiesQuads_ && entry != nullptr &&
        ReadAsTurnedQuad(scratch_, indices, entry->width, entry->height, turnedQuad_) &&
        turned_.Draw(entry->id, texture, entry->width, entry->height, turnedQuad_))
        return;
    int failed = 0;
    float texels = 0; // texture rows the quad spans, when it is a tall quad
    if (texture != nullptr && SplitsIntoBands(scratch_, indices)) {
        const std::array<SDL_Vertex, 4> c = Corners(scratch_);
        texels = std::fabs(c[2].tex_coord.y - c[0].tex_coord.y) * float(entry->height);
    }
    if (texels >= 2) {
        const std::array<SDL_Vertex, 4> c = Corners(scratch_);
        const float height = c[2].position.y - c[0].position.y;
        const float perBand = std::max(1.0f, std::round(BAND_PX * texels / height));
        const int bands = std::max(1, int(std::ceil(texels / perBand - 1e-3f)));
        bands_.clear();
        bandIndices_.clear();
        for (int k = 0; k <= bands; ++k) {
            const float t = k == bands ? 1.0f : float(k) * perBand / texels;
            bands_.push_back(Between(c[0], c[2], t));
            bands_.push_back(Between(c[1], c[3], t));
        }
        for (int k = 0; k < bands; ++k) {
            const int a = 2 * k;
            for (int i : {a, a + 1, a + 2, a + 1, a + 3, a + 2})
                bandIndices_.push_back(i);
        }
        failed = SDL_RenderGeometry(renderer_, texture, bands_.data(), int(bands_.size()),
                                    bandIndices_.data(), int(bandIndices_.size()));
    } else {
        failed = SDL_RenderGeometry(renderer_, texture, scratch_.data(), int(scratch_.size()),
                                    indices.data(), int(indices.size()));
    }
    if (failed != 0 && !geometryErrorLogged_) {
        // Once per device: the same bad call would otherwise repeat every frame.
        geometryErrorLogged_ = true;
        engine::Log(std::string("Render: drawing triangles failed (") + SDL_GetError() + ")");
    }
}

namespace {

std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

} // namespace

engine::Vec2 SdlRenderDevice::MeasureText(std::string_view text, const engine::TextStyle& style) {
    const int sizePx = std::clamp(int(std::lround(style.sizePx)), 1, MAX_FONT_PX);
    const int outlinePx = std::clamp(int(std::lround(style.outlinePx)), 0, sizePx);
    const FontMetrics* metrics = renderer_ != nullptr ? MetricsFor(style.bold, sizePx) : nullptr;
    if (metrics == nullptr) return RenderDevice::MeasureText(text, style);
    const std::vector<std::string_view> lines = LinesOf(text);
    // The lines DrawText would draw, so a fitted line is measured by the very texture it is
    // then drawn with.
    int widest = 0;
    for (std::string_view lineText : lines) {
        const TextLine* line =
            lineText.empty() ? nullptr : LineFor(lineText, style.bold, sizePx, outlinePx);
        if (line != nullptr) widest = std::max(widest, line->width);
    }
    return {float(widest),
            float(metrics->lineSkip) * float(lines.size() - 1) + float(metrics->height)};
}

template <class Each>
bool SdlRenderDevice::LayOutText(std::string_view text, const engine::Rect& box,
                                 const engine::TextStyle& style, Each&& each) {
    const int sizePx = std::clamp(int(std::lround(style.sizePx)), 1, MAX_FONT_PX);
    const int outlinePx = std::clamp(int(std::lround(style.outlinePx)), 0, sizePx);
    const FontMetrics* metrics = MetricsFor(style.bold, sizePx);
    if (metrics == nullptr) return false;

    const std::vector<std::string_view> lines = LinesOf(text);
    const float lineSkip = float(metrics->lineSkip);
    const float blockHeight = lineSkip * float(lines.size() - 1) + float(metrics->height);
    float y = box.y;
    if (style.valign == engine::VAlign::Middle) y += (box.h - blockHeight) * 0.5f;
    if (style.valign == engine::VAlign::Bottom) y += box.h - blockHeight;

    for (std::string_view lineText : lines) {
        const TextLine* line =
            lineText.empty() ? nullptr : LineFor(lineText, style.bold, sizePx, outlinePx);
        if (line != nullptr) {
            float x = box.x;
            if (style.halign == engine::HAlign::Center) x += (box.w - float(line->width)) * 0.5f;
            if (style.halign == engine::HAlign::Right) x += box.w - float(line->width);
            each(*line, x, y);
        }
        y += lineSkip;
    }
    return true;
}

void SdlRenderDevice::DrawText(std::string_view text, const engine::Rect& box,
                               const engine::TextStyle& style) {
    if (renderer_ == nullptr || text.empty()) return;
    ClearIfPending();
    LayOutText(text, box, style,
               [&](const TextLine& line, float x, float y) { DrawLine(line, x, y, style); });
}

std::optional<engine::Rect> SdlRenderDevice::TextTouched(std::string_view text,
                                                         const engine::Rect& box,
                                                         const engine::TextStyle& style) {
    if (renderer_ == nullptr || text.empty()) return std::nullopt;
    std::optional<SDL_Rect> all;
    auto add = [&all](SDL_Rect r) {
        if (!all) {
            all = r;
        } else {
            SDL_UnionRect(&*all, &r, &*all);
        }
    };
    const bool laidOut = LayOutText(text, box, style, [&](const TextLine& line, float x, float y) {
        const int left = int(std::round(x));
        const int top = int(std::round(y));
        add({left, top, line.width, line.height});
        if (line.outline != nullptr)
            add({left - line.outlinePx, top - line.outlinePx, line.outlineWidth,
                 line.outlineHeight});
    });
    if (!laidOut) return std::nullopt;
    if (!all) return engine::Rect{box.x, box.y, 0, 0};
    return engine::Rect{float(all->x), float(all->y), float(all->w), float(all->h)};
}

void SdlRenderDevice::BeginRegion(engine::Color clear, const engine::Rect& region) {
    if (renderer_ == nullptr) return;
    const int left = int(std::floor(region.x));
    const int top = int(std::floor(region.y));
    const SDL_Rect rect{left, top, std::max(0, int(std::ceil(region.x + region.w)) - left),
                        std::max(0, int(std::ceil(region.y + region.h)) - top)};
    ClearIfPending();
    region_ = rect;
    SDL_RenderSetClipRect(renderer_, &rect);
    pendingClear_ = ToSdl(clear);
    clearPending_ = true;
}

bool SdlRenderDevice::ReadCopies(const engine::Sprite* sprite,
                                 std::span<const engine::Vertex> vertices,
                                 std::span<const int> indices) {
    if (!copiesQuads_ || renderer_ == nullptr) return false;
    SpriteTexture* entry = nullptr;
    if (sprite != nullptr && *sprite) {
        entry = TextureFor(*sprite);
        if (entry == nullptr) return false;
    }
    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        scratch_[i].position = {vertices[i].position.x, vertices[i].position.y};
        scratch_[i].color = ToSdl(vertices[i].color);
        scratch_[i].tex_coord = {vertices[i].uv.x, vertices[i].uv.y};
    }
    return ReadAsQuads(scratch_, indices, entry ? entry->width : 0, entry ? entry->height : 0,
                       quads_);
}

std::optional<engine::Rect> SdlRenderDevice::PixelsTouched(const engine::Sprite* sprite,
                                                           std::span<const engine::Vertex> vertices,
                                                           std::span<const int> indices) {
    if (!ReadCopies(sprite, vertices, indices) || quads_.empty()) return std::nullopt;
    SDL_Rect all = quads_[0].destination;
    for (const QuadCopy& q : quads_)
        SDL_UnionRect(&all, &q.destination, &all);
    return engine::Rect{float(all.x), float(all.y), float(all.w), float(all.h)};
}

void SdlRenderDevice::SetClip(std::optional<engine::Rect> box) {
    if (renderer_ == nullptr) return;
    ClearIfPending();
    if (!box) {
        SDL_RenderSetClipRect(renderer_, region_ ? &*region_ : nullptr);
        return;
    }
    // Whole pixels that the rectangle touches, so a fractional edge still shows its partial row.
    const int left = int(std::floor(box->x));
    const int top = int(std::floor(box->y));
    const int right = int(std::ceil(box->x + box->w));
    const int bottom = int(std::ceil(box->y + box->h));
    // An empty rectangle is a real clip that hides everything, not "no clip".
    SDL_Rect rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    SDL_Rect inRegion{};
    if (region_) {
        if (SDL_IntersectRect(&rect, &*region_, &inRegion) == SDL_FALSE)
            inRegion = {left, top, 0, 0};
        rect = inRegion;
    }
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderDevice::EndFrame() {
    ++frame_;
    if (renderer_ == nullptr) return;
    ClearIfPending();
    region_.reset();
    keepText_ = false;
    stretches_.FrameEnded();
    if (presentOnEnd_) {
        presentHeld_ = true;
        if (!holdPresents_) PresentHeldFrame();
    } else {
        // The frame stays in the target; make sure every queued command has reached it.
        SDL_RenderFlush(renderer_);
    }
}

void SdlRenderDevice::PresentHeldFrame() {
    if (!presentHeld_) return;
    presentHeld_ = false;
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer_);
    lastPresentSeconds_ =
        double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
}

bool SdlRenderDevice::BeginLayer(engine::Color clear) {
    if (renderer_ == nullptr || layerFailed_) return false;
    int width = 0;
    int height = 0;
    // Asked before the target is set: with a target set SDL reports the target's size.
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    if (layer_ == nullptr || width != layerWidth_ || height != layerHeight_) {
        if (layer_ != nullptr) SDL_DestroyTexture(layer_);
        layer_ = SDL_RenderTargetSupported(renderer_)
                     ? SDL_CreateTexture(renderer_, layerFormat_, SDL_TEXTUREACCESS_TARGET, width,
                                         height)
                     : nullptr;
        if (layer_ == nullptr) {
            // Drawing straight to the screen still works; only the saving is lost.
            layerFailed_ = true;
            engine::Log(std::string("Render: no layer texture (") + SDL_GetError() +
                        "), every frame is drawn whole");
            return false;
        }
        SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
        layerWidth_ = width;
        layerHeight_ = height;
    }
    // A clear still owed to the window is made there first.
    ClearIfPending();
    if (SDL_SetRenderTarget(renderer_, layer_) != 0) return false;
    BeginFrame(clear);
    return true;
}

void SdlRenderDevice::EndLayer() {
    if (renderer_ == nullptr) return;
    ClearIfPending();
    SDL_SetRenderTarget(renderer_, nullptr);
}

void SdlRenderDevice::DrawLayer() {
    if (renderer_ == nullptr || layer_ == nullptr) return;
    // The layer is copied without blending over all of the frame (or the region): a clear
    // under it would be overwritten pixel for pixel.
    int width = 0;
    int height = 0;
    const bool covers = SDL_GetRenderTarget(renderer_) == nullptr &&
                        SDL_GetRendererOutputSize(renderer_, &width, &height) == 0 &&
                        width == layerWidth_ && height == layerHeight_;
    if (covers)
        clearPending_ = false;
    else
        ClearIfPending();
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
}

bool SdlRenderDevice::SavePng(const std::string& path) {
    if (renderer_ == nullptr) {
        engine::Log("Screenshot: no renderer, nothing written to \"" + engine::Echo(path) + "\"");
        return false;
    }
    ClearIfPending();
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
        engine::Log(std::string("Screenshot: cannot read the output size (") + SDL_GetError() +
                    ")");
        return false;
    }
    const int pitch = width * 4;
    std::vector<uint8_t> pixels(size_t(pitch) * size_t(height));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), pitch) !=
        0) {
        engine::Log(std::string("Screenshot: cannot read the frame (") + SDL_GetError() + ")");
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                              pitch, SDL_PIXELFORMAT_RGBA32);
    PngSaver save = PngWriter();
    const bool saved = surface != nullptr && save != nullptr && save(surface, path.c_str()) == 0;
    if (!saved) {
        engine::Log("Screenshot: cannot write \"" + engine::Echo(path) + "\" (" + SDL_GetError() +
                    ")");
    }
    SDL_FreeSurface(surface);
    return saved;
}

SDL_Texture* SdlRenderDevice::ScaledFor(SpriteTexture& entry, const QuadCopy& q, bool cut,
                                        SDL_Rect& opaque) {
    const int w = q.destination.w;
    const int h = q.destination.h;
    opaque = {};
    ScaledCopy* seen = nullptr;
    for (ScaledCopy& copy : entry.scaled) {
        if (copy.width == w && copy.height == h && SDL_RectEquals(&copy.source, &q.source)) {
            // Counted once a frame: the first frame shows many jewels of one size.
            if (copy.used != frame_) ++copy.frames;
            copy.used = frame_;
            if (copy.texture != nullptr) {
                opaque = copy.opaque;
                return copy.texture;
            }
            if (copy.frames < SCALED_KEEP_FRAMES && !cut) return nullptr;
            seen = &copy;
            break;
        }
    }
    // A size seen for the first time is only noted: a picture that grows or shrinks takes a new
    // size every frame, and keeping each would cost more than it saves.
    if (seen == nullptr) {
        entry.scaled.push_back({q.source, w, h, nullptr, frame_, {}, 1});
        seen = &entry.scaled.back();
        if (!cut) return nullptr;
    }
    const size_t bytes = size_t(w) * size_t(h) * 4;
    if (MakeRoomForScaled(bytes)) {
        // Making room may have moved the note within the list.
        seen = &*std::find_if(entry.scaled.begin(), entry.scaled.end(), [&](const ScaledCopy& c) {
            return c.width == w && c.height == h && SDL_RectEquals(&c.source, &q.source);
        });
        // The picture's own format, as SDL's scaled copy takes it through a surface of that
        // format before blending: the 1:1 blend from here then gives the very same pixels.
        SDL_Texture* texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (texture != nullptr && ScaleInto(entry, q, texture)) {
            seen->texture = texture;
            if (!entry.opaque) seen->opaque = OpaqueRectOf(texture, w, h);
            opaque = seen->opaque;
            scaledBytes_ += bytes;
            return texture;
        }
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
    if (!cut) return nullptr;
    // No room: a cut copy is scaled whole into the scratch texture and cut from there.
    if (scratchTexture_ == nullptr || scratchWidth_ < w || scratchHeight_ < h) {
        if (scratchTexture_ != nullptr) SDL_DestroyTexture(scratchTexture_);
        scratchWidth_ = std::max(scratchWidth_, w);
        scratchHeight_ = std::max(scratchHeight_, h);
        scratchTexture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                              scratchWidth_, scratchHeight_);
        if (scratchTexture_ == nullptr) scratchWidth_ = scratchHeight_ = 0;
    }
    return scratchTexture_ != nullptr && ScaleInto(entry, q, scratchTexture_) ? scratchTexture_
                                                                              : nullptr;
}

SDL_Rect SdlRenderDevice::OpaqueRectOf(SDL_Texture* texture, int w, int h) {
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    const SDL_Rect whole{0, 0, w, h};
    int failed = SDL_SetRenderTarget(renderer_, texture);
    failed |= SDL_RenderReadPixels(renderer_, &whole, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
    failed |= SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (failed != 0) return {};
    // The largest rectangle under each row's histogram of opaque runs above it.
    SDL_Rect best{};
    std::vector<int> run(size_t(w) + 1, 0);
    std::vector<int> stack;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            run[size_t(x)] =
                pixels[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] == 255 ? run[size_t(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            const int height = run[size_t(x)];
            while (!stack.empty() && run[size_t(stack.back())] >= height) {
                const int top = run[size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (top * (x - left) > best.w * best.h) best = {left, y + 1 - top, x - left, top};
            }
            stack.push_back(x);
        }
    }
    // Four more copies around it cost more than they save on a small one.
    if (best.w * best.h * 4 < w * h || best.w * best.h < OPAQUE_MIN_PX) return {};
    return best;
}

bool SdlRenderDevice::ScaleInto(SpriteTexture& entry, const QuadCopy& q, SDL_Texture* into) {
    const SDL_Rect whole{0, 0, q.destination.w, q.destination.h};
    return UntouchedCopy(renderer_, entry.texture, &q.source, into, &whole).Finish();
}

bool SdlRenderDevice::MakeRoomForScaled(size_t bytes) {
    while (scaledBytes_ + bytes > scaledBudget_) {
        // Only copies not drawn for a while make room: letting go of one still in use for a new
        // one would scale both again and again.
        ScaledCopy* oldest = nullptr;
        SpriteTexture* owner = nullptr;
        for (auto& [id, entry] : spriteTextures_)
            for (ScaledCopy& copy : entry.scaled)
                if (copy.texture != nullptr && copy.used + SCALED_STALE_FRAMES <= frame_ &&
                    (oldest == nullptr || copy.used < oldest->used)) {
                    oldest = &copy;
                    owner = &entry;
                }
        if (oldest == nullptr) return false;
        scaledBytes_ -= size_t(oldest->width) * size_t(oldest->height) * 4;
        SDL_DestroyTexture(oldest->texture);
        *oldest = owner->scaled.back();
        owner->scaled.pop_back();
    }
    return true;
}

void SdlRenderDevice::DropScaledCopies() {
    for (auto& [id, entry] : spriteTextures_) {
        for (const ScaledCopy& copy : entry.scaled)
            if (copy.texture != nullptr) SDL_DestroyTexture(copy.texture);
        entry.scaled.clear();
    }
    scaledBytes_ = 0;
    turned_.DropAll();
}

void SdlRenderDevice::ForgetScaledSizes() {
    for (auto& [id, entry] : spriteTextures_)
        std::erase_if(entry.scaled, [this](const ScaledCopy& copy) {
            return copy.texture == nullptr && copy.used + SCALED_NOTE_FRAMES < frame_;
        });
}

void SdlRenderDevice::DropTexture(SpriteTexture& entry) {
    for (const ScaledCopy& copy : entry.scaled) {
        if (copy.texture == nullptr) continue;
        scaledBytes_ -= size_t(copy.width) * size_t(copy.height) * 4;
        SDL_DestroyTexture(copy.texture);
    }
    entry.scaled.clear();
    turned_.Drop(entry.id);
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
}

int SdlRenderDevice::CopyScaled(SpriteTexture& entry, const QuadCopy& q) {
    // A large picture (a panel, a band of a backdrop) is kept only for the part of it on screen.
    if (q.destination.w * q.destination.h > SCALED_MAX_PX) return CopyLarge(entry, q);
    // SDL scales a picture into a surface of its size on screen and blends that, every time it
    // is drawn; the scaled picture is kept instead and blended 1:1. A copy cut by the clip cuts
    // exactly too, where SDL would round its source to whole texels and sample them a little
    // off, so a frame redrawn in parts matches the frame drawn whole.
    SDL_Rect clip{};
    SDL_Rect inside{};
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool cut = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE &&
                     (SDL_IntersectRect(&clip, &q.destination, &inside) == SDL_FALSE ||
                      !SDL_RectEquals(&inside, &q.destination));
    SDL_Rect opaque{};
    SDL_Texture* scaled = ScaledFor(entry, q, cut, opaque);
    if (scaled == nullptr)
        return cut ? 0 : SDL_RenderCopy(renderer_, entry.texture, &q.source, &q.destination);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(entry.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(entry.texture, &a);
    SDL_GetTextureBlendMode(entry.texture, &blend);
    SDL_SetTextureColorMod(scaled, r, g, b);
    SDL_SetTextureAlphaMod(scaled, a);
    SDL_SetTextureBlendMode(scaled, blend);
    const int w = q.destination.w;
    const int h = q.destination.h;
    const bool untinted = r == 255 && g == 255 && b == 255 && a == 255;
    if (blend != SDL_BLENDMODE_BLEND || !untinted || SDL_RectEmpty(&opaque)) {
        const SDL_Rect whole{0, 0, w, h};
        return SDL_RenderCopy(renderer_, scaled, &whole, &q.destination);
    }
    // Blending an opaque pixel puts the pixel itself, so the opaque middle (most of a button's
    // face) is copied without blending, and only the rest around it is blended.
    const int x0 = opaque.x, x1 = opaque.x + opaque.w, y0 = opaque.y, y1 = opaque.y + opaque.h;
    const SDL_Rect around[4] = {
        {0, 0, w, y0}, {0, y1, w, h - y1}, {0, y0, x0, y1 - y0}, {x1, y0, w - x1, y1 - y0}};
    int failed = 0;
    for (const SDL_Rect& part : around) {
        if (SDL_RectEmpty(&part)) continue;
        const SDL_Rect to{q.destination.x + part.x, q.destination.y + part.y, part.w, part.h};
        failed |= SDL_RenderCopy(renderer_, scaled, &part, &to);
    }
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_NONE);
    const SDL_Rect to{q.destination.x + x0, q.destination.y + y0, opaque.w, opaque.h};
    failed |= SDL_RenderCopy(renderer_, scaled, &opaque, &to);
    return failed;
}

int SdlRenderDevice::CopyLarge(const SpriteTexture& entry, const QuadCopy& q) {
    int width = 0;
    int height = 0;
    // What is drawn into the layer (a still backdrop) is drawn there once and copied from the
    // layer after: keeping its scaling would only hold megabytes until it is let go unused.
    if ((layer_ != nullptr && SDL_GetRenderTarget(renderer_) == layer_) ||
        SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        return SDL_RenderCopy(renderer_, entry.texture, &q.source, &q.destination);
    // A copy that shows nothing keeps nothing, as SDL would draw nothing.
    SDL_Rect shown{0, 0, width, height};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(renderer_, &shown);
    SDL_Rect inside{};
    if (SDL_IntersectRect(&shown, &q.destination, &inside) == SDL_FALSE) return 0;
    const bool cut = clipped && !SDL_RectEquals(&inside, &q.destination);
    const KeptStretches::Stretch* kept =
        stretches_.For(entry.id, entry.texture, q.source, q.destination, width, cut, layerFormat_);
    if (kept == nullptr) return SDL_RenderCopy(renderer_, entry.texture, &q.source, &q.destination);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(entry.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(entry.texture, &a);
    SDL_GetTextureBlendMode(entry.texture, &blend);
    SDL_SetTextureColorMod(kept->texture, r, g, b);
    SDL_SetTextureAlphaMod(kept->texture, a);
    SDL_SetTextureBlendMode(kept->texture, blend);
    const int x = q.destination.x + kept->firstColumn;
    const int y = q.destination.y;
    if (!kept->split || blend != SDL_BLENDMODE_BLEND || r != 255 || g != 255 || b != 255 ||
        a != 255) {
        const SDL_Rect from{0, 0, kept->width, kept->height};
        const SDL_Rect to{x, y, kept->width, kept->height};
        return SDL_RenderCopy(renderer_, kept->texture, &from, &to);
    }
    // Blended as it is, only where it has ink, and unblended where it is opaque (the path's
    // road): the same pixels as blending it whole.
    int failed = 0;
    for (const KeptStretches::Stretch::Part& part : kept->parts) {
        SDL_SetTextureBlendMode(kept->texture,
                                part.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_Rect to{x + part.rect.x, y + part.rect.y, part.rect.w, part.rect.h};
        failed |= SDL_RenderCopy(renderer_, kept->texture, &part.rect, &to);
    }
    return failed;
}

void SdlRenderDevice::CopyQuads(SpriteTexture* entry) {
    int failed = 0;
    for (const QuadCopy& q : quads_) {
        if (entry == nullptr) {
            SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
            failed |= SDL_RenderFillRect(renderer_, &q.destination);
            continue;
        }
        SDL_Texture* texture = entry->texture;
        SDL_SetTextureColorMod(texture, q.color.r, q.color.g, q.color.b);
        SDL_SetTextureAlphaMod(texture, q.color.a);
        SDL_SetTextureBlendMode(texture, entry->opaque && q.color.a == 255 ? SDL_BLENDMODE_NONE
                                                                           : SDL_BLENDMODE_BLEND);
        const bool scaled = q.source.w != q.destination.w || q.source.h != q.destination.h;
        if (scaled && q.destination.h > 2 * int(BAND_PX)) {
            CutIntoBands(q, int(BAND_PX), quadBands_);
            for (const QuadCopy& band : quadBands_)
                failed |= CopyScaled(*entry, band);
        } else if (scaled) {
            failed |= CopyScaled(*entry, q);
        } else {
            failed |= SDL_RenderCopy(renderer_, texture, &q.source, &q.destination);
        }
    }
    // Triangles take their vertices' tint, never the texture's, but they do take its blend mode:
    // put back the one they expect.
    if (entry != nullptr) SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
    if (failed != 0 && !geometryErrorLogged_) {
        geometryErrorLogged_ = true;
        engine::Log(std::string("Render: copying a picture failed (") + SDL_GetError() + ")");
    }
}

SdlRenderDevice::SpriteTexture* SdlRenderDevice::TextureFor(const engine::Sprite& sprite) {
    assert(sprite.id != 0 && "Sprite has no id: build it with Sprite::Make so its texture can be "
                             "cached");
    if (auto found = spriteTextures_.find(sprite.id); found != spriteTextures_.end()) {
        return found->second.texture != nullptr ? &found->second : nullptr;
    }
    const std::shared_ptr<const engine::Bitmap> sharper =
        engine::SpriteDetail::FindShared(sprite.id);
    const engine::Bitmap& bitmap = sharper ? *sharper : *sprite.bitmap;
    if (bitmap.PixelsReleased()) {
        // Another window's device uploaded and freed them; this one cannot draw the sprite.
        engine::Log("Render: the pixels of sprite " + std::to_string(sprite.id) +
                    " were freed after another upload, it is skipped");
        spriteTextures_.emplace(
            sprite.id, SpriteTexture{nullptr, sprite.id, sprite.bitmap, {}, 0, 0, false, {}});
        return nullptr;
    }
    assert(bitmap.pixels.size() == size_t(bitmap.width) * size_t(bitmap.height) * 4 &&
           "Bitmap pixels must hold width * height * 4 bytes: build it with Bitmap(w, h)");
    SDL_Texture* texture = TextureOf(renderer_, bitmap);
    if (texture == nullptr) {
        engine::Log("Render: cannot make a " + std::to_string(bitmap.width) + "x" +
                    std::to_string(bitmap.height) + " texture for sprite " +
                    std::to_string(sprite.id) + " (" + SDL_GetError() + "), it is skipped");
    }
    SpriteTexture entry{texture,      sprite.id,     sprite.bitmap, sharper,
                        bitmap.width, bitmap.height, false,         {}};
    if (texture != nullptr) {
        entry.opaque = true;
        for (size_t i = 3; i < bitmap.pixels.size() && entry.opaque; i += 4)
            entry.opaque = bitmap.pixels[i] == 255;
        // A software texture is plain memory that no device reset takes away: the picture need
        // not be kept twice.
        if (releasePixels_) bitmap.ReleasePixels();
    }
    // A failure is remembered too, so it is logged once rather than every frame.
    SpriteTexture& kept = spriteTextures_.emplace(sprite.id, entry).first->second;
    return texture != nullptr ? &kept : nullptr;
}

void SdlRenderDevice::CloseOldestFont() {
    auto oldest = fonts_.end();
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if (oldest == fonts_.end() || fontUsed_[it->first] < fontUsed_[oldest->first]) oldest = it;
    }
    if (oldest == fonts_.end()) return;
    if (oldest->second != nullptr) ttf_->CloseFont(oldest->second);
    fontUsed_.erase(oldest->first);
    fonts_.erase(oldest);
}

const SdlRenderDevice::FontMetrics* SdlRenderDevice::MetricsFor(bool bold, int sizePx) {
    const FontKey key{bold, sizePx, 0};
    if (auto found = metrics_.find(key); found != metrics_.end()) return &found->second;
    // Kept as a picture two texels wide: the line skip and the height, as this machine writes
    // 32-bit numbers.
    auto measure = [&] {
        TTF_Font* font = FontFor(bold, sizePx, 0);
        if (font == nullptr) return engine::Bitmap{};
        engine::Bitmap numbers(2, 1);
        const int32_t values[2] = {ttf_->FontLineSkip(font), ttf_->FontHeight(font)};
        std::memcpy(numbers.pixels.data(), values, sizeof values);
        return numbers;
    };
    const engine::Bitmap numbers =
        KeepsText()
            ? engine::PictureCache::Get(
                  KeptTextName("metrics", textStamp_, TextKey("", bold, sizePx, 0)), measure)
            : measure();
    if (numbers.width != 2 || numbers.height != 1) return nullptr;
    int32_t values[2] = {0, 0};
    std::memcpy(values, numbers.pixels.data(), sizeof values);
    return &metrics_.emplace(key, FontMetrics{values[0], values[1]}).first->second;
}

TTF_Font* SdlRenderDevice::FontFor(bool bold, int sizePx, int outlinePx) {
    if (fontFailed_[bold ? 1 : 0] || !TextReady()) return nullptr;
    const FontKey key{bold, sizePx, outlinePx};
    fontUsed_[key] = ++fontUses_;
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    while (fonts_.size() >= MAX_OPEN_FONTS)
        CloseOldestFont();

    const std::string path = fontDir_ + (bold ? BOLD_FONT : REGULAR_FONT);
    TTF_Font* font = ttf_->OpenFont(path.c_str(), sizePx);
    if (font == nullptr) {
        fontFailed_[bold ? 1 : 0] = true;
        engine::Log("Text: cannot open font \"" + engine::Echo(path) + "\" (" + TTF_GetError() +
                    "), text is skipped");
        return nullptr;
    }
    // Each outline width gets its own font object: changing it on a shared one would throw
    // away that font's glyph cache every time.
    if (outlinePx > 0) ttf_->SetFontOutline(font, outlinePx);
    fonts_.emplace(key, font);
    return font;
}

const SdlRenderDevice::TextLine* SdlRenderDevice::LineFor(std::string_view lineText, bool bold,
                                                          int sizePx, int outlinePx) {
    std::string key = TextKey(lineText, bold, sizePx, outlinePx);
    if (auto found = textIndex_.find(key); found != textIndex_.end()) {
        textLru_.splice(textLru_.begin(), textLru_, found->second);
        return &*found->second;
    }

    // Glyphs are rendered white and tinted when drawn, so a fading or recoloured label reuses
    // the same texture.
    const std::string text(lineText);
    auto render = [&](int outline) {
        TTF_Font* font = FontFor(bold, sizePx, outline);
        if (font == nullptr) return engine::Bitmap{};
        return BitmapOf(
            ttf_->RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    };
    auto picture = [&](std::string_view kind, int outline) {
        if (!KeepsText()) return render(outline);
        return engine::PictureCache::Get(KeptTextName(kind, textStamp_, key),
                                         [&] { return render(outline); });
    };
    TextLine line;
    const engine::Bitmap fill = picture("line", 0);
    line.fill = TextureOf(renderer_, Inked(fill, line.fillAt));
    if (line.fill == nullptr) {
        // A line of zero width (only unknown glyphs) is legitimately empty; nothing to log.
        return nullptr;
    }
    line.width = fill.width;
    line.height = fill.height;
    if (outlinePx > 0) {
        const engine::Bitmap outline = picture("outline", outlinePx);
        line.outline = TextureOf(renderer_, Inked(outline, line.outlineAt));
        line.outlinePx = outlinePx;
        line.outlineWidth = outline.width;
        line.outlineHeight = outline.height;
    }
    line.key = key;

    textLru_.push_front(std::move(line));
    textIndex_.emplace(std::move(key), textLru_.begin());
    while (textLru_.size() > TEXT_CACHE_SIZE) {
        TextLine& oldest = textLru_.back();
        textIndex_.erase(oldest.key);
        DropLine(oldest);
        textLru_.pop_back();
    }
    return &textLru_.front();
}

void SdlRenderDevice::DropLine(TextLine& line) {
    if (line.fill != nullptr) SDL_DestroyTexture(line.fill);
    if (line.outline != nullptr) SDL_DestroyTexture(line.outline);
    line.fill = line.outline = nullptr;
}

void SdlRenderDevice::DrawLine(const TextLine& line, float x, float y,
                               const engine::TextStyle& style) {
    // Whole pixels keep glyph edges crisp; a texture drawn 1:1 at a fractional spot blurs.
    const float left = std::round(x);
    const float top = std::round(y);
    if (line.outline != nullptr) {
        const SDL_Color c = ToSdl(style.outlineColor);
        const SDL_Rect& at = line.outlineAt;
        SDL_SetTextureColorMod(line.outline, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(line.outline, c.a);
        const SDL_FRect dst{left - float(line.outlinePx) + float(at.x),
                            top - float(line.outlinePx) + float(at.y), float(at.w), float(at.h)};
        SDL_RenderCopyF(renderer_, line.outline, nullptr, &dst);
    }
    const SDL_Color c = ToSdl(style.color);
    const SDL_Rect& at = line.fillAt;
    SDL_SetTextureColorMod(line.fill, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(line.fill, c.a);
    const SDL_FRect dst{left + float(at.x), top + float(at.y), float(at.w), float(at.h)};
    SDL_RenderCopyF(renderer_, line.fill, nullptr, &dst);
}

} // namespace backend
