#include "game/scenes/play/PlayParts.hpp"

#include "game/ads/NativeAdManager.hpp"
#include "game/flow/Timer.hpp"
#include "game/scenes/NativeAdPanel.hpp"
#include "game/scenes/UiKit.hpp"

namespace scenes::play {

void BuildNativeAdSlot(game::Timer* timer) {
    // Above the pause panel and the result screens, in the free band over their boxes.
    auto* canvas = ui::MakeCanvas("NativeAdCanvas", 7);
    auto* parent = engine::GameObject::Create("NativeAdParent", canvas);
    parent->AddComponent<engine::RectTransform>()->Stretch();
    timer->nativeManager = AddNativeAdManager(parent, parent, {0.5f, 1}, {0, -96}, {440, 140});
}

} // namespace scenes::play
