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
    // The toggle faces come with the kit, which the splash's first frame goes up without: the
    // controller that survives takes them from each screen it reaches.
    if (game::ButtonActionController* kept = game::ButtonActionController::Click)
        kept->ButtonSprite = art::SpriteBank::Get().toggleIcons;
    auto* nav =
        GameObject::Create("ButtonActionController")->AddComponent<game::ButtonActionController>();
    nav->ButtonSprite = art::SpriteBank::Get().toggleIcons;
    GameObject::Create("AdController")->AddComponent<game::AdController>();
}

} // namespace scenes
