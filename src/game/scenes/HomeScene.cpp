/*
 * Puts the home screen together from code: the persistent controllers, the backdrop, one object
 * holding the Home component, then the canvas with logo, title, menu and share button. The sprite
 * bank is switched to its menu set first, since the logo draws from it. Home is created before the
 * menu panel and the quit dialog because both builders take it as an argument.
 */
#include "game/scenes/HomeScene.hpp"

#include "engine/Application.hpp"
#include "engine/Resources.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/navigation/Home.hpp"
#include "game/scenes/Persistent.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/scenes/home/HomeParts.hpp"
#include "game/screen/Resolution.hpp"

namespace scenes {

using engine::GameObject;

void BuildHomeScene() {
    const art::SpriteBank& bank = art::SpriteBank::Show(art::SpriteBank::MENU);
    using namespace ui;
    BuildPersistentControllers();

    MakeMenuBackdrop();

    auto* homeObj = GameObject::Create("Home");
    auto* home = homeObj->AddComponent<game::Home>();
    // An address given in the settings, else the privacy page shipped with the game.
    home->PolicyUrl = engine::Application::Setting("privacy_policy_url");
    if (home->PolicyUrl.empty())
        home->PolicyUrl = engine::Application::FileUrl(engine::Resources::Root() + "/privacy.html");

    auto* canvas = MakeCanvas("HomeUI", 0);
    auto* logo = MakeBox("Logo", canvas, {0.5f, 1}, {0, -150}, {360, 100});
    logo->AddComponent<game::Resolution>();
    // Centres lie 66 units apart around the middle: i = 0 gives -132, i = 2 gives 0 and i = 4
    // gives 132, so 60-unit jewels leave gaps of 6.
    for (int i = 0; i < 5; ++i)
        AddImage(MakeBox("Jewel", logo, {0.5f, 0.5f}, {float(i - 2) * 66, 10}, {60, 60}),
                 bank.logoJewels[size_t(i)]);
    auto* title = MakeBox("Title", canvas, {0.5f, 1}, {0, -230}, {440, 80});
    title->AddComponent<game::Resolution>();
    Caption(title, {0, 0}, {440, 80}, "Glimmerfizz", 56);
    home->menuPanel = home::BuildMenuPanel(canvas, home);
    home::BuildShareButton(canvas);
    home::BuildQuitDialog(home);
}

} // namespace scenes
