/*
 * Assembles the level map and wires its parts to each other by reference. Scrolling runs from the
 * ScrollView, which moves a tall content rectangle, through its value callback to CameraMovement,
 * which holds both the view and the rectangle. DataLoader receives the button factory, the
 * buttons' parent and the sprites. It shares the star marker and the fade area with
 * CameraMovement, and the culling component with the map world.
 */
#include "game/scenes/MapScene.hpp"

#include "engine/Renderer.hpp"
#include "engine/UI.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/map/DataLoader.hpp"
#include "game/map/MapCulling.hpp"
#include "game/map/MapKeyboard.hpp"
#include "game/scenes/Persistent.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/scenes/map/MapParts.hpp"

namespace scenes {

using engine::GameObject;
using namespace map;

void BuildMapScene() {
    const art::SpriteBank& bank = art::SpriteBank::Show(art::SpriteBank::MAP);
    BuildPersistentControllers();

    // The scroll view first: it moves the camera before the camera's own step each frame.
    auto* scrollCanvas = ui::MakeCanvas("ScrollUI", 0);
    auto* viewport = ui::MakeTouchArea("Viewport", scrollCanvas);
    auto* scroll = viewport->AddComponent<engine::ScrollView>();
    scroll->passPressesToWorld = true;
    auto* content = GameObject::Create("Content", viewport);
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    // Anchor and pivot are both the top centre, so the 20000 units of height hang down from
    // CONTENT_ORIGIN.
    contentRect->Place({0.5f, 1}, {0, game::CameraMovement::CONTENT_ORIGIN}, {480, 20000},
                       {0.5f, 1});
    scroll->content = contentRect;

    auto* camObj = GameObject::Create("Main Camera");
    camObj->transform().localPosition = {0, game::CameraMovement::TOP_Y, -10};
    camObj->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Hex(0x1D1450);
    auto* cam = camObj->AddComponent<game::CameraMovement>();
    auto* culling = camObj->AddComponent<game::MapCulling>();
    cam->scroll = scroll;
    cam->container = contentRect;
    // The callback captures a Ref and tests it, so a scroll change reported after the camera
    // object is destroyed does nothing.
    engine::Ref<game::CameraMovement> camRef = cam;
    scroll->onValueChanged = [camRef](float) {
        if (camRef) camRef->CameraPosUpdate();
    };

    BuildMapWorld(culling);
    auto* mapParent = GameObject::Create("MapParent");
    auto* marker = BuildStarMarker();
    cam->StarPoint = marker;

    auto* loaderObj = GameObject::Create("DataLoader");
    auto* loader = loaderObj->AddComponent<game::DataLoader>();
    // The function itself is handed over, not a finished button, so this assignment creates no
    // level button.
    loader->map = MakeLevelButton;
    loader->mapParent = mapParent;
    loader->StarPoint = marker;
    loader->culling = culling;
    // The loader's own array sets the bound, so the bank must hold at least that many map sprites.
    for (size_t i = 0; i < loader->MapSprite.size(); ++i)
        loader->MapSprite[i] = bank.mapSprites[i];

    // The keyboard's ring over the chosen level button.
    auto* ring = GameObject::Create("KeyRing");
    auto* ringSprite = ring->AddComponent<engine::SpriteRenderer>();
    ringSprite->sprite = bank.mapSelector;
    ringSprite->color = engine::Color::Hex(0x7FE7FF);
    ringSprite->sortingOrder = ORDER_MARKER;
    ring->transform().localScale = {1.2f, 1.2f, 1};
    ring->SetActive(false);
    // The component sits on the camera object, since the ring itself starts inactive.
    camObj->AddComponent<game::MapKeyboard>()->Ring = ring;

    BuildMapTopBar();
    // Blocks taps on the map while the buttons are built and while the popup is open.
    auto* fadeCanvas = ui::MakeCanvas("FadeUI", 3);
    auto* fade = ui::MakeTouchArea("Fade", fadeCanvas);
    fade->AddComponent<engine::CanvasGroup>()->blocksRaycasts = true;
    cam->fade = fade;
    loader->fade = fade;

    BuildLevelPopup(cam);
    BuildRateUsPrompt(cam);
    BuildLoadingOverlay(loader);
}

} // namespace scenes
