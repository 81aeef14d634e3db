#include "engine/Application.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/UI.hpp"
#include "game/audio/SoundMusicButtonControll.hpp"
#include "game/progress/ButtonActionController.hpp"
#include "game/progress/Home.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/scenes/SpriteBank.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/scenes/home/HomeParts.hpp"
#include "game/screen/Resolution.hpp"

namespace scenes::home {

using engine::GameObject;

namespace {

std::string SettingCaption(const char* what, const char* key) {
    bool off = engine::PlayerPrefs::GetInt(key, 0) == 1;
    return std::string(what) + (off ? ": off" : ": on");
}

} // namespace

GameObject* BuildMenuPanel(GameObject* canvas, game::Home* home) {
    using namespace ui;
    using game::ButtonActionController;
    auto* panel = MakeBox("MenuPanel", canvas, {0.5f, 0.5f}, {MENU_START_X, -120}, {380, 400});
    AddImage(panel, SpriteBank::Get().panel);
    panel->AddComponent<game::Resolution>();

    LabelledButton(
        panel, "LevelButton", {0, 120}, "Play levels", [] { ButtonActionController::SelectMap(1); },
        260);
    LabelledButton(
        panel, "ClassicButton", {0, 40}, "Classic", [] { ButtonActionController::ClassicScene(1); },
        260);

    // Music and sound: labelled toggles that say the stored setting; the toggle component
    // applies it to the players (here and whenever the screen starts).
    auto* toggles = panel->AddComponent<game::SoundMusicButtonControll>();
    toggles->MoreGamesUrl = engine::Application::Setting("more_games_url");
    engine::Button* music = LabelledButton(panel, "MusicButton", {-70, -50},
                                           SettingCaption("Music", game::keys::MUSIC), {}, 130);
    engine::Button* sound = LabelledButton(panel, "SoundButton", {70, -50},
                                           SettingCaption("Sound", game::keys::SOUND), {}, 130);
    engine::Ref<engine::Text> musicText =
        music->gameObject().GetComponentInChildren<engine::Text>();
    engine::Ref<engine::Text> soundText =
        sound->gameObject().GetComponentInChildren<engine::Text>();
    engine::Ref<game::SoundMusicButtonControll> togglesRef = toggles;
    music->onClick = [togglesRef, musicText] {
        if (togglesRef) togglesRef->BMusic();
        if (musicText) musicText->text = SettingCaption("Music", game::keys::MUSIC);
    };
    sound->onClick = [togglesRef, soundText] {
        if (togglesRef) togglesRef->BSound();
        if (soundText) soundText->text = SettingCaption("Sound", game::keys::SOUND);
    };

    engine::Ref<game::Home> homeRef = home;
    LabelledButton(
        panel, "PrivacyButton", {0, -140}, "Privacy policy",
        [homeRef] {
            if (homeRef) homeRef->OpenPolicy();
        },
        260);
    return panel;
}

} // namespace scenes::home
