#pragma once
// Screen-space UI: canvases, rectangles with anchors, images, texts, buttons, sliders,
// canvas groups and a vertical scroll view.
//
// Units: a canvas is measured in canvas units, scaled to the screen from a reference resolution.
// An element's anchored position is its Transform's local x, y (so tweens and clips move UI
// like anything else) and its scale is the Transform's local scale, about the pivot.

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Platform.hpp"
#include "engine/Sprite.hpp"
#include "engine/TextFit.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vec2 referenceResolution{480, 800};
    // 0 = scale with width, 1 = with height, between: a blend in log space.
    float matchWidthOrHeight = 0.5f;
    // Screen pixels per canvas unit set by a scaler component; 0 = from the reference resolution.
    float scaleFactor = 0;
    // Sprite pixels per canvas unit a scaler asks for (kept for sprites drawn on this canvas).
    float referencePixelsPerUnit = 100;
    // Placed in the world instead of over the screen; scalers treat such canvases apart.
    bool worldSpace = false;

    Canvas() { kinds_ |= KindCanvas | KindNoUpdate; }
    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // Size in canvas units.
    Vec2 Size() const;
};

class RectTransform : public Component {
public:
    RectTransform() { kinds_ |= KindNoUpdate; }
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    // Fixed-size box anchored at one point of its parent.
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint = {0.5f, 0.5f});
    // Stretches over the parent with insets (canvas units) from each edge.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // The rectangle in its canvas's units (bottom-left origin), scales included; empty when the
    // element is not under an active canvas.
    Rect CanvasRect() const;
    Rect ScreenRect() const; // pixels, top-left origin
};

// Marks a popup, a dialog or a full-screen card in front of the screen: while one is active,
// the decorative loops beneath rest (Rest::UnderPopup) and a screen waiting for a tap goes still.
class PopupLayer : public Component {
public:
    PopupLayer() { kinds_ |= KindNoUpdate; }
    void OnEnable() override { ++shown_; }
    void OnDisable() override { --shown_; }
    static bool InFront() { return shown_ > 0; }

private:
    static inline constinit int shown_ = 0;
};

class CanvasGroup : public Component {
public:
    CanvasGroup() { kinds_ |= KindNoUpdate; }
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
};

// Something the UI draws; the raycast target of pointer presses when raycastTarget is set.
class Graphic : public Component {
public:
    Graphic() { kinds_ |= KindNoUpdate; }
    Color color = Color::White();
    bool raycastTarget = true;
    virtual void DrawUi(RenderDevice& device, const Rect& screen, float alpha,
                        float pixelScale) = 0;
};

class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    Sprite sprite; // empty: a solid rectangle of the colour
    FillMethod fillMethod = FillMethod::None;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value) { fillAmount_ = Clamp01(value); }

    void DrawUi(RenderDevice& device, const Rect& screen, float alpha, float pixelScale) override;

private:
    float fillAmount_ = 1;
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 28; // canvas units
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool bold = false;
    float outline = 0; // canvas units
    Color outlineColor = Color::Black().WithAlpha(0.6f);
    // Text too long for the box wraps at word breaks where the box is tall enough, and is
    // drawn smaller (down to half its size) where it is not: nothing runs over the box's
    // edges at any screen shape. Text that fits is drawn as it stands.
    bool fitToBox = true;

    void DrawUi(RenderDevice& device, const Rect& screen, float alpha, float pixelScale) override;

private:
    // The last fit, kept while the text, the box, the size and the device stay the same.
    struct FitKey {
        std::string text;
        float w = -1, h = -1, sizePx = 0, outlinePx = 0;
        bool bold = false;
        const RenderDevice* device = nullptr;
        bool operator==(const FitKey&) const = default;
    };
    FitKey fitKey_;
    FittedText fitted_;
};

class Button : public Component {
public:
    Button() { kinds_ |= KindNoUpdate; }
    std::function<void()> onClick;
    bool interactable = true;
    // The first Tab, with no button ringed yet, goes to this one (a dialog's main action)
    // instead of the first in reading order, when it can be reached.
    bool tabFirst = false;
    // Drawn slightly smaller while held down.
    bool pressed() const { return pressed_; }

private:
    friend class UiSystem;
    bool pressed_ = false;
};

class Slider : public Component {
public:
    Slider() { kinds_ |= KindNoUpdate; }
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // The image whose fill shows the value (horizontal fill).
    Image* fill = nullptr;

    float value() const { return value_; }
    // Clamped to minValue..maxValue.
    void SetValue(float v);
    void SetMaxValue(float v);
    float normalizedValue() const;

private:
    float value_ = 0;
};

// Marks a dialog, popup or full-screen card: while it is shown, the back key is its own. The
// back key goes to the one drawn in front and is then used up, so nothing behind it sees
// that press; an empty onBack takes the key and does nothing.
class BackKeyTarget : public Component {
public:
    BackKeyTarget() { kinds_ |= KindNoUpdate; }
    std::function<void()> onBack;
};

// Vertical scrolling of a content rectangle under a viewport (this object's rectangle), as a
// phone scrolls: a drag follows the finger, a fling keeps gliding and slows down, a pull past
// either end gives way a little and springs back. The mouse wheel over the viewport and the keys
// Up, Down, PageUp, PageDown, Home and End glide it too. A view behind the BackKeyTarget in front
// (a dialog that is not its own) takes no wheel, key or drag.
class ScrollView : public Component {
public:
    RectTransform* content = nullptr;
    // Anchored y of the content at either end of the scroll range; the smaller one is the top.
    float minY = 0;
    float maxY = 0;
    float decelerationRate = 0.135f; // velocity kept per second of coasting
    // The farthest a drag can pull the content past an end, in canvas units.
    float overscrollLimit = 140;
    // Canvas units per wheel notch and per arrow key; a page is 90% of the viewport's height.
    float wheelStep = 120;
    float lineStep = 143;
    bool keyboard = true;
    // Presses on the viewport also reach the world's colliders under it (buttons drawn in the
    // world that scroll with the view), so a press there can be both a tap and a drag.
    bool passPressesToWorld = false;
    std::function<void(float anchoredY)> onValueChanged;

    float ContentY() const;
    // Jumps to y, clamped to the range, and stops any motion.
    void SetContentY(float y);
    // Glides to y, clamped to the range.
    void ScrollTo(float y);
    bool dragging() const { return dragging_; }
    float velocity() const { return velocity_; }
    // Coasting, springing back or gliding.
    bool moving() const;

    void Update() override;
    double UpdateDueIn() const override {
        return dragging_ || moving() ? 0 : Component::UpdateDueIn();
    }

private:
    friend class UiSystem;
    void MoveContent(float y);
    void BeginDrag();
    void DragBy(float dy);
    void ReadWheelAndKeys();
    float Lo() const { return minY < maxY ? minY : maxY; }
    float Hi() const { return minY < maxY ? maxY : minY; }

    bool dragging_ = false;
    float velocity_ = 0;
    float dragRaw_ = 0;    // where the finger would have put the content without the ends
    bool gliding_ = false; // towards target_
    float target_ = 0;
};

// The UI's frame steps: the press before the world sees it, and drawing after the world.
class UiSystem {
public:
    // True when the press landed on a UI element that takes presses.
    static bool PointerDown();
    static void PointerHeld();
    static void PointerUp();
    static void Render(RenderDevice& device);
    // The UI element (its Graphic) under a screen point (bottom-left origin), or null.
    static Graphic* Raycast(Vec2 screenPoint);

    // ---- Keyboard focus, for playing without a mouse.
    // Frame step after input: Tab and Shift+Tab move a ring between the buttons a press could
    // reach now (a dialog's dimmer hides the buttons under it, and with a BackKeyTarget in front
    // only its own buttons count), top to bottom, left to right;
    // Enter or Space presses the focused button and is then used up. A pointer press or an
    // arrow key puts the ring away. The back key goes to the BackKeyTarget in front, if any.
    static void KeyboardStep();
    // The shown BackKeyTarget drawn in front of the others, or null.
    static BackKeyTarget* BackKeyInFront();
    // The focused button, or null when the ring is away or its button cannot be reached.
    static Button* FocusedButton();
    // The buttons Tab walks through, in its order.
    static std::vector<Button*> FocusableButtons();
};

} // namespace engine
