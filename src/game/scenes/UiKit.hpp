#pragma once
// Small builders for the screens' UI: canvases, panels, labels, buttons, bars.

#include "engine/GameObject.hpp"
#include "engine/UI.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace scenes::ui {

// An invisible rectangle that takes presses: a scroll view's viewport, an input blocker.
class TouchArea : public engine::Graphic {
public:
    void DrawUi(engine::RenderDevice&, const engine::Rect&, float, float) override {}
};

engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder);
// A box of `size` canvas units anchored at `anchor` of its parent, pivot at its centre.
engine::GameObject* MakeBox(const std::string& name, engine::GameObject* parent,
                            engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
engine::Image* AddImage(engine::GameObject* obj, const engine::Sprite& sprite,
                        engine::Color color = engine::Color::White());
engine::Text* MakeLabel(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                        engine::Vec2 position, engine::Vec2 size, const std::string& text,
                        float fontSize, engine::Color color = engine::Color::White(),
                        bool bold = true);
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size, const engine::Sprite& face,
                           std::function<void()> onClick);
// A centred label; bold captions get an outline.
engine::Text* Caption(engine::GameObject* parent, engine::Vec2 pos, engine::Vec2 size,
                      const std::string& text, float fontSize, uint32_t rgb = 0xFFE9A8,
                      bool bold = true);
// A button with a caption on its face.
engine::Button* LabelledButton(engine::GameObject* parent, const char* name, engine::Vec2 pos,
                               const std::string& text, std::function<void()> onClick,
                               float width = 150);
// A full-screen TouchArea.
engine::GameObject* MakeTouchArea(const std::string& name, engine::GameObject* parent);
// A dialog on a canvas of its own: a full-screen root named `name` (inactive parts hide it
// whole) holding a dimmer and a centred panel of `size`; returns the panel.
engine::GameObject* MakeDialog(const std::string& name, int sortingOrder, engine::Vec2 size,
                               float dim);
// A loading bar: trough and horizontal fill, empty at first; returns the fill. The trough's
// rounded ends are drawn for a height of 20.
engine::Image* MakeFillBar(const std::string& name, engine::GameObject* parent,
                           engine::Vec2 position, engine::Vec2 size);
// The menus' backdrop (background 0) and a camera that keeps it covering the screen.
void MakeMenuBackdrop();
// A dimming full-screen rectangle that takes every press.
engine::GameObject* MakeDimmer(const std::string& name, engine::GameObject* parent, float alpha);

} // namespace scenes::ui
