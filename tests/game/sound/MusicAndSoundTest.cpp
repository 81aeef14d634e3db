// The music and sound players and their toggles, through the scenes that bring them: which
// track plays on which screen, what muting does, the settings' defaults and persistence, the
// single surviving instance, and missing clips.

#include "engine/AudioSource.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/SceneManager.hpp"
#include "engine/SilentAudioDevice.hpp"
#include "engine/Transform.hpp"
#include "engine/UI.hpp"
#include "engine/World.hpp"
#include "game/navigation/ButtonActionController.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/scenes/AudioPlayers.hpp"
#include "game/sound/MusicController.hpp"
#include "game/sound/SoundController.hpp"
#include "game/sound/SoundMusicButtonControll.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace game;

namespace {

// What a screen's start step does with the music.
class MusicOnStart : public engine::Component {
public:
    // Start reads this flag, not AddComponent, so BuildScreen can set it on the component it has
    // just added.
    bool play = false;
    void Start() override {
        if (!MusicController::Music) return;
        if (play)
            MusicController::Music->BG_play();
        else
            MusicController::Music->PlayHomeMusic();
    }
};

// Non-owning pointers into one loaded screen. A scene's builder refills its own set on every load,
// so after a scene change use the set of the screen now showing.
struct Toggles {
    SoundMusicButtonControll* ctrl;
    engine::Image* music;
    engine::Image* sound;
};

// A screen as the game builds one: the players, a music start step and a pair of toggles.
Toggles BuildScreen(bool playTrack) {
    // Runs again for every screen, so a second load makes a second pair of players while the first
    // is still alive; the single-instance test relies on this.
    scenes::BuildAudioPlayers();
    auto* obj = engine::GameObject::Create("Screen");
    obj->AddComponent<MusicOnStart>()->play = playTrack;
    auto* ctrl = obj->AddComponent<SoundMusicButtonControll>();
    auto* music = engine::GameObject::Create("MusicIcon", obj)->AddComponent<engine::Image>();
    auto* sound = engine::GameObject::Create("SoundIcon", obj)->AddComponent<engine::Image>();
    ctrl->Music = music;
    ctrl->Sound = sound;
    return {ctrl, music, sound};
}

// Distinct one-pixel faces, so a test can tell which one an image shows.
engine::Sprite Face(uint8_t shade) {
    engine::Bitmap b(1, 1);
    // One pixel takes four bytes: the shade three times, then full alpha. Shade 10 gives an opaque
    // dark grey.
    b.pixels = {shade, shade, shade, 255};
    return engine::Sprite::Make(std::move(b), 1.0f);
}

// Fixture that registers three small screens and reads results from the silent device's history,
// the toggle images and the static player handles. The handles and toggle sets are filled by a
// scene's builder, so a test loads a scene before it uses them.
class MusicAndSound : public ::testing::Test {
protected:
    void SetUp() override {
        // The builders run when a scene loads, not here; until then home_, map_ and play_ hold
        // null pointers.
        h_.Register("HomeScene", [this] { home_ = BuildScreen(false); });
        h_.Register("MapScene", [this] { map_ = BuildScreen(false); });
        h_.Register("PlayScene", [this] { play_ = BuildScreen(true); });
        // The navigation controller owns the toggle faces.
        auto* navObj = engine::GameObject::Create("ButtonActionController");
        // The faces must outlive scene changes, because Shows still compares against them through
        // nav_ after Go has replaced the screen.
        engine::DontDestroyOnLoad(navObj);
        nav_ = navObj->AddComponent<ButtonActionController>();
        // The tests expect face 0 for music on, 1 for music off, 2 for sound on and 3 for sound
        // off.
        for (uint8_t i = 0; i < 4; ++i)
            nav_->ButtonSprite[i] = Face(uint8_t(10 + i));
        // Claims the static handle if it is still empty and remembers doing so, so that TearDown
        // clears just what was set here.
        if (!ButtonActionController::Click) {
            ButtonActionController::Click = nav_;
            ownsHandle_ = true;
        }
    }
    void TearDown() override {
        // The handle is static and outlives the harness. Left set, it would point at a destroyed
        // controller, and the next SetUp would find it taken and keep it.
        if (ownsHandle_) ButtonActionController::Click = nullptr;
    }

    // Steps two frames after the load, so the new screen's start steps have acted on the music and
    // toggles before the caller checks them.
    void Go(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        h_.Frames(2);
    }
    // The cast is unchecked: the harness's audio device has to be a SilentAudioDevice.
    const std::vector<engine::SilentAudioDevice::Played>& History() {
        return static_cast<engine::SilentAudioDevice*>(h_.engine().GetAudioDevice())->History();
    }
    // Counts starts since the test began, not clips now playing. Scene changes don't reset it, so
    // later expectations build on earlier totals.
    long Count(const std::string& clip) {
        return std::count_if(History().begin(), History().end(),
                             [&](const auto& p) { return p.clip == clip; });
    }
    bool Shows(engine::Image* image, size_t face) {
        return image->sprite.id == nav_->ButtonSprite[face].id;
    }
    engine::AudioSource& MusicSource() { return *MusicController::Music->audiosource; }
    engine::AudioSource& SoundSource() { return *SoundController::Sound->audiosource; }

    test::Harness h_;
    ButtonActionController* nav_ = nullptr;
    bool ownsHandle_ = false;
    Toggles home_{}, map_{}, play_{};
};

} // namespace

TEST_F(MusicAndSound, AFreshStoreShowsBothOnAndMutesNothing) {
    h_.Load("HomeScene");
    h_.Frame();
    EXPECT_TRUE(Shows(home_.music, 0));
    EXPECT_TRUE(Shows(home_.sound, 2));
    EXPECT_FALSE(MusicSource().mute());
    EXPECT_FALSE(SoundSource().mute());
    EXPECT_EQ(Count("menu_music"), 1);
    EXPECT_TRUE(h_.log().Contains("current clip is not main menu music"));
}

TEST_F(MusicAndSound, HomeAndMapShareTheMenuTrackAndThePlayScreenRestartsItsOwn) {
    h_.Load("HomeScene");
    // Moves the track well away from zero, so a restart on the map would show as a position below
    // the one saved next.
    h_.Seconds(3.0);
    const double before = MusicSource().time();
    Go("MapScene");
    EXPECT_TRUE(h_.log().Contains("current clip is main menu music"));
    EXPECT_EQ(Count("menu_music"), 1) << "the menu track goes on without a restart";
    EXPECT_GT(MusicSource().time(), before);
    Go("HomeScene");
    EXPECT_EQ(Count("menu_music"), 1);

    Go("PlayScene");
    EXPECT_EQ(Count("play_music"), 1);
    // Go has already stepped two frames, so the position is a little past zero rather than exactly
    // zero.
    EXPECT_LT(MusicSource().time(), 0.1) << "the play track starts from its beginning";
    Go("PlayScene");
    EXPECT_EQ(Count("play_music"), 2) << "a fresh play screen restarts it";

    // The play track has replaced the menu clip in the source, so PlayHomeMusic no longer finds
    // its own track there and starts it: the count goes from 1 to 2.
    Go("MapScene");
    EXPECT_EQ(Count("menu_music"), 2) << "back from play, the menu track starts again";
    EXPECT_EQ(MusicSource().clip.name, "menu_music");
}

TEST_F(MusicAndSound, ASecondCopyOfEachPlayerDestroysItselfAndTheFirstPlaysOn) {
    h_.Load("HomeScene");
    h_.Frame();
    MusicController* music = MusicController::Music;
    SoundController* sound = SoundController::Sound;
    Go("MapScene");
    Go("HomeScene");
    EXPECT_EQ(MusicController::Music, music);
    EXPECT_EQ(SoundController::Sound, sound);
    int musics = 0, sounds = 0;
    // The handles alone would not reveal a leftover copy, so the world's objects are counted by
    // name; a match adds 1.
    for (const auto& obj : h_.engine().GetWorld().Objects()) {
        musics += obj->name == "Music";
        sounds += obj->name == "Sound";
    }
    EXPECT_EQ(musics, 1);
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(MusicSource().isPlaying());
}

TEST_F(MusicAndSound, MusicOffKeepsTheTrackRunningSilentlyAndOnResumesFurtherOn) {
    h_.Load("HomeScene");
    h_.Seconds(1.0);
    home_.ctrl->BMusic();
    // The store holds 1 for off and 0 for on. The default passed is the opposite of the expected
    // value, so a key that was never written fails the check.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::MUSIC, 0), 1);
    EXPECT_TRUE(Shows(home_.music, 1));
    EXPECT_TRUE(MusicSource().mute());
    h_.Seconds(5.0);
    EXPECT_TRUE(MusicSource().isPlaying());
    // 1 second before muting plus 5 after it gives 6; a paused track would still stand at 1.
    EXPECT_NEAR(MusicSource().time(), 6.0, 0.1);
    home_.ctrl->BMusic();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::MUSIC, 1), 0);
    EXPECT_TRUE(Shows(home_.music, 0));
    EXPECT_FALSE(MusicSource().mute());
    EXPECT_EQ(Count("menu_music"), 1) << "switching music on does not restart it";
}

TEST_F(MusicAndSound, SoundOffClicksSilentlyAndSoundOnClicksAudibly) {
    h_.Load("HomeScene");
    h_.Frame();
    home_.ctrl->BSound();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::SOUND, 0), 1);
    EXPECT_TRUE(Shows(home_.sound, 3));
    // The new setting has to take effect before the click. With the click first, switching off
    // would be heard and switching on would be silent, reversing both counts.
    EXPECT_EQ(Count("click"), 0) << "switching sound off plays no audible click";
    SoundController::Sound->JewelCrash();
    EXPECT_EQ(Count("jewel_crash"), 0);
    home_.ctrl->BSound();
    EXPECT_TRUE(Shows(home_.sound, 2));
    EXPECT_EQ(Count("click"), 1) << "switching it on plays one";
}

TEST_F(MusicAndSound, StoredSettingsAreAppliedByTheNextScreensToggles) {
    // Written before the load, because the toggles take the stored values when their screen
    // starts.
    engine::PlayerPrefs::SetInt(keys::MUSIC, 1);
    engine::PlayerPrefs::SetInt(keys::SOUND, 1);
    h_.Load("HomeScene");
    h_.Frame();
    EXPECT_TRUE(Shows(home_.music, 1));
    EXPECT_TRUE(Shows(home_.sound, 3));
    EXPECT_TRUE(MusicSource().mute());
    EXPECT_TRUE(SoundSource().mute());
    EXPECT_TRUE(MusicSource().isPlaying()) << "the menu track runs, muted";
    // Another value than 1 reads as on.
    engine::PlayerPrefs::SetInt(keys::MUSIC, 7);
    // SOUND is still 1 here, so the music comes back while the effects stay muted: the two
    // settings act separately.
    Go("MapScene");
    EXPECT_TRUE(Shows(map_.music, 0));
    EXPECT_FALSE(MusicSource().mute());
    EXPECT_TRUE(SoundSource().mute());
}

TEST_F(MusicAndSound, EveryEffectOperationPlaysItsOwnClipOnce) {
    h_.Load("PlayScene");
    h_.Frame();
    SoundController& s = *SoundController::Sound;
    const std::pair<void (SoundController::*)(), const char*> ops[] = {
        {&SoundController::Click, "click"},
        {&SoundController::JewelCrash, "jewel_crash"},
        {&SoundController::LockCrash, "lock_crash"},
        {&SoundController::IceCrash, "ice_crash"},
        {&SoundController::Win, "win"},
        {&SoundController::Lose, "lose"},
        {&SoundController::StarIn, "star_in"},
        {&SoundController::Fire, "fire"},
        {&SoundController::Gun, "gun"},
        {&SoundController::Boom, "boom"},
        {&SoundController::GlassBreak, "glass_break"},
    };
    for (auto [op, clip] : ops) {
        (s.*op)();
        EXPECT_EQ(Count(clip), 1) << clip;
        EXPECT_FALSE(History().back().loop) << clip;
    }
    // The loop calls each operation once, so the record has as many names as the table has rows,
    // in the same order.
    ASSERT_EQ(s.played.size(), std::size(ops)) << "every operation is recorded for tests";
    EXPECT_EQ(s.played.front(), "Click");
    EXPECT_EQ(s.played.back(), "GlassBreak");
    // Different effects overlap; the same one twice in a frame starts once, so a cascade's
    // groups do not stack into one clipping crash.
    h_.Frame();
    // The loop left one start of each clip. The two Boom calls in this frame add one, giving 2,
    // and the Gun between them shows that the limit is kept per effect, not just against the last
    // one played.
    s.Boom();
    s.Gun();
    s.Boom();
    EXPECT_EQ(Count("boom"), 2);
    EXPECT_EQ(Count("gun"), 2);
    h_.Frame();
    s.Boom();
    EXPECT_EQ(Count("boom"), 3) << "the next frame plays it again, over the last";
}

TEST_F(MusicAndSound, AMissingClipPlaysNothingAndIsReportedOnce) {
    h_.Load("PlayScene");
    h_.Frame();
    // Slot 4 is the Win clip and music slot 0 the menu track; emptying them leaves the operations
    // callable with nothing to play.
    SoundController::Sound->SoundClips[4] = {};
    MusicController::Music->MusicClips[0] = {};
    // Three calls of each, so a report made on every call would be logged three times instead of
    // once.
    for (int i = 0; i < 3; ++i) {
        SoundController::Sound->Win();
        MusicController::Music->BG_menu();
    }
    EXPECT_EQ(Count("win"), 0);
    EXPECT_EQ(MusicSource().clip.name, "play_music") << "the play track goes on";
    EXPECT_EQ(h_.log().Count("Sound: no clip for Win; it plays nothing"), 1);
    EXPECT_EQ(h_.log().Count("Music: no menu track to play; the music stays as it is"), 1);
}

TEST_F(MusicAndSound, ResetPositionBringsThePlayersBackToWhereTheyWereMade) {
    h_.Load("HomeScene");
    h_.Frame();
    MusicController::Music->transform().localPosition = {4, -30, 0};
    SoundController::Sound->transform().localPosition = {4, -30, 0};
    MusicController::Music->resetPosition();
    SoundController::Sound->resetPosition();
    // The extra parentheses keep the macro from splitting the braced value at its commas.
    EXPECT_EQ(MusicController::Music->transform().localPosition, (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(SoundController::Sound->transform().localPosition, (engine::Vec3{0, 0, 0}));
}
