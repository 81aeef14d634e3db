#include "game/scenes/Scenes.hpp"

#include "engine/Engine.hpp"
#include "game/scenes/PlayScene.hpp"
#include "game/scenes/ShowcaseScene.hpp"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
    engine.RegisterScene("PlayScene", BuildPlayScene);
    engine.RegisterScene("Showcase", BuildShowcaseScene);
}

} // namespace scenes
