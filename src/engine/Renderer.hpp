#pragma once
// World-space drawing: the base of SpriteRenderer and TextMesh, and the camera that frames them.

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Platform.hpp"
#include "engine/Sprite.hpp"

#include <string>
#include <vector>

namespace engine {

class Camera;

// What a renderer needs to turn its world geometry into pixels.
struct DrawContext {
    RenderDevice* device = nullptr;
    // World-to-screen mapping: screen = (world - origin) * scale, y flipped.
    Vec2 worldOrigin; // world point at the screen's top-left corner
    Vec2 pixelsPerUnit{1, 1};
    float alpha = 1; // multiplies every colour (canvas groups)

    Vec2 WorldToScreen(Vec2 world) const {
        return {(world.x - worldOrigin.x) * pixelsPerUnit.x,
                (worldOrigin.y - world.y) * pixelsPerUnit.y};
    }
    // A textured quad; corners in screen pixels: top-left, top-right, bottom-right, bottom-left.
    void Quad(const Sprite* sprite, const Vec2 corners[4], Color color, Vec2 uvMin = {0, 0},
              Vec2 uvMax = {1, 1}) const;
    // An axis-aligned sprite in a screen rectangle, nine-sliced when the sprite has borders.
    // slicePixelScale: screen pixels per sprite pixel for the borders.
    void SpriteRect(const Sprite* sprite, const Rect& screen, Color color,
                    float slicePixelScale) const;
};

class Renderer : public Component {
public:
    int sortingOrder = 0;
    Color color = Color::White();

    virtual void Draw(const DrawContext& ctx) = 0;

protected:
    Renderer() { kinds_ |= KindRenderer | KindNoUpdate; }
};

class SpriteRenderer : public Renderer {
public:
    Sprite sprite;
    bool flipX = false;
    bool flipY = false;
    void Draw(const DrawContext& ctx) override;
};

// A world-space text label (level numbers on the map, score popups).
class TextMesh : public Renderer {
public:
    std::string text;
    float characterSize = 0.4f; // glyph height in scene units at scale 1
    HAlign halign = HAlign::Center;
    bool bold = true;
    float outline = 0; // in scene units
    Color outlineColor = Color::Black();
    void Draw(const DrawContext& ctx) override;
};

class Camera : public Component {
public:
    // Half the visible height in scene units (on a screen narrower than a fixed aspect, the
    // height that box has; see ViewHalfSize).
    float orthographicSize = 5;
    // Width / height of the box the camera keeps in view; 0 = follow the screen.
    float aspectOverride = 0;
    Color backgroundColor = Color::Hex(0x101820);

    static inline constinit Camera* main = nullptr;

    float aspect() const;
    void SetAspect(float value) { aspectOverride = value; }
    // Half the width and height the screen shows, in scene units. The scene is never scaled
    // unevenly: the box of orthographicSize and aspect() fits the screen whole, and a screen of
    // another shape shows more of the scene on its longer side.
    Vec2 ViewHalfSize() const;
    // Screen pixels per scene unit, the same on both axes.
    float PixelsPerUnit() const;
    // The orthographicSize at which the camera draws `pixelsPerUnit` screen pixels per unit.
    float OrthographicSizeFor(float pixelsPerUnit) const;
    // Screen pixels with the origin at the bottom-left, as Input::mousePosition gives them.
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    DrawContext Context(RenderDevice* device) const;

    void Awake() override;
    void OnDestroy() override;

private:
    // ViewHalfSize at another orthographic size.
    Vec2 HalfSizeAt(float size) const;
};

} // namespace engine
