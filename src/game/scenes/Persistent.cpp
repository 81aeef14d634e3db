#include "game/scenes/Persistent.hpp"

#include "engine/GameObject.hpp"
#include "game/ads/AdController.hpp"
#include "game/navigation/ButtonActionController.hpp"
#include "game/scenes/AudioPlayers.hpp"
#include "game/scenes/SpriteBank.hpp"

namespace scenes {

void BuildPersistentControllers() {
    using engine::GameObject;
    // First, so they are awake before the controllers that call them.
    BuildAudioPlayers();
    auto* nav =
        GameObject::Create("ButtonActionController")->AddComponent<game::ButtonActionController>();
    nav->ButtonSprite = SpriteBank::Get().toggleIcons;
    GameObject::Create("AdController")->AddComponent<game::AdController>();
}

} // namespace scenes
