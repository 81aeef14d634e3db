// The music and sound toggles as the screens show them: their icons follow the stored settings
// across screens and restarts, and a press flips, shows and applies the setting at once.

#include "engine/AudioSource.hpp"
#include "engine/GameObject.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/SceneManager.hpp"
#include "engine/UI.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/sound/MusicController.hpp"
#include "game/sound/SoundController.hpp"
#include "support/NavHarness.hpp"

#include <gtest/gtest.h>

using namespace game;

namespace {

// The face the named toggle shows: 0 music on, 1 music off, 2 sound on, 3 sound off; -1 other.
int Face(const char* button) {
    engine::GameObject* obj = engine::GameObject::Find(button);
    if (!obj || !obj->Child(0)) return -1;
    const auto* icon = obj->Child(0)->GetComponent<engine::Image>();
    const auto& faces = art::SpriteBank::Get().toggleIcons;
    for (size_t i = 0; i < faces.size(); ++i)
        if (icon && icon->sprite.id == faces[i].id) return int(i);
    return -1;
}

} // namespace

TEST(SoundMusicToggles, TheHomeScreensIconsShowFlipAndApplyTheSettings) {
    test::NavHarness h;
    h.UseAssetsFolder();
    h.Load("HomeScene");
    h.Seconds(1.6);
    EXPECT_EQ(Face("MusicButton"), 0);
    EXPECT_EQ(Face("SoundButton"), 2);
    EXPECT_TRUE(h.log().Contains("current clip is not main menu music"));
    EXPECT_EQ(MusicController::Music->audiosource->clip.name, "menu_music");

    h.ClickUi("MusicButton");
    EXPECT_EQ(Face("MusicButton"), 1);
    EXPECT_TRUE(MusicController::Music->audiosource->mute());
    h.ClickUi("SoundButton");
    EXPECT_EQ(Face("SoundButton"), 3);
    EXPECT_TRUE(SoundController::Sound->audiosource->mute());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::MUSIC, 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::SOUND, 0), 1);
}

TEST(SoundMusicToggles, StoredSettingsShowOnTheNextStartsToggles) {
    // As after a restart of the game: the store already says both are off.
    test::NavHarness h;
    h.UseAssetsFolder();
    engine::PlayerPrefs::SetInt(keys::MUSIC, 1);
    engine::PlayerPrefs::SetInt(keys::SOUND, 1);
    h.Load("HomeScene");
    h.Seconds(1.6);
    EXPECT_EQ(Face("MusicButton"), 1);
    EXPECT_EQ(Face("SoundButton"), 3);
    EXPECT_TRUE(MusicController::Music->audiosource->mute());
    EXPECT_TRUE(MusicController::Music->audiosource->isPlaying()) << "muted, not stopped";
    EXPECT_TRUE(SoundController::Sound->audiosource->mute());

    // The play screen's pause panel shows the same state, and its track starts muted.
    h.ClickUi("ClassicButton");
    h.Seconds(2.0);
    ASSERT_EQ(test::NavHarness::Scene(), "PlayScene");
    EXPECT_EQ(MusicController::Music->audiosource->clip.name, "play_music");
    EXPECT_TRUE(MusicController::Music->audiosource->mute());
    Timer::timer->Pause();
    h.Frame();
    EXPECT_EQ(Face("MusicButton"), 1);
    EXPECT_EQ(Face("SoundButton"), 3);
}
