/*
 * Lays out, draws and routes input to trees of UI elements under root canvases. No layout is
 * stored: drawing, hit tests and rectangle queries walk the tree through Visit, which hands
 * position, scale, alpha, input flags and clip down from parent to child. Render and RaycastAll
 * share this order, so the graphic drawn last is the one a press hits. The pressed button, the
 * scroll view in use and the focused button live in the World between calls, and a press runs
 * through PointerDown, PointerHeld and PointerUp. Canvas units grow upwards from the bottom left;
 * ToScreen turns them into top-down pixels.
 */
#include "engine/UI.hpp"

#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "engine/World.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace engine {

namespace {

// Canvas units (bottom-left origin) -> canvas units: p' = p * s + t per axis.
struct Xform {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    Rect Apply(const Rect& r) const {
        Vec2 a = Apply(Vec2{r.x, r.y}), b = Apply(Vec2{r.x + r.w, r.y + r.h});
        // A negative scale swaps the two corners; taking the minimum and the absolute difference
        // keeps width and height positive.
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    // The inner transform applies first. With scale 2 and offset 10 outside and scale 3 and offset
    // 5 inside, the result is scale 6 and offset 20: the point 1 goes to 8, then to 26.
    Xform Then(const Xform& inner) const { // this ∘ inner
        return {sx * inner.sx, sy * inner.sy, sx * inner.tx + tx, sy * inner.ty + ty};
    }
};

// The anchors mark a span of the parent, sizeDelta is added to that span, and the pivot says which
// point of the element sits at the anchored position. In a parent 400 wide, both anchors at 0.5,
// sizeDelta 100 and pivot 0 give a rectangle from 200 to 300. The element's own scale is not
// included; Visit applies it.
Rect LocalRect(const RectTransform& rt, const Rect& parent) {
    float ax0 = parent.x + rt.anchorMin.x * parent.w, ax1 = parent.x + rt.anchorMax.x * parent.w;
    float ay0 = parent.y + rt.anchorMin.y * parent.h, ay1 = parent.y + rt.anchorMax.y * parent.h;
    float w = (ax1 - ax0) + rt.sizeDelta.x, h = (ay1 - ay0) + rt.sizeDelta.y;
    Vec2 ap = rt.anchoredPosition();
    float px = ax0 + (ax1 - ax0) * rt.pivot.x + ap.x;
    float py = ay0 + (ay1 - ay0) * rt.pivot.y + ap.y;
    return {px - rt.pivot.x * w, py - rt.pivot.y * h, w, h};
}

// The accumulated state of one element during a walk, as passed to the callbacks.
struct Node {
    GameObject* obj;
    Rect canvasRect;
    float alpha;
    bool blocks;
    bool interactable;
    float scale;              // canvas units -> canvas units of the element's own scale
    std::optional<Rect> clip; // canvas units
};

// Walks to the very top and keeps the last canvas met, so a canvas nested in another belongs to
// the outer one.
Canvas* RootCanvasOf(const GameObject& obj) {
    Canvas* found = nullptr;
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

// Calls pre before the children and post after them. An inactive object, or one queued for
// destruction, is skipped with its whole subtree. A canvas root takes the rectangle it is given
// and ignores its own RectTransform.
template <class Pre, class Post>
void Visit(GameObject& obj, const Rect& parentLocal, const Xform& parentX, float alpha, bool blocks,
           bool interact, std::optional<Rect> clip, bool isCanvasRoot, Pre&& pre, Post&& post) {
    if (!obj.activeSelf() || obj.destroyQueued()) return;
    Rect local = parentLocal;
    Xform x = parentX;
    auto* rt = obj.GetComponent<RectTransform>();
    if (rt && !isCanvasRoot) {
        local = LocalRect(*rt, parentLocal);
        // Scaling happens about the pivot, which must stay put: with the pivot at 100 and scale
        // 0.94 the offset is 6, so 100 stays at 100 and 150 moves to 147. The local rectangle
        // stays unscaled, since the children are laid out in it and get the scale through x.
        Vec2 p{local.x + rt->pivot.x * local.w, local.y + rt->pivot.y * local.h};
        float sx = obj.transform().localScale.x, sy = obj.transform().localScale.y;
        if (auto* b = obj.GetComponent<Button>(); b && b->pressed()) {
            sx *= 0.94f;
            sy *= 0.94f;
        }
        x = parentX.Then(Xform{sx, sy, p.x - sx * p.x, p.y - sy * p.y});
    }
    if (auto* g = obj.GetComponent<CanvasGroup>(); g && g->enabled()) {
        // Alpha multiplies down the tree, so 0.5 inside 0.5 shows at 0.25. The two flags can be
        // switched off by a group but not on again further down.
        alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
        interact = interact && g->interactable;
    }
    // The scale handed on is the vertical one, so under uneven scaling text is sized by its
    // height.
    Node n{&obj, x.Apply(local), alpha, blocks, interact, x.sy, clip};
    pre(n);
    std::optional<Rect> childClip = clip;
    // The view clips its children but not itself, as its own node was handed out with the outer
    // clip.
    if (auto* sv = obj.GetComponent<ScrollView>(); sv && sv->enabled()) {
        Rect r = n.canvasRect;
        if (clip) { // intersect
            float x0 = std::max(r.x, clip->x), y0 = std::max(r.y, clip->y);
            float x1 = std::min(r.x + r.w, clip->x + clip->w),
                  y1 = std::min(r.y + r.h, clip->y + clip->h);
            // Without an overlap the width or height becomes 0 instead of negative, leaving an
            // empty clip.
            r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        childClip = r;
    }
    Transform& t = obj.transform();
    for (int i = 0; i < t.childCount(); ++i)
        Visit(t.GetChild(i)->gameObject(), local, x, alpha, blocks, interact, childClip, false, pre,
              post);
    post(n);
}

// Active outermost canvases from back to front. The sort is stable, so canvases with equal
// sortingOrder keep the World's order.
std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> list;
    World* w = World::Current();
    if (!w) return list;
    for (Component* c : w->Canvases()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* canvas = static_cast<Canvas*>(c);
        if (RootCanvasOf(canvas->gameObject()) == canvas) list.push_back(canvas);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return list;
}

// Starts from the canvas size and an identity transform, so rectangles in the nodes are in canvas
// units, before ScaleFactor.
template <class Pre, class Post>
void VisitCanvas(Canvas& canvas, Pre&& pre, Post&& post) {
    Vec2 size = canvas.Size();
    Visit(canvas.gameObject(), Rect{0, 0, size.x, size.y}, Xform{}, 1.0f, true, true, std::nullopt,
          true, pre, post);
}

// The top edge is measured from the top of the screen: with k = 2 on a screen 800 high, y = 10 and
// h = 50 become y = 680 and h = 100.
Rect ToScreen(const Rect& r, float k) {
    return {r.x * k, float(Screen::height) - (r.y + r.h) * k, r.w * k, r.h * k};
}

bool Within(const Node& n, Vec2 canvasPoint) {
    if (!n.canvasRect.Contains(canvasPoint)) return false;
    return !n.clip || n.clip->Contains(canvasPoint);
}

struct Hit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    bool interactable = true;
};

// Takes pixels from the bottom left, as the mouse position is given, so dividing by the scale is
// enough. Canvases are tried front first, and the first one with a hit ends the search. A graphic
// that is not interactable still counts as hit and thus covers what lies behind it.
Hit RaycastAll(Vec2 screenPoint) {
    auto canvases = RootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        float k = canvas->ScaleFactor();
        Vec2 p{screenPoint.x / k, screenPoint.y / k};
        std::vector<std::pair<Graphic*, bool>> hits; // in draw order
        VisitCanvas(
            *canvas,
            [&](const Node& n) {
                if (!n.blocks || n.alpha <= 0) return;
                for (auto& c : n.obj->Components()) {
                    auto* g = dynamic_cast<Graphic*>(c.get());
                    if (g && g->enabled() && g->raycastTarget && Within(n, p))
                        hits.emplace_back(g, n.interactable);
                }
            },
            [](const Node&) {});
        if (!hits.empty()) return {hits.back().first, canvas, hits.back().second};
    }
    return {};
}

// True when obj is root or lies under it.
bool IsUnder(const GameObject& obj, const GameObject& root) {
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// A dialog, popup or full-screen card is in front and obj is not part of it: the layer in
// front takes the keys, the wheel and the presses meant for obj.
bool BehindFront(const GameObject& obj) {
    BackKeyTarget* front = UiSystem::BackKeyInFront();
    return front && !IsUnder(obj, front->gameObject());
}

// Starts at the object itself, so a press on a label inside a button finds the button.
template <class T>
T* FindUp(GameObject* obj) {
    for (Transform* t = &obj->transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- Canvas and RectTransform

float Canvas::ScaleFactor() const {
    if (scaleFactor > 0) return scaleFactor;
    // At least one pixel, because the logarithm of 0 is not finite.
    float w = float(std::max(Screen::width, 1)), h = float(std::max(Screen::height, 1));
    // Blending logarithms treats doubling and halving alike. With width at twice the reference,
    // height equal to it and a match of 0.5, the factor is the square root of 2, about 1.41,
    // rather than 1.5.
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    return std::exp2(Lerp(lw, lh, matchWidthOrHeight));
}

Vec2 Canvas::Size() const {
    float k = ScaleFactor();
    return {float(Screen::width) / k, float(Screen::height) / k};
}

Vec2 RectTransform::anchoredPosition() const {
    return transform().localPosition.xy();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    transform().localPosition.x = position.x;
    transform().localPosition.y = position.y;
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint) {
    // With both anchors on one point the span is zero, so sizeDelta is the full size.
    anchorMin = anchorMax = anchor;
    pivot = pivotPoint;
    sizeDelta = size;
    SetAnchoredPosition(position);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Margins of 30 left and 10 right give a size delta of -40 and a shift of 10; in a parent 400
    // wide the element then runs from 30 to 390.
    sizeDelta = {-(left + right), -(bottom + top)};
    SetAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
}

// Walks the whole canvas for one rectangle, so it is costly in a loop. The result is empty when
// there is no canvas or when the walk skips the element, for instance under an inactive parent.
Rect RectTransform::CanvasRect() const {
    Canvas* canvas = RootCanvasOf(gameObject());
    if (!canvas) return {};
    Rect result{};
    GameObject* self = &gameObject();
    VisitCanvas(
        *canvas,
        [&](const Node& n) {
            if (n.obj == self) result = n.canvasRect;
        },
        [](const Node&) {});
    return result;
}

Rect RectTransform::ScreenRect() const {
    Canvas* canvas = RootCanvasOf(gameObject());
    if (!canvas) return {};
    return ToScreen(CanvasRect(), canvas->ScaleFactor());
}

// ---------------------------------------------------------------- graphics

void Image::DrawUi(RenderDevice& device, const Rect& screen, float alpha, float pixelScale) {
    DrawContext ctx;
    ctx.device = &device;
    ctx.alpha = alpha;
    // An empty sprite is passed on as null, which leaves a plain rectangle in the image's colour.
    const Sprite* spr = sprite ? &sprite : nullptr;
    Rect r = screen;
    // Fits the picture inside the rectangle and centres it: a 200 by 100 sprite in a 100 by 100
    // rectangle becomes 100 by 50, moved down by 25.
    if (preserveAspect && spr && spr->Height() > 0 && r.h > 0) {
        float aspect = float(spr->Width()) / float(spr->Height());
        if (r.w / r.h > aspect) {
            float w = r.h * aspect;
            r = {r.x + (r.w - w) / 2, r.y, w, r.h};
        } else {
            float h = r.w / aspect;
            r = {r.x, r.y + (r.h - h) / 2, r.w, h};
        }
    }
    if (fillMethod == FillMethod::None || fillAmount_ >= 1) {
        ctx.SpriteRect(spr, r, color, spr ? pixelScale / spr->pixelsPerUnit : 1.0f);
        return;
    }
    if (fillAmount_ <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        bool h = fillMethod == FillMethod::Horizontal;
        float f = fillAmount_;
        // A vertical fill grows from the bottom, and screen y runs downwards, so a fill of 0.25 in
        // a height of 100 starts 75 down. The texture range is cut by the same share, which crops
        // the picture rather than squeezing it.
        Rect part = h ? Rect{r.x, r.y, r.w * f, r.h} : Rect{r.x, r.y + r.h * (1 - f), r.w, r.h * f};
        Vec2 q[4] = {{part.x, part.y},
                     {part.x + part.w, part.y},
                     {part.x + part.w, part.y + part.h},
                     {part.x, part.y + part.h}};
        Vec2 uvMin = h ? Vec2{0, 0} : Vec2{0, 1 - f};
        Vec2 uvMax = h ? Vec2{f, 1} : Vec2{1, 1};
        ctx.Quad(spr, q, color, uvMin, uvMax);
        return;
    }
    // Radial: a fan from the centre, starting at the top, sweeping the filled share.
    constexpr float PI = 3.14159265f;
    Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    float hw = r.w / 2, hh = r.h / 2;
    float sweep = fillAmount_ * 2 * PI;
    std::vector<float> angles;
    const int segments = 48;
    for (int i = 0; i <= segments; ++i)
        angles.push_back(sweep * float(i) / float(segments));
    // Include the rectangle's corners so the fan follows its outline exactly.
    float cornerAngles[4] = {std::atan2(hw, hh), PI - std::atan2(hw, hh), PI + std::atan2(hw, hh),
                             2 * PI - std::atan2(hw, hh)};
    for (float a : cornerAngles)
        if (a < sweep) angles.push_back(a);
    // The fan joins neighbouring points, so the added corners have to be in angular order.
    std::sort(angles.begin(), angles.end());
    // This branch bypasses the draw context, so the inherited alpha is multiplied in here.
    Color col{color.r, color.g, color.b, color.a * alpha};
    std::vector<Vertex> verts;
    verts.push_back({c, col, {0.5f, 0.5f}});
    for (float a : angles) {
        // Angle measured from the top, clockwise (screen y grows downwards).
        float dir = fillClockwise ? 1.0f : -1.0f;
        float dx = std::sin(a) * dir, dy = -std::cos(a);
        // Distance along the ray to the nearer of the vertical and horizontal sides. A ray
        // parallel to a side would divide by zero, so that side counts as very far away.
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        Vec2 p{c.x + dx * t, c.y + dy * t};
        verts.push_back({p, col, {(p.x - r.x) / r.w, (p.y - r.y) / r.h}});
    }
    std::vector<int> idx;
    // Triangles share the centre, vertex 0: (0, 1, 2), (0, 2, 3) and so on.
    for (size_t i = 1; i + 1 < verts.size(); ++i) {
        idx.push_back(0);
        idx.push_back(int(i));
        idx.push_back(int(i + 1));
    }
    if (!idx.empty()) device.DrawGeometry(spr, verts, idx);
}

void Text::DrawUi(RenderDevice& device, const Rect& screen, float alpha, float pixelScale) {
    if (text.empty()) return;
    TextStyle style;
    style.sizePx = fontSize * pixelScale;
    if (style.sizePx < 1) return;
    style.color = color.WithAlpha(color.a * alpha);
    style.halign = halign;
    style.valign = valign;
    style.bold = bold;
    style.outlinePx = outline * pixelScale;
    style.outlineColor = outlineColor.WithAlpha(outlineColor.a * alpha);
    if (!fitToBox || screen.w <= 0 || screen.h <= 0) {
        device.DrawText(text, screen, style);
        return;
    }
    // Fitting may measure the text at many sizes, so its result is kept until something that
    // affects the layout changes. Colour and alpha are left out of the key because they do not
    // move a line.
    FitKey key{text, screen.w, screen.h, style.sizePx, style.outlinePx, bold, &device};
    if (!(key == fitKey_)) {
        const float outlineShare = style.outlinePx / style.sizePx;
        auto measure = [&](std::string_view lines, float sizePx) {
            TextStyle at = style;
            at.sizePx = sizePx;
            // The outline shrinks with the letters, so each trial size is measured with its own
            // outline.
            at.outlinePx = outlineShare * sizePx;
            Vec2 size = device.MeasureText(lines, at);
            // The outline reaches past the glyphs on both sides.
            return Vec2{size.x + 2 * at.outlinePx, size.y};
        };
        // The text may shrink to half its size at the least.
        fitted_ = FitText(text, {screen.w, screen.h}, style.sizePx, style.sizePx / 2, measure);
        fitKey_ = std::move(key);
    }
    // Must come before sizePx is overwritten, as it needs the old size: from 40 down to 30, an
    // outline of 4 becomes 3.
    style.outlinePx *= fitted_.sizePx / style.sizePx;
    style.sizePx = fitted_.sizePx;
    device.DrawText(fitted_.text, screen, style);
}

// ---------------------------------------------------------------- slider and scroll view

void Slider::SetValue(float v) {
    // Ordered first because std::clamp needs the lower bound first, while a slider may run from a
    // high minValue to a low maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value_ = std::clamp(wholeNumbers ? std::round(v) : v, lo, hi);
    if (fill) fill->SetFillAmount(normalizedValue());
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    // Clamps again and refreshes the fill: a value of 80 becomes 50 when the maximum drops to 50.
    SetValue(value_);
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    // A reversed range works too: from 10 to 0, a value of 4 gives -6 / -10 = 0.6. An empty range
    // gives 0 instead of dividing by zero.
    return span != 0 ? Clamp01((value_ - minValue) / span) : 0.0f;
}

float ScrollView::ContentY() const {
    return content ? content->anchoredPosition().y : 0.0f;
}

// Does not clamp, since dragging and the spring need positions past the ends; callers that must
// stay in range clamp first.
void ScrollView::MoveContent(float y) {
    if (!content) return;
    content->SetAnchoredPosition({content->anchoredPosition().x, y});
    if (onValueChanged) onValueChanged(y);
}

void ScrollView::SetContentY(float y) {
    velocity_ = 0;
    gliding_ = false;
    MoveContent(std::clamp(y, Lo(), Hi()));
}

// Sets the goal only; Update moves the content there over the next frames, whereas SetContentY
// jumps at once.
void ScrollView::ScrollTo(float y) {
    velocity_ = 0;
    gliding_ = true;
    target_ = std::clamp(y, Lo(), Hi());
}

bool ScrollView::moving() const {
    float y = ContentY();
    return gliding_ || velocity_ != 0 || y < Lo() || y > Hi();
}

void ScrollView::BeginDrag() {
    dragging_ = true;
    gliding_ = false;
    // The raw position follows the pointer without limits, and DragBy derives the shown position
    // from it. Pulling back therefore retraces the same path.
    dragRaw_ = ContentY();
}

void ScrollView::DragBy(float dy) {
    dragRaw_ += dy;
    float y = std::clamp(dragRaw_, Lo(), Hi());
    float over = dragRaw_ - y;
    if (over != 0) {
        // Past an end the content follows ever more reluctantly, up to the limit.
        float limit = std::max(overscrollLimit, 1.0f);
        // Approaches the limit without reaching it: with a limit of 100, a pull of 100 past the
        // end shows as about 35 and one of 1000 as about 85.
        float give = limit * (1 - 1 / (std::fabs(over) * 0.55f / limit + 1));
        y += over > 0 ? give : -give;
    }
    MoveContent(y);
}

void ScrollView::ReadWheelAndKeys() {
    // Asked only when there is something to read: finding what is in front walks every
    // canvas, and a still screen runs this step every frame.
    const bool keys =
        keyboard && (Input::GetKeyDown(KeyCode::Down) || Input::GetKeyDown(KeyCode::Up) ||
                     Input::GetKeyDown(KeyCode::PageDown) || Input::GetKeyDown(KeyCode::PageUp) ||
                     Input::GetKeyDown(KeyCode::Home) || Input::GetKeyDown(KeyCode::End));
    if ((!keys && Input::mouseScrollDelta() == 0) || BehindFront(gameObject())) return;
    float step = 0;
    bool jump = false;
    float jumpTo = 0;
    if (float notches = Input::mouseScrollDelta(); notches != 0) {
        auto* rt = GetComponent<RectTransform>();
        Vec2 p = Input::mousePosition();
        // The mouse counts y from the bottom and ScreenRect from the top.
        Vec2 topDown{p.x, float(Screen::height) - p.y};
        if (!rt || rt->ScreenRect().Contains(topDown)) step -= notches * wheelStep;
    }
    if (keyboard) {
        if (Input::GetKeyDown(KeyCode::Down)) step += lineStep;
        if (Input::GetKeyDown(KeyCode::Up)) step -= lineStep;
        if (Input::GetKeyDown(KeyCode::PageDown) || Input::GetKeyDown(KeyCode::PageUp)) {
            auto* rt = GetComponent<RectTransform>();
            // A page is nine tenths of the visible height, so some of the old content stays in
            // sight.
            float page = 0.9f * (rt ? rt->CanvasRect().h : 700.0f);
            step += Input::GetKeyDown(KeyCode::PageDown) ? page : -page;
        }
        if (Input::GetKeyDown(KeyCode::Home)) {
            jump = true;
            jumpTo = Lo();
        }
        if (Input::GetKeyDown(KeyCode::End)) {
            jump = true;
            jumpTo = Hi();
        }
    }
    if (dragging_ || (step == 0 && !jump)) return;
    // Steps in a row add up, so a quick series of notches travels as far as it promised.
    float from = gliding_ ? target_ : std::clamp(ContentY(), Lo(), Hi());
    ScrollTo(jump ? jumpTo : from + step);
}

void ScrollView::Update() {
    ReadWheelAndKeys();
    if (dragging_ || !content) return;
    // Scrolling uses real time: the map scrolls the same under a paused game clock.
    float dt = Time::unscaledDeltaTime;
    float y = ContentY();
    if (gliding_) {
        // The exponential makes the glide independent of the frame rate; at 60 frames a second it
        // covers about a fifth of the remaining way per frame.
        float next = y + (target_ - y) * (1 - std::exp(-dt * 14.0f));
        if (std::fabs(target_ - next) < 0.5f) {
            next = target_;
            gliding_ = false;
        }
        MoveContent(next);
        return;
    }
    float lo = Lo(), hi = Hi();
    if (y < lo || y > hi) {
        // Past an end: a fling is braked hard and a spring pulls the content back.
        float edge = y < lo ? lo : hi;
        velocity_ *= std::exp(-dt * 18.0f);
        float next = y + velocity_ * dt + (edge - y) * (1 - std::exp(-dt * 12.0f));
        // Ends the spring only when it is both close and slow, so a fast fling through the edge is
        // not stopped dead.
        if (std::fabs(next - edge) < 0.5f && std::fabs(velocity_) < 40.0f) {
            next = edge;
            velocity_ = 0;
        }
        MoveContent(next);
        return;
    }
    // Snaps to zero, as the decay alone would keep moving() true for long.
    if (std::fabs(velocity_) < 1.0f) {
        velocity_ = 0;
        return;
    }
    // The rate is the share of speed left after one second, whatever the frame rate: 0.1 leaves a
    // tenth.
    velocity_ *= std::pow(decelerationRate, dt);
    MoveContent(y + velocity_ * dt);
}

// ---------------------------------------------------------------- event system

Graphic* UiSystem::Raycast(Vec2 screenPoint) {
    return RaycastAll(screenPoint).graphic;
}

// Returns whether the UI takes the press. State from an earlier press is dropped first, so a miss
// leaves nothing for PointerHeld or PointerUp to act on.
bool UiSystem::PointerDown() {
    World* w = World::Current();
    if (!w) return false;
    w->uiPressed.reset();
    w->uiScroll.reset();
    Vec2 pos = Input::mousePosition();
    Hit hit = RaycastAll(pos);
    if (!hit.graphic) return false;
    w->uiDownPos = pos;
    w->uiLastPos = pos;
    w->uiScale = hit.canvas->ScaleFactor();
    if (hit.interactable)
        if (Button* b = FindUp<Button>(&hit.graphic->gameObject()); b && b->interactable) {
            b->pressed_ = true;
            w->uiPressed = Ref<Component>(b);
        }
    // Under a dialog in front a press never starts a drag of the view behind it.
    if (ScrollView* sv = FindUp<ScrollView>(&hit.graphic->gameObject());
        sv && !BehindFront(sv->gameObject())) {
        w->uiScroll = Ref<Component>(sv);
        // Touching a moving view stops it.
        sv->velocity_ = 0;
        sv->gliding_ = false;
        // The view is already recorded, so a drag still scrolls it although the press is reported
        // as not taken.
        if (sv->passPressesToWorld && !w->uiPressed) return false;
    }
    return true;
}

void UiSystem::PointerHeld() {
    World* w = World::Current();
    if (!w) return;
    Vec2 pos = Input::mousePosition();
    auto* sv = static_cast<ScrollView*>(w->uiScroll.get());
    if (sv) {
        // A press that travels becomes a drag of the scroll view and no longer a click.
        if (!sv->dragging_ && std::fabs(pos.y - w->uiDownPos.y) > 10.0f * w->uiScale / 1.5f) {
            sv->BeginDrag();
            if (auto* b = static_cast<Button*>(w->uiPressed.get())) b->pressed_ = false;
            w->uiPressed.reset();
        }
        if (sv->dragging_) {
            float dy = (pos.y - w->uiLastPos.y) / w->uiScale;
            sv->DragBy(dy);
            // A floor on the time step keeps the division finite when the clock did not advance.
            float dt = std::max(Time::unscaledDeltaTime, 1e-4f);
            // Averaging with the old value smooths jitter: 100 and a new sample of 300 give 200.
            // Holding the pointer still halves the speed each frame, so a pause before release
            // leaves little fling.
            sv->velocity_ = Lerp(sv->velocity_, dy / dt, 0.5f);
        }
    }
    w->uiLastPos = pos;
}

void UiSystem::PointerUp() {
    World* w = World::Current();
    if (!w) return;
    // Update takes over from here with the velocity left by the drag, or with the spring past an
    // end.
    if (auto* sv = static_cast<ScrollView*>(w->uiScroll.get())) sv->dragging_ = false;
    if (auto* b = static_cast<Button*>(w->uiPressed.get())) {
        // Cleared before the rectangle is asked for, because Visit shrinks a pressed button to
        // 0.94 and a release near its edge would miss.
        b->pressed_ = false;
        auto* rt = b->GetComponent<RectTransform>();
        Vec2 pos = Input::mousePosition();
        bool inside = true;
        if (rt) {
            Rect r = rt->ScreenRect();
            Vec2 topDown{pos.x, float(Screen::height) - pos.y};
            inside = r.Contains(topDown);
        }
        w->uiPressed.reset();
        // A button of the frozen game under a full-screen ad that came up while it was held
        // does not fire.
        if (inside && b->interactable && b->isActiveAndEnabled() && b->onClick && w->Runs(*b)) {
            auto fn = b->onClick; // the handler may destroy the button
            fn();
        }
    }
    w->uiPressed.reset();
    w->uiScroll.reset();
}

void UiSystem::Render(RenderDevice& device) {
    for (Canvas* canvas : RootCanvases()) {
        float k = canvas->ScaleFactor();
        std::vector<std::optional<Rect>> clips;
        VisitCanvas(
            *canvas,
            [&](const Node& n) {
                if (n.alpha <= 0) return;
                // Set for each drawn element, since the next one may lie outside the scroll view
                // and need the clip lifted.
                device.SetClip(n.clip ? std::optional<Rect>(ToScreen(*n.clip, k)) : std::nullopt);
                for (auto& c : n.obj->Components()) {
                    auto* g = dynamic_cast<Graphic*>(c.get());
                    if (g && g->enabled())
                        g->DrawUi(device, ToScreen(n.canvasRect, k), n.alpha, k * n.scale);
                }
            },
            [](const Node&) {});
        // Keeps the last clip from cutting into the next canvas or the focus ring.
        device.SetClip(std::nullopt);
    }
    // The keyboard focus ring, over everything.
    if (Button* b = FocusedButton()) {
        // FocusedButton returns only reachable buttons, and those have a RectTransform.
        Rect r = b->GetComponent<RectTransform>()->ScreenRect();
        float t = std::max(2.0f, std::round(float(Screen::height) / 300));
        Color gold = Color::Hex(0xFFD54A);
        DrawContext ctx;
        ctx.device = &device;
        // The top and bottom bars reach past the sides by the ring's thickness to close the
        // corners.
        const Rect sides[] = {{r.x - t, r.y - t, r.w + 2 * t, t},
                              {r.x - t, r.y + r.h, r.w + 2 * t, t},
                              {r.x - t, r.y, t, r.h},
                              {r.x + r.w, r.y, t, r.h}};
        for (const Rect& side : sides)
            ctx.SpriteRect(nullptr, side, gold, 1);
    }
}

// ---------------------------------------------------------------- keyboard focus

namespace {

// The button a press at the centre of its rectangle would reach, or null. With a dialog in
// front, only the dialog's own buttons are: nothing beside it either, dimmer or not.
bool Reachable(Button& b) {
    auto* rt = b.GetComponent<RectTransform>();
    if (!rt || !b.interactable || !b.isActiveAndEnabled()) return false;
    if (BehindFront(b.gameObject())) return false;
    Rect r = rt->ScreenRect();
    if (r.w <= 0 || r.h <= 0) return false;
    // Turned back to bottom-up pixels for the raycast. A button whose centre is covered or
    // scrolled out of its view fails this test.
    Vec2 centre{r.x + r.w / 2, float(Screen::height) - (r.y + r.h / 2)};
    Hit hit = RaycastAll(centre);
    if (!hit.graphic || !hit.interactable) return false;
    return FindUp<Button>(&hit.graphic->gameObject()) == &b;
}

} // namespace

// Costs a raycast through the canvases for buttons that pass the cheaper checks, so it is meant
// for a key press rather than for every frame.
std::vector<Button*> UiSystem::FocusableButtons() {
    struct Item {
        Button* button;
        Rect rect;
    };
    std::vector<Item> items;
    for (Canvas* canvas : RootCanvases()) {
        std::vector<Button*> buttons;
        canvas->gameObject().GetComponentsInChildren(buttons);
        for (Button* b : buttons)
            if (Reachable(*b)) items.push_back({b, b->GetComponent<RectTransform>()->ScreenRect()});
    }
    // Reading order: rows from the top (centres within a few pixels share a row), then left
    // to right.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        float ay = a.rect.y + a.rect.h / 2, by = b.rect.y + b.rect.h / 2;
        if (std::fabs(ay - by) > 8) return ay < by;
        return a.rect.x < b.rect.x;
    });
    std::vector<Button*> out;
    out.reserve(items.size());
    for (const Item& i : items)
        out.push_back(i.button);
    return out;
}

Button* UiSystem::FocusedButton() {
    World* w = World::Current();
    if (!w) return nullptr;
    auto* b = static_cast<Button*>(w->uiFocused.get());
    // Checked anew on each call while the stored focus is kept, so a button hidden by a dialog can
    // regain its ring once the dialog is gone.
    return b && Reachable(*b) ? b : nullptr;
}

BackKeyTarget* UiSystem::BackKeyInFront() {
    BackKeyTarget* front = nullptr;
    // Canvases from the back to the front, each in drawing order: the last one seen is on top.
    for (Canvas* canvas : RootCanvases())
        VisitCanvas(
            *canvas,
            [&](const Node& n) {
                // Overwritten as the walk goes on, so a child's target wins over its parent's.
                if (auto* t = n.obj->GetComponent<BackKeyTarget>(); t && t->enabled()) front = t;
            },
            [](const Node&) {});
    return front;
}

// Order matters: Escape may change what is in front, a press or arrow key then drops the focus,
// Tab moves it, and Return or Space acts on the outcome.
void UiSystem::KeyboardStep() {
    World* w = World::Current();
    if (!w) return;
    if (Input::GetKeyDown(KeyCode::Escape))
        if (BackKeyTarget* front = BackKeyInFront()) {
            // Used even without a handler, so a dialog in front keeps Escape to itself.
            Input::UseKey(KeyCode::Escape);
            if (front->onBack) {
                auto fn = front->onBack; // the handler may close the dialog
                fn();
            }
        }
    if (Input::GetMouseButtonDown(0) || Input::GetKeyDown(KeyCode::Left) ||
        Input::GetKeyDown(KeyCode::Right) || Input::GetKeyDown(KeyCode::Up) ||
        Input::GetKeyDown(KeyCode::Down))
        w->uiFocused.reset();
    bool forward = Input::GetKeyDown(KeyCode::Tab), backward = Input::GetKeyDown(KeyCode::BackTab);
    if (forward || backward) {
        std::vector<Button*> list = FocusableButtons();
        Button* current = FocusedButton();
        auto at = std::find(list.begin(), list.end(), current);
        Button* next = nullptr;
        if (!list.empty()) {
            // Nothing focused, or a focus no longer reachable: Tab enters at the first tabFirst
            // button, or else at the top of the list, and BackTab at the end. Otherwise the focus
            // moves by one and wraps round.
            if (at == list.end()) {
                auto first = std::find_if(list.begin(), list.end(),
                                          [](const Button* b) { return b->tabFirst; });
                next = forward ? (first != list.end() ? *first : list.front()) : list.back();
            } else if (forward)
                next = (at + 1 == list.end()) ? list.front() : *(at + 1);
            else
                next = (at == list.begin()) ? list.back() : *(at - 1);
        }
        // With no reachable button next is null, which clears the focus.
        w->uiFocused = Ref<Component>(next);
        Input::UseKey(KeyCode::Tab);
        Input::UseKey(KeyCode::BackTab);
    }
    // Read again after the Tab step, so Tab and Return in the same frame fire the newly focused
    // button.
    Button* focused = FocusedButton();
    if (focused && (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space))) {
        Input::UseKey(KeyCode::Return);
        Input::UseKey(KeyCode::Space);
        if (focused->onClick) {
            auto fn = focused->onClick; // the handler may destroy the button
            fn();
        }
    }
}

} // namespace engine
