#include "game/scenes/UiKit.hpp"

namespace scenes::ui {

using engine::GameObject;
using engine::Vec2;

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    auto* obj = GameObject::Create(name);
    obj->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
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

GameObject* MakeDimmer(const std::string& name, GameObject* parent, float alpha) {
    auto* obj = GameObject::Create(name, parent);
    obj->AddComponent<engine::RectTransform>()->Stretch();
    auto* img = obj->AddComponent<engine::Image>();
    img->color = engine::Color::Hex(0x0A0F1E, alpha);
    return obj;
}

} // namespace scenes::ui
