#include "game/scenes/Persistent.hpp"

#include "engine/GameObject.hpp"
#include "game/ads/AdController.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/navigation/ButtonActionController.hpp"
#include "game/scenes/AudioPlayers.hpp"

namespace scenes {

void BuildPersistentControllers() {
    using engine::GameObject;
    // First, so they are awake before the controllers that call them.
    BuildAudioPlayers();
    auto* nav =
        GameObject::Create("ButtonActionController")->AddComponent<game::ButtonActionController>();
    nav->ButtonSprite = art::SpriteBank::Get().toggleIcons;
    GameObject::Create("AdController")->AddComponent<game::AdController>();
}

} // namespace scenes
