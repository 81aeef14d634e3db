/*
 * Builds the loading screen: the lasting controllers, a backdrop, a logo of three jewels with the
 * title, and a load bar. The bar's fill image and a progress function go to a LoadWaiting
 * component, which takes over from there.
 */
#include "game/scenes/SplashScene.hpp"

#include "game/art/SpriteBank.hpp"
#include "game/navigation/LoadWaiting.hpp"
#include "game/scenes/Persistent.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/Resolution.hpp"

namespace scenes {

using engine::GameObject;

void BuildSplashScene() {
    const art::SpriteBank& bank = art::SpriteBank::ShowSplash();
    using namespace ui;
    BuildPersistentControllers();

    MakeMenuBackdrop();

    auto* canvas = MakeCanvas("SplashUI", 0);
    auto* logo = MakeBox("Logo", canvas, {0.5f, 0.5f}, {0, 150}, {360, 120});
    logo->AddComponent<game::Resolution>();
    // Takes logo jewels 0, 2 and 4 and sets them at x = -84, 0 and 84; at 76 wide, they stand 8
    // units apart.
    for (int i = 0; i < 3; ++i)
        AddImage(MakeBox("Jewel", logo, {0.5f, 0.5f}, {float(i - 1) * 84, 20}, {76, 76}),
                 bank.logoJewels[size_t(i * 2)]);
    // The title shrinks with the logo on screens narrower than 3:5.
    GameObject& title = Caption(canvas, {0, 40}, {440, 80}, "Glimmerfizz", 54)->gameObject();
    // Caption takes no object name, so it is set here.
    title.name = "Title";
    title.AddComponent<game::Resolution>();

    engine::Image* fill = MakeFillBar("LoadBar", canvas, {0, -150}, {300, 20});
    Caption(canvas, {0, -195}, {300, 30}, "Loading...", 18, 0xE8E2FF, false);

    auto* loader = GameObject::Create("LoadWaiting");
    auto* waiting = loader->AddComponent<game::LoadWaiting>();
    waiting->loadbar = fill;
    // Home opens once the menus' pictures are all drawn.
    waiting->workDone = [] { return art::SpriteBank::Progress(); };
}

} // namespace scenes
