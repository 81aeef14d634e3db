/*
 * Builds the screens' UI in layers: MakeBox places a rectangle under a parent, AddImage and
 * MakeLabel put a picture or text on one, and the button, caption, dialog and bar builders combine
 * these. Each hands back the object or component a caller needs to hang children or handlers on,
 * except MakeMenuBackdrop, which sets up a camera and a world sprite instead of canvas parts.
 * Pictures come from the shared SpriteBank, so a builder that needs one may have to wait for the
 * baking to finish.
 */
#include "game/scenes/UiKit.hpp"

#include "engine/Renderer.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/screen/AutoStretchSprite.hpp"
#include "game/screen/CameraFit.hpp"
#include "game/screen/Resolution.hpp"

namespace scenes::ui {

using engine::GameObject;
using engine::Vec2;

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    auto* obj = GameObject::Create(name);
    auto* canvas = obj->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    // Canvases follow the screen's height; MultiResolution and Resolution on the parts take
    // care of screens wider or narrower than 3:5.
    canvas->matchWidthOrHeight = 1;
    return obj;
}

GameObject* MakeBox(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                    Vec2 size) {
    auto* obj = GameObject::Create(name, parent);
    obj->AddComponent<engine::RectTransform>()->Place(anchor, position, size);
    return obj;
}

engine::Image* AddImage(GameObject* obj, const engine::Sprite& sprite, engine::Color color) {
    auto* img = obj->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = color;
    return img;
}

engine::Text* MakeLabel(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                        Vec2 size, const std::string& text, float fontSize, engine::Color color,
                        bool bold) {
    auto* obj = MakeBox(name, parent, anchor, position, size);
    auto* t = obj->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    // The limit is exclusive: a size of 20 stays plain, 22 gets the outline. Caption overrides
    // this choice after the call.
    t->outline = fontSize > 20 ? 1.5f : 0.0f;
    return t;
}

engine::Button* MakeButton(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                           Vec2 size, const engine::Sprite& face, std::function<void()> onClick) {
    auto* obj = MakeBox(name, parent, anchor, position, size);
    AddImage(obj, face);
    auto* b = obj->AddComponent<engine::Button>();
    b->onClick = std::move(onClick);
    return b;
}

GameObject* MakeTouchArea(const std::string& name, GameObject* parent) {
    auto* obj = GameObject::Create(name, parent);
    obj->AddComponent<engine::RectTransform>()->Stretch();
    obj->AddComponent<TouchArea>();
    return obj;
}

// Nests canvas, full-screen root, then dimmer and panel side by side under the root. Callers reach
// the root as the returned panel's parent in order to hide dimmer and panel together, so the panel
// has to stay a direct child of it.
GameObject* MakeDialog(const std::string& name, int sortingOrder, Vec2 size, float dim) {
    auto* canvas = MakeCanvas(name + "UI", sortingOrder);
    auto* root = GameObject::Create(name, canvas);
    root->AddComponent<engine::RectTransform>()->Stretch();
    MakeDimmer("Dim", root, dim);
    auto* box = MakeBox("Box", root, {0.5f, 0.5f}, {0, 0}, size);
    AddImage(box, art::SpriteBank::Get().panel);
    // Dialogs shrink on screens narrower than 3:5.
    box->AddComponent<game::Resolution>();
    return box;
}

engine::Image* MakeFillBar(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* frame = MakeBox(name, parent, {0.5f, 0.5f}, position, size);
    AddImage(frame, bank.barFrame);
    // Inset so the trough shows as a rim: a 300 x 20 bar gets a 292 x 13 fill, 4 units free at
    // each end and 3.5 above and below.
    auto* fill = AddImage(MakeBox("Fill", frame, {0.5f, 0.5f}, {0, 0}, {size.x - 8, size.y - 7}),
                          bank.timeFill);
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0);
    return fill;
}

void MakeMenuBackdrop() {
    auto* camObj = GameObject::Create("Main Camera");
    camObj->transform().localPosition = {0, 0, -10};
    camObj->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Hex(0x140E3A);
    camObj->AddComponent<game::CameraFit>();
    // The backdrop rides with the camera and covers its whole view, also while a window resizes.
    auto* background = GameObject::Create("Background", camObj);
    // Local to the camera at z -10, so the picture stands at world z 50, in front of the lens; the
    // low sorting order then puts it behind sprites of higher order.
    background->transform().localPosition = {0, 0, 60};
    auto* bg = background->AddComponent<engine::SpriteRenderer>();
    bg->sprite = art::SpriteBank::Get().Background(0);
    bg->sortingOrder = -100;
    background->AddComponent<game::AutoStretchSprite>()->ExecuteOnUpdate = true;
}

// The image has a colour but no sprite. At alpha 0 it is fully transparent and gets no PopupLayer,
// so it does not count as a popup.
GameObject* MakeDimmer(const std::string& name, GameObject* parent, float alpha) {
    auto* obj = GameObject::Create(name, parent);
    obj->AddComponent<engine::RectTransform>()->Stretch();
    auto* img = obj->AddComponent<engine::Image>();
    img->color = engine::Color::Hex(0x0A0F1E, alpha);
    // A dimmer that shows is a popup's: what only breathes beneath it rests while it waits.
    if (alpha > 0) obj->AddComponent<engine::PopupLayer>();
    return obj;
}

engine::Text* Caption(GameObject* parent, Vec2 pos, Vec2 size, const std::string& text,
                      float fontSize, uint32_t rgb, bool bold) {
    auto* t = MakeLabel("Label", parent, {0.5f, 0.5f}, pos, size, text, fontSize,
                        engine::Color::Hex(rgb), bold);
    // Replaces the outline MakeLabel chose by font size, so here weight alone decides: a bold
    // caption of 18 is outlined, a plain one of 30 is not.
    t->outline = bold ? 1.5f : 0.0f;
    return t;
}

engine::Button* LabelledButton(GameObject* parent, const char* name, Vec2 pos,
                               const std::string& text, std::function<void()> onClick,
                               float width) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* b =
        MakeButton(name, parent, {0.5f, 0.5f}, pos, {width, 58}, bank.button, std::move(onClick));
    // The caption is a child as large as the face, which centres the text on it; a new button
    // height has to be changed in both places.
    Caption(&b->gameObject(), {0, 0}, {width, 58}, text, 22, 0xFFFFFF);
    return b;
}

} // namespace scenes::ui
