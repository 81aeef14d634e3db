#include "backend/sdl/KeptStretches.hpp"

#include <algorithm>

namespace backend {

namespace {

// Drawn frames a scaling may go undrawn before it is let go: a scrolling map alternates between
// two heights of the same tile as its edges round one way or the other.
constexpr uint64_t UNUSED_FRAMES = 8;
// A kept scaling's parts: its columns are left out, copied or blended; a run of fewer columns
// than this is blended with its neighbours, and a copy of its own costs about as much as
// blending this many pixels, in tenths.
enum : uint8_t { LEFT_OUT, COPIED, BLENDED };
constexpr int PART_MIN_COLUMNS = 8;
constexpr long PART_COPY_COST = 3000;
constexpr int PART_MAX_ROWS = 16;

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

size_t BytesOf(const KeptStretches::Stretch& s) {
    return size_t(s.width) * size_t(s.height) * 4;
}

} // namespace

KeptStretches::~KeptStretches() {
    DropAll();
}

void KeptStretches::SetRenderer(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    DropAll();
    renderer_ = renderer;
}

void KeptStretches::Remove(size_t index) {
    bytes_ -= BytesOf(kept_[index].stretch);
    if (kept_[index].stretch.texture != nullptr) SDL_DestroyTexture(kept_[index].stretch.texture);
    kept_[index] = kept_.back();
    kept_.pop_back();
}

void KeptStretches::Drop(uint64_t id) {
    for (size_t i = kept_.size(); i-- > 0;)
        if (kept_[i].id == id) Remove(i);
    std::erase_if(seen_, [id](const Seen& s) { return s.key.id == id; });
}

void KeptStretches::DropAll() {
    while (!kept_.empty())
        Remove(kept_.size() - 1);
    if (transient_.texture != nullptr) SDL_DestroyTexture(transient_.texture);
    transient_ = {};
    seen_.clear();
}

size_t KeptStretches::ConvertedCount() const {
    return size_t(
        std::count_if(kept_.begin(), kept_.end(), [](const Entry& e) { return e.converted; }));
}

void KeptStretches::Split(Stretch& stretch) {
    const int w = stretch.width;
    const int h = stretch.height;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    const SDL_Rect all{0, 0, w, h};
    int failed = SDL_SetRenderTarget(renderer_, stretch.texture);
    failed |= SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
    failed |= SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (failed != 0) return;
    // Each column of a band of rows is left out (alpha 0 in every row), copied (255 in every
    // row) or blended; runs too short to pay for a copy of their own are blended.
    auto rowKinds = [&](int y) {
        std::vector<uint8_t> kinds(static_cast<size_t>(w));
        for (int x = 0; x < w; ++x) {
            const uint8_t alpha = pixels[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3];
            kinds[size_t(x)] = alpha == 0 ? LEFT_OUT : alpha == 255 ? COPIED : BLENDED;
        }
        return kinds;
    };
    struct Run {
        int from, to;
        uint8_t kind;
    };
    auto runsOf = [w](const std::vector<uint8_t>& kinds) {
        std::vector<Run> runs;
        for (int x = 0; x < w;) {
            int end = x;
            while (end < w && kinds[size_t(end)] == kinds[size_t(x)])
                ++end;
            uint8_t kind = kinds[size_t(x)];
            if (kind != BLENDED && end - x < PART_MIN_COLUMNS) kind = BLENDED;
            if (!runs.empty() && runs.back().kind == kind)
                runs.back().to = end;
            else
                runs.push_back({x, end, kind});
            x = end;
        }
        return runs;
    };
    auto cost = [](const std::vector<Run>& runs, int rows) {
        long total = 0;
        for (const Run& r : runs) {
            if (r.kind == LEFT_OUT) continue;
            const long area = long(r.to - r.from) * rows;
            total += PART_COPY_COST + (r.kind == BLENDED ? area * 10 : area);
        }
        return total;
    };
    // The bands of rows that cost least in all, each at most PART_MAX_ROWS tall: best[y] is the
    // least cost of rows 0 .. y, from[y] where its last band starts.
    std::vector<std::vector<uint8_t>> kinds(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        kinds[size_t(y)] = rowKinds(y);
    std::vector<long> best(size_t(h) + 1, 0);
    std::vector<int> from(size_t(h) + 1, 0);
    std::vector<uint8_t> joined;
    for (int end = 1; end <= h; ++end) {
        joined = kinds[size_t(end - 1)];
        best[size_t(end)] = -1;
        for (int top = end - 1; top >= std::max(0, end - PART_MAX_ROWS); --top) {
            if (top < end - 1)
                for (size_t x = 0; x < joined.size(); ++x)
                    if (joined[x] != kinds[size_t(top)][x]) joined[x] = BLENDED;
            const long total = best[size_t(top)] + cost(runsOf(joined), end - top);
            if (best[size_t(end)] < 0 || total < best[size_t(end)]) {
                best[size_t(end)] = total;
                from[size_t(end)] = top;
            }
        }
    }
    stretch.parts.clear();
    for (int end = h; end > 0;) {
        const int top = from[size_t(end)];
        joined = kinds[size_t(top)];
        for (int y = top + 1; y < end; ++y)
            for (size_t x = 0; x < joined.size(); ++x)
                if (joined[x] != kinds[size_t(y)][x]) joined[x] = BLENDED;
        for (const Run& r : runsOf(joined))
            if (r.kind != LEFT_OUT)
                stretch.parts.push_back(
                    {{r.from, top, r.to - r.from, end - top}, r.kind == COPIED});
        end = top;
    }
    stretch.split = true;
}

bool KeptStretches::Key::operator==(const Key& o) const {
    return id == o.id && SameRect(source, o.source) && destWidth == o.destWidth &&
           destHeight == o.destHeight && firstColumn == o.firstColumn && width == o.width &&
           format == o.format;
}

void KeptStretches::FrameEnded() {
    ++frame_;
    if (transient_.texture != nullptr) SDL_DestroyTexture(transient_.texture);
    transient_ = {};
    std::erase_if(seen_, [this](const Seen& s) { return s.frame + UNUSED_FRAMES < frame_; });
    for (size_t i = kept_.size(); i-- > 0;)
        if (kept_[i].lastFrame + UNUSED_FRAMES < frame_) Remove(i);
}

const KeptStretches::Stretch* KeptStretches::For(uint64_t id, SDL_Texture* texture,
                                                 const SDL_Rect& source,
                                                 const SDL_Rect& destination, int screenWidth,
                                                 bool cut, Uint32 targetFormat) {
    if (renderer_ == nullptr || texture == nullptr || budget_ == 0) return nullptr;
    const int first = std::max(0, -destination.x);
    const int last = std::min(destination.w, screenWidth - destination.x);
    if (last <= first) return nullptr;
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &blend);
    // An unblended, untinted copy only converts each scaled pixel into the target's format: done
    // once here, each later copy moves the rows as they are. A blended or tinted copy is kept in
    // the picture's format, for SDL to blend it as it blends its own scaling.
    const bool converted = targetFormat != SDL_PIXELFORMAT_UNKNOWN && targetFormat != format &&
                           blend == SDL_BLENDMODE_NONE && r == 255 && g == 255 && b == 255 &&
                           a == 255;
    const Uint32 keptFormat = converted ? targetFormat : format;
    for (Entry& e : kept_) {
        if (e.id == id && e.destWidth == destination.w && e.destHeight == destination.h &&
            e.stretch.firstColumn == first && e.stretch.width == last - first &&
            e.format == keptFormat && SameRect(e.source, source)) {
            e.lastFrame = frame_;
            return &e.stretch;
        }
    }

    const Key key{id, source, destination.w, destination.h, first, last - first, keptFormat};
    auto seen =
        std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.key == key; });
    const bool moved = seen != seen_.end() && seen->frame != frame_ &&
                       (seen->x != destination.x || seen->y != destination.y);
    if (!moved) {
        if (seen == seen_.end())
            seen_.push_back({key, destination.x, destination.y, frame_});
        else
            *seen = {key, destination.x, destination.y, frame_};
        if (!cut) return nullptr;
    } else {
        *seen = seen_.back();
        seen_.pop_back();
    }
    // A cut copy that does not scroll is scaled for this copy only, as SDL would scale it,
    // and let go with the next one.
    const bool keep = moved;
    if (transient_.texture != nullptr) {
        SDL_DestroyTexture(transient_.texture);
        transient_ = {};
    }

    // Never more than the budget, not even within one frame (a big screen's first frame scales
    // a lot): the scalings drawn longest ago make room, and a copy that still finds none is
    // scaled by SDL as it is drawn.
    const size_t bytes = size_t(last - first) * size_t(destination.h) * 4;
    while (keep && bytes_ + bytes > budget_ && !kept_.empty()) {
        size_t oldest = 0;
        for (size_t i = 1; i < kept_.size(); ++i)
            if (kept_[i].lastFrame < kept_[oldest].lastFrame) oldest = i;
        if (kept_[oldest].lastFrame == frame_) break;
        Remove(oldest);
    }
    if (keep && bytes_ + bytes > budget_) return nullptr;

    // Scaled by SDL itself, as it scales the picture for a copy: the whole destination at once,
    // in the picture's own format, without tint or blending.
    SDL_Texture* whole = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET,
                                           destination.w, destination.h);
    if (whole == nullptr) return nullptr;
    SDL_Texture* kept = whole;
    const bool cropped = first > 0 || last < destination.w || converted;
    if (cropped) {
        kept = SDL_CreateTexture(renderer_, keptFormat, SDL_TEXTUREACCESS_TARGET, last - first,
                                 destination.h);
        if (kept == nullptr) {
            SDL_DestroyTexture(whole);
            return nullptr;
        }
    }
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const SDL_Rect all{0, 0, destination.w, destination.h};
    int failed = SDL_SetRenderTarget(renderer_, whole);
    SDL_RenderSetClipRect(renderer_, nullptr);
    failed |= SDL_RenderCopy(renderer_, texture, &source, &all);
    if (cropped) {
        SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_NONE);
        const SDL_Rect columns{first, 0, last - first, destination.h};
        const SDL_Rect to{0, 0, last - first, destination.h};
        failed |= SDL_SetRenderTarget(renderer_, kept);
        SDL_RenderSetClipRect(renderer_, nullptr);
        failed |= SDL_RenderCopy(renderer_, whole, &columns, &to);
    }
    failed |= SDL_SetRenderTarget(renderer_, target);
    // Switching targets forgets the clip.
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, blend);
    if (cropped) SDL_DestroyTexture(whole);
    if (failed != 0) {
        SDL_DestroyTexture(kept);
        return nullptr;
    }
    ++made_;
    if (!keep) {
        transient_ = {kept, first, last - first, destination.h, {}, false};
        return &transient_;
    }
    Entry e;
    e.id = id;
    e.source = source;
    e.destWidth = destination.w;
    e.destHeight = destination.h;
    e.format = keptFormat;
    e.converted = converted;
    e.stretch = {kept, first, last - first, destination.h, {}, false};
    if (blend == SDL_BLENDMODE_BLEND && !converted) Split(e.stretch);
    e.lastFrame = frame_;
    bytes_ += BytesOf(e.stretch);
    kept_.push_back(e);
    return &kept_.back().stretch;
}

} // namespace backend
