#pragma once
// The native ad panel template every dialog with an advertisement uses, and the placeholder
// and manager a dialog needs to show one.

#include "engine/GameObject.hpp"

namespace game {
class NativeAdManager;
}

namespace scenes {

// The panel: backdrop, main image, icon, headline, body, ad-choices logo and call-to-action,
// filled by NativeAdUICanvas and fitted to the screen by NativeAdMultiResolution.
engine::GameObject* MakeNativeAdPanel();
// A manager whose panels appear under `parent` in the place of a placeholder of that anchor,
// position and size (canvas units). The placeholder itself shows nothing.
game::NativeAdManager* AddNativeAdManager(engine::GameObject* holder, engine::GameObject* parent,
                                          engine::Vec2 anchor, engine::Vec2 position,
                                          engine::Vec2 size);

} // namespace scenes
