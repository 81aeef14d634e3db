#include "game/scenes/Persistent.hpp"

#include "engine/GameObject.hpp"
#include "game/ads/AdController.hpp"
#include "game/audio/MusicController.hpp"
#include "game/audio/SoundController.hpp"
#include "game/progress/ButtonActionController.hpp"
#include "game/scenes/SpriteBank.hpp"

namespace scenes {

void BuildPersistentControllers() {
    using engine::GameObject;
    // The objects are named as the map looks them up ("Music", "Sound").
    auto* nav = GameObject::Create("ButtonActionController");
    nav->AddComponent<game::ButtonActionController>();
    GameObject::Create("Music")->AddComponent<game::MusicController>();
    GameObject::Create("Sound")->AddComponent<game::SoundController>();
    GameObject::Create("AdController")->AddComponent<game::AdController>();
}

} // namespace scenes
