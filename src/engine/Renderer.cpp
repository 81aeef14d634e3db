#include "engine/Renderer.hpp"

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
Color Faded(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}
// Two triangles share the diagonal from corner 0 to corner 2, so corners must run round the
// outline, not zigzag.
constexpr std::array<int, 6> QUAD_INDICES{0, 1, 2, 0, 2, 3};
} // namespace

void DrawContext::Quad(const Sprite* sprite, const Vec2 corners[4], Color color, Vec2 uvMin,
                       Vec2 uvMax) const {
    if (!device) return;
    Color c = Faded(color, alpha);
    if (c.a <= 0) return;
    std::array<Vertex, 4> v{{
        {corners[0], c, {uvMin.x, uvMin.y}},
        {corners[1], c, {uvMax.x, uvMin.y}},
        {corners[2], c, {uvMax.x, uvMax.y}},
        {corners[3], c, {uvMin.x, uvMax.y}},
    }};
    // An empty sprite is passed as nullptr, so the device meets a single form of "no sprite".
    device->DrawGeometry(sprite && *sprite ? sprite : nullptr, v, QUAD_INDICES);
}

void DrawContext::SpriteRect(const Sprite* sprite, const Rect& r, Color color,
                             float slicePixelScale) const {
    if (!device || r.w <= 0 || r.h <= 0) return;
    if (!sprite || !*sprite || !sprite->Sliced()) {
        Vec2 q[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
        Quad(sprite, q, color);
        return;
    }
    Color c = Faded(color, alpha);
    if (c.a <= 0) return;
    // Nine-slice: corners keep their pixel size, edges and centre stretch.
    float bw = float(sprite->Width()), bh = float(sprite->Height());
    float l = float(sprite->border[0]) * slicePixelScale,
          b = float(sprite->border[1]) * slicePixelScale;
    float rr = float(sprite->border[2]) * slicePixelScale,
          t = float(sprite->border[3]) * slicePixelScale;
    // Shrink the borders when the rectangle is smaller than they are.
    float sx = (l + rr) > r.w ? r.w / (l + rr) : 1.0f, sy = (t + b) > r.h ? r.h / (t + b) : 1.0f;
    l *= sx;
    rr *= sx;
    t *= sy;
    b *= sy;
    // Whole pixels: the slices then meet on pixel edges, and no rasteriser leaves a seam.
    float xs[4] = {std::round(r.x), std::round(r.x + l), std::round(r.x + r.w - rr),
                   std::round(r.x + r.w)};
    float ys[4] = {std::round(r.y), std::round(r.y + t), std::round(r.y + r.h - b),
                   std::round(r.y + r.h)};
    float us[4] = {0, float(sprite->border[0]) / bw, 1 - float(sprite->border[2]) / bw, 1};
    float vs[4] = {0, float(sprite->border[3]) / bh, 1 - float(sprite->border[1]) / bh, 1};
    // Borders that meet leave the middle no texels, yet the rectangle may still have room
    // there: stretch the picture's middle texel over it. An empty span is drawn by SDL's
    // software renderer as a band of the bare tint.
    auto middleTexel = [](float* span, float size) {
        if (span[2] > span[1]) return;
        float first = std::min(std::floor(size * (span[1] + span[2]) / 2), size - 1);
        span[1] = first / size;
        span[2] = (first + 1) / size;
    };
    middleTexel(us, bw);
    middleTexel(vs, bh);
    std::array<Vertex, 16> verts;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            verts[size_t(j * 4 + i)] = {{xs[i], ys[j]}, c, {us[i], vs[j]}};
    std::array<int, 54> idx;
    size_t n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            int a = j * 4 + i;
            int quad[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
            for (int k : quad)
                idx[n++] = k;
        }
    device->DrawGeometry(sprite, verts, idx);
}

void SpriteRenderer::Draw(const DrawContext& ctx) {
    if (!sprite) return;
    Vec2 size = sprite.Size();
    // The pivot is a fraction of the size and lands on the object's origin: pivot 0.5 with width 2
    // spans -1 to 1.
    float x0 = -sprite.pivot.x * size.x, y0 = -sprite.pivot.y * size.y;
    float x1 = x0 + size.x, y1 = y0 + size.y;
    const Transform& t = transform();
    // World y points up, so y1 is the top edge. All four corners are transformed, since the result
    // need not stay axis-aligned.
    Vec2 q[4] = {ctx.WorldToScreen(t.TransformPoint({x0, y1})),
                 ctx.WorldToScreen(t.TransformPoint({x1, y1})),
                 ctx.WorldToScreen(t.TransformPoint({x1, y0})),
                 ctx.WorldToScreen(t.TransformPoint({x0, y0}))};
    // Flipping swaps texture coordinates only; the corners stay put, so the sprite does not shift
    // about an off-centre pivot.
    Vec2 uvMin{flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f};
    Vec2 uvMax{flipX ? 0.0f : 1.0f, flipY ? 0.0f : 1.0f};
    ctx.Quad(&sprite, q, color, uvMin, uvMax);
}

void TextMesh::Draw(const DrawContext& ctx) {
    if (text.empty() || !ctx.device) return;
    const Transform& t = transform();
    Vec2 scale = t.lossyScale();
    float sizePx = characterSize * scale.y * ctx.pixelsPerUnit.y;
    if (sizePx < 1) return;
    Vec2 centre = ctx.WorldToScreen(t.position().xy());
    TextStyle style;
    style.sizePx = sizePx;
    // The device gets only the style, not the context, so alpha must be applied here to text and
    // outline alike.
    style.color = Faded(color, ctx.alpha);
    style.halign = halign;
    style.valign = VAlign::Middle;
    style.bold = bold;
    style.outlinePx = outline * scale.y * ctx.pixelsPerUnit.y;
    style.outlineColor = Faded(outlineColor, ctx.alpha);
    // A box wide enough for any label; alignment is relative to the object's position.
    float w = sizePx * 40, h = sizePx * 2;
    // Puts the box's left edge, right edge or middle on the object, matching the alignment. At 40
    // px the box is 1600 wide, so right-aligned text starts its box at centre.x - 1600.
    float x = halign == HAlign::Left ? centre.x
                                     : (halign == HAlign::Right ? centre.x - w : centre.x - w / 2);
    ctx.device->DrawText(text, {x, centre.y - h / 2, w, h}, style);
}

float Camera::aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    return Screen::height > 0 ? float(Screen::width) / float(Screen::height) : 1.0f;
}

Vec2 Camera::ViewHalfSize() const {
    return HalfSizeAt(orthographicSize);
}

Vec2 Camera::HalfSizeAt(float size) const {
    float halfH = size, halfW = size * aspect();
    if (aspectOverride > 0 && Screen::width > 0 && Screen::height > 0) {
        // A fixed aspect names the box that must be in view, not a stretch: on a screen of
        // another shape the box fits whole and the screen's longer side shows more around it.
        float screenAspect = float(Screen::width) / float(Screen::height);
        if (screenAspect < aspectOverride)
            halfH = halfW / screenAspect;
        else
            halfW = halfH * screenAspect;
    }
    return {halfW, halfH};
}

float Camera::PixelsPerUnit() const {
    return Screen::height > 0 ? float(Screen::height) / (2 * ViewHalfSize().y) : 1.0f;
}

float Camera::OrthographicSizeFor(float pixelsPerUnit) const {
    if (pixelsPerUnit <= 0 || Screen::height <= 0) return orthographicSize;
    // Pixels per unit fall in proportion as the size grows, whatever the screen's shape.
    return float(Screen::height) / (2 * HalfSizeAt(1).y) / pixelsPerUnit;
}

DrawContext Camera::Context(RenderDevice* device) const {
    DrawContext ctx;
    ctx.device = device;
    Vec2 c = transform().position().xy();
    Vec2 half = ViewHalfSize();
    ctx.worldOrigin = {c.x - half.x, c.y + half.y};
    ctx.pixelsPerUnit = {float(Screen::width) / (2 * half.x), float(Screen::height) / (2 * half.y)};
    return ctx;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    DrawContext ctx = Context(nullptr);
    // Input counts y from the bottom, the context from the top. The z returned is the camera's
    // own.
    float topDownY = float(Screen::height) - screen.y;
    return {ctx.worldOrigin.x + screen.x / ctx.pixelsPerUnit.x,
            ctx.worldOrigin.y - topDownY / ctx.pixelsPerUnit.y, transform().position().z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    DrawContext ctx = Context(nullptr);
    Vec2 s = ctx.WorldToScreen(world.xy());
    return {s.x, float(Screen::height) - s.y};
}

void Camera::Awake() {
    // The first camera to wake stays main; later ones do not replace it.
    if (!main) main = this;
}

void Camera::OnDestroy() {
    // Only the main camera clears the pointer, and no other awake camera is promoted in its place.
    if (main == this) main = nullptr;
}

} // namespace engine
