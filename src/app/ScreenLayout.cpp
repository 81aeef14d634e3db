/*
 * Gathers where the parts of the current screen are and writes them as JSON. The board's rectangle
 * comes from the world bounds of its sprites, put through the main camera; the other entries come
 * from a depth-first walk of the active root canvases, lowest sorting order first. Collect then
 * moves the board and bars to the front and numbers repeated names, in that order, so the numbers
 * follow the final list.
 */
#include "app/ScreenLayout.hpp"

#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "engine/UI.hpp"
#include "engine/World.hpp"
#include "game/ads/NativeAdMultiResolution.hpp"
#include "game/board/GribManager.hpp"
#include "game/screen/MultiResolution.hpp"
#include "game/screen/Resolution.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace app {

namespace {

// Starts inside out, so the first Add sets all four sides and Empty holds until then. A box of
// zero width counts as filled.
struct Bounds {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool Empty() const { return x1 < x0; }
    void Add(engine::Vec2 a, engine::Vec2 b) {
        // Both corners go into both min and max because a negative scale swaps them: size 2, scale
        // -1 and pivot 0.5 at x = 0 give a.x = 1 and b.x = -1, kept as -1..1.
        x0 = std::min({x0, a.x, b.x});
        x1 = std::max({x1, a.x, b.x});
        y0 = std::min({y0, a.y, b.y});
        y1 = std::max({y1, a.y, b.y});
    }
};

void AddSprites(engine::GameObject* root, Bounds& world) {
    if (!root) return;
    std::vector<engine::SpriteRenderer*> renderers;
    root->GetComponentsInChildren(renderers);
    for (auto* r : renderers) {
        if (!r->sprite || !r->isActiveAndEnabled()) continue;
        const engine::Transform& t = r->transform();
        engine::Vec2 size = r->sprite.Size();
        engine::Vec2 s = t.lossyScale();
        engine::Vec2 p = t.position().xy();
        engine::Vec2 pv = r->sprite.pivot;
        // The pivot is a fraction of the sprite's size: at p.x = 3 with size 2, scale 1 and pivot
        // 0.5, the sprite spans 2..4.
        engine::Vec2 a{p.x - pv.x * size.x * s.x, p.y - pv.y * size.y * s.y};
        engine::Vec2 b{a.x + size.x * s.x, a.y + size.y * s.y};
        world.Add(a, b);
    }
}

// Looks at direct children and their own active flag; what is shown or hidden deeper down does not
// count.
bool AnyChildShown(const engine::GameObject& obj) {
    const engine::Transform& t = obj.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i)->gameObject().activeSelf()) return true;
    return false;
}

// The key a UI object is listed under, or "" when it is not a button or a fitted part.
std::string KeyOf(const engine::GameObject& obj) {
    // Tested before the button check, so a bar that also carries a Button still gets its fixed
    // key.
    if (obj.GetComponent<game::MultiResolution>()) {
        if (obj.name == "Bar") return "topBar";
        if (obj.name == "BoosterRow") return "boosterRow";
        return obj.name;
    }
    if (obj.GetComponent<engine::Button>() || obj.GetComponent<game::NativeAdMultiResolution>())
        return obj.name;
    // A dialog's panel is a plain "Box": it is listed under the dialog's name. A holder that
    // only fits what it holds (the map's level popup) shows nothing while that is closed.
    if (obj.GetComponent<game::Resolution>()) {
        if (!obj.GetComponent<engine::Image>() && !AnyChildShown(obj)) return "";
        const engine::Transform* parent = obj.transform().parent();
        return obj.name == "Box" && parent ? parent->gameObject().name : obj.name;
    }
    return "";
}

// Lists a parent before its children. An inactive object ends the walk for its whole subtree,
// which is why activeSelf is enough here; an object without a key is passed over, but its children
// are still visited.
void Walk(engine::GameObject& obj, std::vector<ScreenLayout::Entry>& out) {
    if (!obj.activeSelf() || obj.destroyQueued()) return;
    std::string key = KeyOf(obj);
    if (!key.empty())
        if (auto* rt = obj.GetComponent<engine::RectTransform>())
            out.emplace_back(key, rt->ScreenRect());
    engine::Transform& t = obj.transform();
    for (int i = 0; i < t.childCount(); ++i)
        Walk(t.GetChild(i)->gameObject(), out);
}

} // namespace

engine::Rect ScreenLayout::BoardRect() {
    game::GribManager* grid = game::GribManager::cell;
    engine::Camera* cam = engine::Camera::main;
    if (!grid || !cam) return {};
    Bounds world;
    AddSprites(grid->GribParent.get(), world);
    AddSprites(grid->BorderParent.get(), world);
    if (world.Empty()) return {};
    engine::DrawContext ctx = cam->Context(nullptr);
    // World y grows upward and window y downward, so the corner with the largest world y becomes
    // the rectangle's origin and the height comes out positive.
    engine::Vec2 a = ctx.WorldToScreen({world.x0, world.y1});
    engine::Vec2 b = ctx.WorldToScreen({world.x1, world.y0});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

std::vector<ScreenLayout::Entry> ScreenLayout::Collect() {
    std::vector<Entry> found;
    if (engine::Rect board = BoardRect(); board.w > 0) found.emplace_back("board", board);
    engine::World* world = engine::World::Current();
    if (world) {
        std::vector<engine::Canvas*> canvases;
        for (engine::Component* c : world->Components()) {
            if (!c || !c->HasKind(engine::Component::KindCanvas) || !c->isActiveAndEnabled())
                continue;
            auto* canvas = static_cast<engine::Canvas*>(c);
            // A canvas nested in another is reached by the outer one's walk; starting from it as
            // well would list its parts twice.
            if (!canvas->transform().parent()) canvases.push_back(canvas);
        }
        // Stable, so canvases of equal order keep their component order.
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
        for (engine::Canvas* canvas : canvases)
            Walk(canvas->gameObject(), found);
    }
    // The bars lead the list after the board, as readers look for them first.
    std::stable_partition(found.begin(), found.end(), [](const Entry& e) {
        return e.first == "board" || e.first == "topBar" || e.first == "boosterRow";
    });
    // Counts are kept under the unsuffixed name: three objects named Close become Close, Close#2
    // and Close#3.
    std::map<std::string, int> seen;
    for (auto& e : found)
        if (int n = ++seen[e.first]; n > 1) e.first += "#" + std::to_string(n);
    return found;
}

std::string ScreenLayout::Json(const std::vector<Entry>& entries) {
    std::string out = "{";
    for (size_t i = 0; i < entries.size(); ++i) {
        const engine::Rect& r = entries[i].second;
        // JSON has no infinity or NaN: a side that is not finite is written as null.
        std::string rect = "[";
        for (float side : {r.x, r.y, r.w, r.h}) {
            // Holds null from the start, so a side that is not finite needs no branch of its own.
            char number[32] = "null";
            if (std::isfinite(side)) std::snprintf(number, sizeof number, "%.1f", double(side));
            rect += rect.size() > 1 ? ", " : "";
            rect += number;
        }
        rect += "]";
        if (i) out += ", ";
        // Object names are ours: letters, digits and '#'; nothing needs escaping.
        out += "\"" + entries[i].first + "\": " + rect;
    }
    return out + "}";
}

} // namespace app
