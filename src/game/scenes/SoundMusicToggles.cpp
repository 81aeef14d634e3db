/*
 * Builds the music and sound buttons and connects them to one controller on the host. Each press
 * calls the controller's own toggle method, and the controller keeps the two icon images so it can
 * change what they show.
 */
#include "game/scenes/SoundMusicToggles.hpp"

#include "engine/Application.hpp"
#include "engine/UI.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/scenes/UiKit.hpp"

#include <functional>

namespace scenes {

namespace {

// The icon leaves 20 units of button face free at each side and 8 above and below.
constexpr engine::Vec2 BUTTON_SIZE{104, 80};
constexpr engine::Vec2 ICON_SIZE{64, 64};

// A button face with an icon on it; returns the icon's image.
engine::Image* IconButton(engine::GameObject* parent, const char* name, engine::Vec2 at,
                          const engine::Sprite& icon, std::function<void()> onClick) {
    engine::Button* b = ui::MakeButton(name, parent, {0.5f, 0.5f}, at, BUTTON_SIZE,
                                       art::SpriteBank::Get().button, std::move(onClick));
    auto* glyph = ui::MakeBox("Icon", &b->gameObject(), {0.5f, 0.5f}, {0, 0}, ICON_SIZE);
    engine::Image* image = ui::AddImage(glyph, icon);
    // The icon lies over the button, so it lets presses through to the face beneath.
    image->raycastTarget = false;
    return image;
}

} // namespace

game::SoundMusicButtonControll* BuildSoundMusicToggles(engine::GameObject* host,
                                                       engine::GameObject* parent,
                                                       engine::Vec2 musicAt, engine::Vec2 soundAt) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* toggles = host->AddComponent<game::SoundMusicButtonControll>();
    toggles->MoreGamesUrl = engine::Application::Setting("more_games_url");
    // Until the controller starts they show "on"; it puts the stored state on them.
    toggles->Music = IconButton(parent, "MusicButton", musicAt, bank.toggleIcons[0],
                                [toggles] { toggles->BMusic(); });
    // The press handlers hold a plain pointer to the controller, so the host must live as long as
    // the buttons can be pressed.
    toggles->Sound = IconButton(parent, "SoundButton", soundAt, bank.toggleIcons[2],
                                [toggles] { toggles->BSound(); });
    return toggles;
}

} // namespace scenes
