/*
 * Ties scene names to their builders and to the sprite groups they draw.
 */
#include "game/scenes/Scenes.hpp"

#include "engine/Engine.hpp"
#include "game/scenes/HomeScene.hpp"
#include "game/scenes/MapScene.hpp"
#include "game/scenes/PlayScene.hpp"
#include "game/scenes/ShowcaseScene.hpp"
#include "game/scenes/SplashScene.hpp"
#include "game/scenes/SpriteBank.hpp"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
    engine.RegisterScene(SPLASH_SCENE, BuildSplashScene);
    engine.RegisterScene("HomeScene", BuildHomeScene);
    engine.RegisterScene("MapScene", BuildMapScene);
    engine.RegisterScene("PlayScene", BuildPlayScene);
    engine.RegisterScene("Showcase", BuildShowcaseScene);
}

// Keep these groups in step with what each builder passes to SpriteBank::Show, and the names with
// those registered above. The showcase shares the play group because it displays the board's own
// pieces.
unsigned PicturesOf(std::string_view scene) {
    if (scene == SPLASH_SCENE || scene == "HomeScene") return SpriteBank::MENU;
    if (scene == "MapScene") return SpriteBank::MAP;
    if (scene == "PlayScene" || scene == "Showcase") return SpriteBank::PLAY;
    return SpriteBank::KIT;
}

} // namespace scenes
