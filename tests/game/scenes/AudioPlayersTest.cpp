// The play screen's sound: its players, the play track from the start, effects at the moments
// of play, and the pause panel's toggles.

#include "engine/AudioSource.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/SilentAudioDevice.hpp"
#include "engine/UI.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/sound/MusicController.hpp"
#include "game/sound/SoundController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace game;

namespace {

// Counts the recorded plays with exactly this clip name. The cast is unchecked and relies on the
// harness running with the silent device. The history grows through a test, so later checks
// compare with an earlier count.
long Count(test::Harness& h, const std::string& clip) {
    const auto& history =
        static_cast<engine::SilentAudioDevice*>(h.engine().GetAudioDevice())->History();
    return std::count_if(history.begin(), history.end(),
                         [&](const auto& p) { return p.clip == clip; });
}

// A press on a button, then the frame it happens in.
void Press(test::Harness& h, const char* name) {
    // Calls the button's handler directly, with no pointer involved. ASSERT_NE leaves only this
    // helper when the name is not found; the calling test carries on.
    engine::GameObject* obj = engine::GameObject::Find(name);
    ASSERT_NE(obj, nullptr) << name;
    obj->GetComponent<engine::Button>()->onClick();
    h.Frame();
}

} // namespace

TEST(PlayScreenSound, ThePlayersArriveWithTheScreenAndThePlayTrackStarts) {
    test::PlayHarness h(test::FilledLevel(1));
    h.Open();
    ASSERT_NE(MusicController::Music, nullptr);
    ASSERT_NE(SoundController::Sound, nullptr);
    // Looking each player up by name must lead to the same object as its static pointer.
    EXPECT_EQ(engine::GameObject::Find("Music"), &MusicController::Music->gameObject());
    EXPECT_EQ(engine::GameObject::Find("Sound"), &SoundController::Sound->gameObject());
    h.Frame();
    EXPECT_EQ(Count(h, "play_music"), 1);
    EXPECT_TRUE(MusicController::Music->audiosource->isPlaying());
    EXPECT_TRUE(MusicController::Music->audiosource->loop);
    EXPECT_LT(MusicController::Music->audiosource->volume(),
              SoundController::Sound->audiosource->volume())
        << "music sits below the effects";
}

TEST(PlayScreenSound, AClearedLineSoundsItsCrash) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    // Row 0 has 6s in columns 0, 1 and 3. Dragging the last one left puts it in column 2 and
    // completes the line.
    h.Paint({".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
             "66.6..."});
    EXPECT_EQ(Count(h, "jewel_crash"), 0);
    h.Drag(3, 0, 2, 0);
    // One crash for the whole line, not one for each of its three jewels, and already there when
    // Drag returns.
    EXPECT_EQ(Count(h, "jewel_crash"), 1) << "the crash sounds as the line leaves the grids";
}

TEST(PlayScreenSound, ThePausePanelsTogglesSwitchAndStoreMusicAndSound) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    Timer::timer->Pause();
    h.Frame();
    // Taken after the panel has opened, so any click made by pausing is not counted against the
    // buttons.
    const long pauseClicks = Count(h, "click");
    Press(h, "MusicButton");
    // A stored 1 means switched off; 0, the default, means on.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::MUSIC, 0), 1);
    EXPECT_TRUE(MusicController::Music->audiosource->mute());
    // Switching music off mutes the source but leaves it playing, so switching it on again needs
    // no second start of the track.
    EXPECT_TRUE(MusicController::Music->audiosource->isPlaying());
    EXPECT_EQ(Count(h, "click"), pauseClicks + 1);

    Press(h, "SoundButton");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::SOUND, 0), 1);
    EXPECT_TRUE(SoundController::Sound->audiosource->mute());
    // The mute is applied before the click would sound, so the button that turns sound off is
    // silent.
    EXPECT_EQ(Count(h, "click"), pauseClicks + 1) << "no click once sound is off";

    // Sound is still off for the first of these presses, so only the second one clicks. Over the
    // four presses the clicks are 1, 0, 0 and 1, which makes 2.
    Press(h, "MusicButton");
    Press(h, "SoundButton");
    EXPECT_FALSE(MusicController::Music->audiosource->mute());
    EXPECT_FALSE(SoundController::Sound->audiosource->mute());
    EXPECT_EQ(Count(h, "click"), pauseClicks + 2);
    EXPECT_EQ(Count(h, "play_music"), 1) << "the toggles never restart the track";
}

TEST(PlayScreenSound, StoredSettingsApplyAsThePlayScreenStarts) {
    test::PlayHarness h(test::FilledLevel(1));
    // Both settings are stored before Open, because the players take them up as the screen starts;
    // no toggle is pressed in this test.
    engine::PlayerPrefs::SetInt(keys::MUSIC, 1);
    engine::PlayerPrefs::SetInt(keys::SOUND, 1);
    h.Open();
    h.Frame();
    EXPECT_TRUE(MusicController::Music->audiosource->mute());
    EXPECT_TRUE(SoundController::Sound->audiosource->mute());
}
