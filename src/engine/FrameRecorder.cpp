#include "engine/FrameRecorder.hpp"

#include "engine/Time.hpp"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// A shorter run of unchanged first commands is not worth a layer of its own.
constexpr size_t MIN_LAYER_COMMANDS = 4;
// Above this share of the screen a change is drawn as a whole frame.
constexpr float PARTIAL_SHARE = 0.5f;

Rect Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.w, b.x + b.w);
    const float bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

bool Overlaps(const Rect& a, float left, float top, float right, float bottom) {
    return right >= a.x && left <= a.x + a.w && bottom >= a.y && top <= a.y + a.h;
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || SameRect(*a, *b);
}

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.sizePx == b.sizePx && a.color == b.color && a.halign == b.halign &&
           a.valign == b.valign && a.bold == b.bold && a.outlinePx == b.outlinePx &&
           a.outlineColor == b.outlineColor;
}

// Bytewise, so that any change at all (even -0 for 0) counts as a change.
template <class T>
bool SameRange(const std::vector<T>& a, uint32_t aFirst, const std::vector<T>& b, uint32_t bFirst,
               uint32_t count) {
    return count == 0 || std::memcmp(a.data() + aFirst, b.data() + bFirst, count * sizeof(T)) == 0;
}

} // namespace

void FrameRecorder::Frame::Clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
}

FrameRecorder::FrameRecorder(RenderDevice* target) : target_(target) {}

void FrameRecorder::SetTarget(RenderDevice* target) {
    target_ = target;
    Invalidate();
}

void FrameRecorder::Invalidate() {
    shownValid_ = false;
    layerValid_ = false;
}

void FrameRecorder::BeginFrame(Color clear) {
    current_.Clear();
    current_.clear = clear;
    clip_.reset();
}

void FrameRecorder::DrawGeometry(const Sprite* sprite, std::span<const Vertex> vertices,
                                 std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) return;
    // Nothing of it can show: every corner fully transparent, or all of it off one screen edge.
    bool visible = false;
    float left = vertices[0].position.x, right = left;
    float top = vertices[0].position.y, bottom = top;
    for (const Vertex& v : vertices) {
        visible = visible || v.color.a > 0;
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
    }
    if (!visible || right < 0 || bottom < 0 || left > float(Screen::width) ||
        top > float(Screen::height))
        return;

    Command c;
    c.kind = Kind::Geometry;
    c.sprite = sprite;
    c.spriteId = sprite != nullptr ? sprite->id : 0;
    c.firstVertex = uint32_t(current_.vertices.size());
    c.vertexCount = uint32_t(vertices.size());
    c.firstIndex = uint32_t(current_.indices.size());
    c.indexCount = uint32_t(indices.size());
    current_.vertices.insert(current_.vertices.end(), vertices.begin(), vertices.end());
    current_.indices.insert(current_.indices.end(), indices.begin(), indices.end());
    current_.commands.push_back(std::move(c));
}

void FrameRecorder::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
    if (text.empty()) return;
    Command c;
    c.kind = Kind::Text;
    c.text.assign(text);
    c.box = box;
    c.style = style;
    current_.commands.push_back(std::move(c));
}

Vec2 FrameRecorder::MeasureText(std::string_view text, const TextStyle& style) {
    return target_ ? target_->MeasureText(text, style) : RenderDevice::MeasureText(text, style);
}

void FrameRecorder::SetClip(std::optional<Rect> box) {
    // The UI sets a clip for every element; only real changes are kept.
    if (SameClip(box, clip_)) return;
    clip_ = box;
    Command c;
    c.kind = Kind::Clip;
    c.clip = box;
    current_.commands.push_back(std::move(c));
}

bool FrameRecorder::Same(const Frame& a, size_t i, const Frame& b, size_t j) {
    const Command& x = a.commands[i];
    const Command& y = b.commands[j];
    if (x.kind != y.kind) return false;
    switch (x.kind) {
    case Kind::Geometry:
        return x.spriteId == y.spriteId && x.vertexCount == y.vertexCount &&
               x.indexCount == y.indexCount &&
               SameRange(a.vertices, x.firstVertex, b.vertices, y.firstVertex, x.vertexCount) &&
               SameRange(a.indices, x.firstIndex, b.indices, y.firstIndex, x.indexCount);
    case Kind::Text:
        return x.text == y.text && SameRect(x.box, y.box) && SameStyle(x.style, y.style);
    case Kind::Clip:
        return SameClip(x.clip, y.clip);
    }
    return false;
}

size_t FrameRecorder::CommonPrefix(const Frame& a, const Frame& b) {
    if (!(a.clear == b.clear)) return 0;
    const size_t n = std::min(a.commands.size(), b.commands.size());
    size_t i = 0;
    while (i < n && Same(a, i, b, i))
        ++i;
    return i;
}

void FrameRecorder::CopyPrefix(const Frame& from, size_t count, Frame& to) {
    to.Clear();
    to.clear = from.clear;
    to.commands.assign(from.commands.begin(), from.commands.begin() + std::ptrdiff_t(count));
    size_t vertices = 0;
    size_t indices = 0;
    for (Command& c : to.commands) {
        // The layer outlives this frame's sprites: only the ids are compared later.
        c.sprite = nullptr;
        if (c.kind == Kind::Geometry) {
            vertices = c.firstVertex + c.vertexCount;
            indices = c.firstIndex + c.indexCount;
        }
    }
    to.vertices.assign(from.vertices.begin(), from.vertices.begin() + std::ptrdiff_t(vertices));
    to.indices.assign(from.indices.begin(), from.indices.begin() + std::ptrdiff_t(indices));
}

void FrameRecorder::Replay(const Frame& frame, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        const Command& c = frame.commands[i];
        switch (c.kind) {
        case Kind::Geometry:
            target_->DrawGeometry(
                c.sprite,
                std::span<const Vertex>(frame.vertices.data() + c.firstVertex, c.vertexCount),
                std::span<const int>(frame.indices.data() + c.firstIndex, c.indexCount));
            break;
        case Kind::Text:
            target_->DrawText(c.text, c.box, c.style);
            break;
        case Kind::Clip:
            target_->SetClip(c.clip);
            break;
        }
    }
}

namespace {

// Regions a frame is drawn again in, at most; past that the nearest ones are joined.
constexpr size_t MAX_REGIONS = 12;
// Two regions are joined when their bounding box covers at most this many pixels more than the
// two of them: drawing a rectangle costs a pass over every command, so a little overdraw is
// cheaper than another rectangle.
constexpr float JOIN_SLACK_PX = 48 * 48;

float Area(const Rect& r) {
    return r.w * r.h;
}

Rect Bounds(const Rect& a, const Rect& b) {
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.w, b.x + b.w);
    const float bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

// The pixels the extent touches, with one more all round for filtering and for how the
// rasteriser rounds edges, inside the screen.
Rect PixelBox(float x0, float y0, float x1, float y1) {
    const float left = std::max(0.0f, std::floor(x0) - 1);
    const float top = std::max(0.0f, std::floor(y0) - 1);
    const float right = std::min(float(Screen::width), std::ceil(x1) + 1);
    const float bottom = std::min(float(Screen::height), std::ceil(y1) + 1);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// Adds box to the regions, joined with every region near enough (and with the nearest when
// there are too many).
void AddRegion(std::vector<Rect>& regions, Rect box) {
    if (box.w <= 0 || box.h <= 0) return;
    for (size_t i = 0; i < regions.size();) {
        // Regions never overlap, so no command is drawn cut by one region and whole by another.
        const Rect joined = Bounds(regions[i], box);
        const bool overlap = box.x < regions[i].x + regions[i].w && regions[i].x < box.x + box.w &&
                             box.y < regions[i].y + regions[i].h && regions[i].y < box.y + box.h;
        if (overlap || Area(joined) <= Area(regions[i]) + Area(box) + JOIN_SLACK_PX) {
            box = joined;
            regions[i] = regions.back();
            regions.pop_back();
            i = 0; // the grown box may now reach regions already passed
            continue;
        }
        ++i;
    }
    if (regions.size() < MAX_REGIONS) {
        regions.push_back(box);
        return;
    }
    size_t best = 0;
    float bestGrowth = 0;
    for (size_t i = 0; i < regions.size(); ++i) {
        const float growth = Area(Bounds(regions[i], box)) - Area(regions[i]);
        if (i == 0 || growth < bestGrowth) {
            best = i;
            bestGrowth = growth;
        }
    }
    box = Bounds(regions[best], box);
    regions[best] = regions.back();
    regions.pop_back();
    AddRegion(regions, box);
}

// Whether the regions already cover more than is worth drawing in parts: a scrolled map or a
// screen-wide change is drawn whole, without looking at the rest of its changes.
bool TooMuch(const std::vector<Rect>& regions) {
    float area = 0;
    for (const Rect& r : regions)
        area += Area(r);
    return area > PARTIAL_SHARE * float(Screen::width) * float(Screen::height);
}

} // namespace

bool FrameRecorder::ChangedRegions(Frame& a, Frame& b, std::vector<Rect>& regions) {
    regions.clear();
    if (!(a.clear == b.clear)) return false;
    // The commands that differ: index by index when both frames draw as many (a sprite moved,
    // faded or swapped), else everything between the unchanged first and last ones.
    auto add = [this, &b, &regions](Frame& f, size_t i) {
        Command& c = f.commands[i];
        if (c.kind == Kind::Text) {
            // Where the target knows its fonts it says where the lines land (a countdown on a
            // card is redrawn alone, not in a band across the screen), asked while the text is
            // current and kept for the next frame.
            if (!c.touchedKnown && &f == &b)
                if (std::optional<Rect> touched = target_->TextTouched(c.text, c.box, c.style)) {
                    c.touched = PixelBox(touched->x, touched->y, touched->x + touched->w,
                                         touched->y + touched->h);
                    c.touchedKnown = true;
                }
            if (c.touchedKnown) {
                AddRegion(regions, c.touched);
                return;
            }
            // Else glyphs may reach past their box, sideways by any amount, up and down by what the
            // lines and the outline add: the whole width of the screen, with room above and
            // below.
            const float lines = float(1 + std::count(c.text.begin(), c.text.end(), '\n'));
            const float margin = c.style.outlinePx + 2 + lines * 1.5f * c.style.sizePx;
            AddRegion(regions, PixelBox(0, c.box.y - margin, float(Screen::width),
                                        c.box.y + c.box.h + margin));
            return;
        }
        const Vertex* v = f.vertices.data() + c.firstVertex;
        // The pixels the target says the command touched, asked while its sprite is alive (the
        // current frame's) and kept for the next frame.
        if (!c.touchedKnown && &f == &b) {
            if (std::optional<Rect> touched = target_->PixelsTouched(
                    c.sprite, std::span<const Vertex>(v, c.vertexCount),
                    std::span<const int>(f.indices.data() + c.firstIndex, c.indexCount))) {
                c.touched = *touched;
                c.touchedKnown = true;
            }
        }
        if (c.touchedKnown) {
            AddRegion(regions, c.touched);
            return;
        }
        float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
        for (uint32_t k = 1; k < c.vertexCount; ++k) {
            x0 = std::min(x0, v[k].position.x);
            x1 = std::max(x1, v[k].position.x);
            y0 = std::min(y0, v[k].position.y);
            y1 = std::max(y1, v[k].position.y);
        }
        AddRegion(regions, PixelBox(x0, y0, x1, y1));
    };
    // Every pixel outside the changed commands' old and new places is drawn by the same
    // commands in the same order, under the same clips, in both frames.
    if (a.commands.size() == b.commands.size()) {
        for (size_t i = 0; i < a.commands.size(); ++i) {
            if (Same(a, i, b, i)) continue;
            // A changed clip changes what every later command shows: the whole frame is drawn.
            if (a.commands[i].kind == Kind::Clip || b.commands[i].kind == Kind::Clip) return false;
            add(a, i);
            add(b, i);
            if (TooMuch(regions)) return false;
        }
        return true;
    }
    const size_t prefix = CommonPrefix(a, b);
    size_t suffix = 0;
    const size_t most = std::min(a.commands.size(), b.commands.size()) - prefix;
    while (suffix < most &&
           Same(a, a.commands.size() - 1 - suffix, b, b.commands.size() - 1 - suffix))
        ++suffix;
    // The unchanged last commands must draw under the same clip in both frames.
    auto clipBefore = [](const Frame& f, size_t end) {
        std::optional<Rect> clip;
        for (size_t i = 0; i < end; ++i)
            if (f.commands[i].kind == Kind::Clip) clip = f.commands[i].clip;
        return clip;
    };
    if (!SameClip(clipBefore(a, a.commands.size() - suffix),
                  clipBefore(b, b.commands.size() - suffix)))
        return false;
    for (Frame* f : {&a, &b})
        for (size_t i = prefix; i < f->commands.size() - suffix; ++i)
            if (f->commands[i].kind != Kind::Clip) {
                add(*f, i);
                if (TooMuch(regions)) return false;
            }
    return true;
}

size_t FrameRecorder::PrepareLayer() {
    if (layerValid_ && CommonPrefix(layer_, current_) == layer_.commands.size())
        return layer_.commands.size();
    layerValid_ = false;
    // What stayed the same since the last frame is likely to stay: bake it.
    const size_t still = shownValid_ ? CommonPrefix(shown_, current_) : 0;
    if (still < MIN_LAYER_COMMANDS || !target_->BeginLayer(current_.clear)) return 0;
    Replay(current_, 0, still);
    target_->EndLayer();
    CopyPrefix(current_, still, layer_);
    layerClip_.reset();
    for (const Command& c : layer_.commands)
        if (c.kind == Kind::Clip) layerClip_ = c.clip;
    layerValid_ = true;
    return still;
}

void FrameRecorder::DrawChanged() {
    // Only the changed parts, where the target still shows the last frame and they are small.
    bool partial =
        shownValid_ && target_->KeepsFrame() && ChangedRegions(shown_, current_, regions_);
    // A part is drawn over the layer too, which also spares redrawing what lies under it.
    const size_t fromLayer = PrepareLayer();
    if (partial) {
        float changed = 0;
        for (const Rect& r : regions_)
            changed += Area(r);
        partial = changed <= PARTIAL_SHARE * float(Screen::width) * float(Screen::height);
    }
    if (partial) {
        MeasureBoxes(fromLayer);
        DrawRegions(fromLayer);
        return;
    }
    target_->BeginFrame(current_.clear);
    if (fromLayer > 0) {
        target_->DrawLayer();
        if (layerClip_) target_->SetClip(layerClip_);
    }
    Replay(current_, fromLayer, current_.commands.size());
    target_->EndFrame();
}

void FrameRecorder::MeasureBoxes(size_t from) {
    boxes_.assign(current_.commands.size(), Rect{0, 0, 0, 0});
    for (size_t i = from; i < current_.commands.size(); ++i) {
        const Command& c = current_.commands[i];
        if (c.kind != Kind::Geometry) continue;
        const Vertex* v = current_.vertices.data() + c.firstVertex;
        float left = v[0].position.x, right = left, top = v[0].position.y, bottom = top;
        for (uint32_t k = 1; k < c.vertexCount; ++k) {
            left = std::min(left, v[k].position.x);
            right = std::max(right, v[k].position.x);
            top = std::min(top, v[k].position.y);
            bottom = std::max(bottom, v[k].position.y);
        }
        boxes_[i] = {left, top, right - left, bottom - top};
    }
}

void FrameRecorder::DrawRegions(size_t from) {
    for (const Rect& region : regions_) {
        target_->BeginRegion(current_.clear, region);
        if (from > 0) {
            target_->DrawLayer();
            if (layerClip_) target_->SetClip(Intersect(*layerClip_, region));
        }
        for (size_t i = from; i < current_.commands.size(); ++i) {
            const Command& c = current_.commands[i];
            if (c.kind == Kind::Clip) {
                target_->SetClip(c.clip ? Intersect(*c.clip, region) : region);
                continue;
            }
            // Triangles wholly outside the region would only be clipped away.
            if (c.kind == Kind::Geometry) {
                const Rect& b = boxes_[i];
                if (!Overlaps(region, b.x, b.y, b.x + b.w, b.y + b.h)) continue;
            }
            Replay(current_, i, i + 1);
        }
    }
    target_->EndFrame();
}

void FrameRecorder::EndFrame() {
    const bool same = shownValid_ && current_.clear == shown_.clear &&
                      current_.commands.size() == shown_.commands.size() &&
                      CommonPrefix(shown_, current_) == current_.commands.size();
    if (same || target_ == nullptr) {
        lastDrawn_ = false;
        ++framesSkipped_;
        return;
    }
    DrawChanged();
    std::swap(shown_, current_);
    shownValid_ = true;
    lastDrawn_ = true;
    ++framesDrawn_;
}

} // namespace engine
