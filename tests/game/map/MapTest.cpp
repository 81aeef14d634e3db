// The level map: first visit, button layout and looks, taps and drags, the popup, the back
// key, the star marker's move after a win and the rate-us prompt.

#include "game/map/Map.hpp"
#include "engine/Animation.hpp"
#include "engine/Physics2D.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/map/DataLoader.hpp"
#include "game/navigation/ButtonActionController.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PlayerUtils.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/sound/SoundController.hpp"
#include "support/NavHarness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace game;
using engine::PlayerPrefs;

namespace {

// Progress where levels 1..n are won with the given stars and level n + 1 is open.
void StoreProgress(const std::vector<int>& stars) {
    // The index into stars is level - 1, and the index one past its end is the open level. With
    // {3, 2, 1}, levels 1 to 3 are won, level 4 is only unlocked, and level 5 on keeps its default
    // record. With all 720 entries given no index reaches the size, so there is no extra open
    // level.
    std::vector<Player> list;
    for (int level = 1; level <= 720; ++level) {
        Player p = PlayerUtils::DefaultRecord(level);
        int i = level - 1;
        if (i < int(stars.size())) {
            p.Locked = false;
            p.Stars = stars[size_t(i)];
            // The score differs for each level, so a popup that shows "2000" can only have read
            // level 2's record.
            p.HightScore = 1000 * level;
        } else if (i == int(stars.size())) {
            p.Locked = false;
        }
        list.push_back(p);
    }
    PlayerUtils().Save(list);
    // A first visit leaves ONE at 1 as well, so the map meets a store that has been set up
    // already. LEVEL_COMPLETE must agree with the number of wins, since both the opening popup and
    // the rate-us prompt depend on it.
    PlayerPrefs::SetInt(keys::ONE, 1);
    PlayerPrefs::SetInt(keys::LEVEL_COMPLETE, int(stars.size()));
}

// Gives 0 for a renderer without a sprite, which lets the tables below write 0 for an empty slot.
// The child must exist and carry a SpriteRenderer, as neither is checked.
uint64_t SpriteId(engine::GameObject* button, int child) {
    auto* r = button->Child(child)->GetComponent<engine::SpriteRenderer>();
    return r->sprite ? r->sprite.id : 0;
}

float CameraY() {
    return engine::Camera::main->transform().position().y;
}

} // namespace

// Uses OpenMap and not OpenMapReady, because the first checks look at the map before its buttons
// are there. The rest follows in stages: 0.7 s for the loading to finish, then 1.1 s for the popup
// to reach its full size.
TEST(Map, FirstVisitOnAFreshStore) {
    test::NavHarness h;
    h.OpenMap();
    h.Frame();
    CameraMovement* cam = CameraMovement::mcamera;
    ASSERT_TRUE(cam);
    EXPECT_NEAR(CameraY(), 0.8839402f, 1e-3f) << "the map opens at its top";
    engine::Vec3 marker = cam->StarPoint->transform().localPosition;
    EXPECT_FLOAT_EQ(marker.x, -2.0f);
    EXPECT_FLOAT_EQ(marker.y, 3.5f);
    EXPECT_FALSE(DataLoader::enableclick) << "taps wait for the buttons";
    EXPECT_TRUE(h.log().Contains("x - -2"));

    h.Seconds(0.7);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::ONE, 0), 1);
    // The default records are in the store in full after the first visit, not just in memory.
    EXPECT_EQ(PlayerPrefs::GetString(keys::DATA, ""), DataLoader::datadefaut());
    for (const char* line : {"1", "2", "3", "else", "else 0"})
        EXPECT_TRUE(h.log().Contains(line)) << line;
    EXPECT_FALSE(DataLoader::Data->LoadingParent->activeSelf());
    EXPECT_FLOAT_EQ(DataLoader::Data->processbar->fillAmount(), 1.0f);

    engine::GameObject* first = test::NavHarness::LevelButton(1);
    engine::GameObject* second = test::NavHarness::LevelButton(2);
    // The pointers are used without a check from here on, so a missing button has to end the test.
    ASSERT_TRUE(first && second);
    // Button children: 0 is the face, 1 the number, 2 to 4 the star slots. Sprites: 0 is the
    // locked face, 1 the open one, 4 an empty star; a won level uses 2 for its face and 3 for a
    // filled star.
    const auto& faces = art::SpriteBank::Get().mapSprites;
    EXPECT_EQ(SpriteId(first, 0), faces[1].id);
    for (int slot = 2; slot <= 4; ++slot)
        EXPECT_EQ(SpriteId(first, slot), faces[4].id);
    EXPECT_TRUE(first->Child(1)->activeSelf());
    EXPECT_EQ(first->Child(1)->GetComponent<engine::TextMesh>()->text, "1");
    EXPECT_EQ(SpriteId(second, 0), faces[0].id);
    EXPECT_EQ(SpriteId(second, 2), 0u) << "a locked level shows no star slots";
    EXPECT_FALSE(second->Child(2)->GetComponent<engine::SpriteRenderer>()->enabled());
    ASSERT_TRUE(second->Child(1)->activeSelf()) << "but its number, dimmed";
    EXPECT_EQ(second->Child(1)->GetComponent<engine::TextMesh>()->text, "2");
    EXPECT_LT(second->Child(1)->GetComponent<engine::TextMesh>()->color.a, 1.0f);
    EXPECT_TRUE(second->GetComponent<engine::BoxCollider2D>()->enabled()) << "it answers a tap";
    EXPECT_EQ(second->name, "2");

    // "LevelComplete" is 0: level 1's popup opens by itself.
    EXPECT_TRUE(cam->isPopup);
    // Compares addresses: the popup works on the stored record itself. Progress() counts from 0,
    // so level 1 is entry 0.
    EXPECT_EQ(cam->map, &DataLoader::Progress()[0]);
    EXPECT_EQ(cam->PopUp->Child(7)->GetComponent<engine::Text>()->text, "01");
    h.Seconds(1.1);
    EXPECT_TRUE(h.log().Contains("OnComplete Popup Show Ad"));
    EXPECT_FLOAT_EQ(cam->PopUp->transform().localScale.x, 1.0f);
}

TEST(Map, ButtonsSitInRowsOfFive) {
    test::NavHarness h;
    h.OpenMapReady();
    // Columns run from x = -2 to 2, and each row is 1.5 below the one before, starting at y = 3.
    // Level 14 has index 13: column 3 gives x = 1, row 2 gives y = 3 - 3 = 0. Level 720 has index
    // 719: column 4 gives x = 2, row 143 gives y = 3 - 214.5 = -211.5.
    const struct {
        int level;
        float x, y;
    } cases[] = {{1, -2, 3}, {11, -2, 0}, {14, 1, 0}, {16, -2, -1.5f}, {720, 2, -211.5f}};
    for (const auto& c : cases) {
        engine::GameObject* b = test::NavHarness::LevelButton(c.level);
        ASSERT_TRUE(b) << c.level;
        EXPECT_EQ(b->transform().localPosition, engine::Vec3(c.x, c.y, 0)) << c.level;
        EXPECT_EQ(b->transform().parent(), &DataLoader::Data->mapParent->transform());
    }
}

TEST(Map, FacesAndStarsFollowTheRecords) {
    test::NavHarness h;
    // The fourth win has no stars. Its button must look the same as that of level 5, which is open
    // but not won, while level 6 is the first locked one.
    StoreProgress({3, 2, 1, 0});
    h.OpenMapReady();
    const auto& s = art::SpriteBank::Get().mapSprites;
    // The fields a, b and c are the star slots, children 2 to 4, which fill in that order. Two
    // stars give filled, filled, empty; the locked level expects 0 because its slots have no
    // sprite at all.
    const struct {
        int level;
        uint64_t face, a, b, c;
    } cases[] = {
        {1, s[2].id, s[3].id, s[3].id, s[3].id}, {2, s[2].id, s[3].id, s[3].id, s[4].id},
        {3, s[2].id, s[3].id, s[4].id, s[4].id}, {4, s[1].id, s[4].id, s[4].id, s[4].id},
        {5, s[1].id, s[4].id, s[4].id, s[4].id}, {6, s[0].id, 0, 0, 0},
    };
    for (const auto& c : cases) {
        engine::GameObject* b = test::NavHarness::LevelButton(c.level);
        EXPECT_EQ(SpriteId(b, 0), c.face) << c.level;
        EXPECT_EQ(SpriteId(b, 2), c.a) << c.level;
        EXPECT_EQ(SpriteId(b, 3), c.b) << c.level;
        EXPECT_EQ(SpriteId(b, 4), c.c) << c.level;
    }
    EXPECT_FALSE(CameraMovement::mcamera->isPopup) << "a player who won a level gets no popup";
}

TEST(Map, ATapOpensThePopupAndADragScrolls) {
    test::NavHarness h;
    StoreProgress({3, 2, 1}); // an odd last win: no rate-us prompt in the way
    h.OpenMapReady();
    CameraMovement* cam = CameraMovement::mcamera;

    // A drag that starts on level 2's button scrolls the map and opens nothing.
    engine::GameObject* two = test::NavHarness::LevelButton(2);
    // The pointer position is in screen units with y growing downwards from the top, so the
    // falling y in the loop below is a finger moving up.
    engine::Vec2 start = h.WorldToScreenTopLeft(two->transform().position().xy());
    float before = CameraY();
    h.Press(start);
    h.Frame();
    EXPECT_TRUE(CameraMovement::setstate);
    EXPECT_FLOAT_EQ(two->Child(0)->transform().localScale.y, 0.75f) << "the face dips";
    // Ten steps of 20 with a frame after each make 200 in all, so the map sees a gradual drag. The
    // release comes at the point of the last step and adds no movement of its own.
    for (int i = 1; i <= 10; ++i) {
        h.Move({start.x, start.y - 20.0f * float(i)});
        h.Frame();
    }
    h.Release({start.x, start.y - 200});
    h.Frame();
    EXPECT_FALSE(cam->isPopup);
    EXPECT_FALSE(CameraMovement::setstate);
    EXPECT_LT(CameraY(), before - 1.0f) << "dragging up moves down the map";
    EXPECT_FLOAT_EQ(two->Child(0)->transform().localScale.y, 0.75f)
        << "the face keeps the pressed scale until the next tap";

    // A tap on level 2: popup with its record, marker above it, place stored.
    h.TapLevel(2);
    EXPECT_TRUE(cam->isPopup);
    EXPECT_EQ(cam->map, &DataLoader::Progress()[1]);
    // Level 2's button is at (-1, 3) and the marker's place is half a unit above it, so 3.5 and -1
    // are stored. The next visit puts the marker there.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::LASTPOS, 0), 3.5f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::LASTPOSX, 0), -1.0f);
    EXPECT_EQ(cam->StarPoint->transform().localPosition, engine::Vec3(-1, 3.5f, -0.2f));
    EXPECT_TRUE(h.log().Contains("savedy 3.5"));
    // A completed tap brings the face back to its normal 0.8, which also ends the 0.75 left over
    // from the drag.
    EXPECT_FLOAT_EQ(two->Child(0)->transform().localScale.y, 0.8f);
    h.Seconds(1.1);
    const auto& star = cam->star;
    // Level 2 was stored with two stars: children 1 and 2 show star[0], the filled one, and child
    // 3 shows star[1].
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(cam->PopUp->Child(i)->GetComponent<engine::Image>()->sprite.id,
                  star[i <= 2 ? 0 : 1].id);
    EXPECT_EQ(cam->PopUp->Child(5)->GetComponent<engine::Text>()->text, "2000");
    EXPECT_EQ(cam->PopUp->Child(7)->GetComponent<engine::Text>()->text, "02");

    // While the popup is open a tap on another level does nothing.
    h.TapLevel(1);
    // A tap that got through would have switched the record to entry 0 and stored level 1's x of
    // -2.
    EXPECT_EQ(cam->map, &DataLoader::Progress()[1]);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::LASTPOSX, 0), -1.0f);
}

TEST(Map, ALockedLevelAnswersATapWithAClickAndAShakeOnly) {
    test::NavHarness h;
    StoreProgress({3}); // level 2 open, 3 on locked
    h.OpenMapReady();
    CameraMovement* cam = CameraMovement::mcamera;
    auto* sound = SoundController::Sound;
    ASSERT_TRUE(sound);
    // Drops the sounds played while the map opened, so the list compared below holds those of the
    // tap alone.
    sound->played.clear();
    // The default of -99 lies outside the map's places, so a key that the tap created would show
    // up as a change even if it was missing before.
    const float lastPos = PlayerPrefs::GetFloat(keys::LASTPOS, -99);
    const engine::Vec3 marker = cam->StarPoint->transform().localPosition;
    engine::GameObject* locked = test::NavHarness::LevelButton(4);
    engine::GameObject* face = locked->Child(0);

    h.TapLevel(4);
    EXPECT_EQ(sound->played, std::vector<std::string>{"Click"});
    EXPECT_FALSE(cam->isPopup);
    EXPECT_FLOAT_EQ(face->transform().localScale.y, 0.8f) << "no pressed dip";
    // The face swings about its middle and may be near 0 in a given frame, so the largest distance
    // over 20 frames is kept. The same 20 frames must be enough for it to come to rest at exactly
    // 0.
    float reach = 0;
    for (int i = 0; i < 20; ++i) {
        h.Frame();
        reach = std::max(reach, std::fabs(face->transform().localPosition.x));
    }
    EXPECT_GT(reach, 0.03f) << "the face shakes";
    EXPECT_FLOAT_EQ(face->transform().localPosition.x, 0.0f) << "and settles back";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::LASTPOS, -99), lastPos);
    EXPECT_EQ(cam->StarPoint->transform().localPosition, marker) << "the marker stays";
}

TEST(Map, BackKeyClosesThePopupThenGoesHome) {
    test::NavHarness h;
    h.OpenMapReady();
    CameraMovement* cam = CameraMovement::mcamera;
    // On a fresh store level 1's popup opens by itself, which gives the first back key something
    // to close.
    ASSERT_TRUE(cam->isPopup);
    h.BackKey();
    h.Frame();
    EXPECT_FALSE(cam->isPopup);
    EXPECT_FALSE(cam->PopUp->activeSelf());
    // Closing has to undo what opening the popup did: taps on the buttons work again and the fade
    // lets pointer events through. With either left behind, the map would be visible but dead to
    // the touch.
    EXPECT_TRUE(DataLoader::enableclick);
    EXPECT_FALSE(cam->fade->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    EXPECT_EQ(test::NavHarness::Scene(), "MapScene");
    h.BackKey();
    h.Frame();
    EXPECT_EQ(test::NavHarness::Scene(), "HomeScene");
}

TEST(Map, TheMarkerMovesOnToTheNextLevelAfterAWin) {
    test::NavHarness h;
    // Five wins leave level 6 open. The marker starts above level 5 at (2, 3.5) and has to end
    // above level 6, whose button is at (-2, 1.5), so its target is (-2, 2).
    StoreProgress({3, 3, 2, 1, 2});
    // The tap on level 5 before it was played.
    PlayerPrefs::SetFloat(keys::LASTPOS, 3.5f);
    PlayerPrefs::SetFloat(keys::LASTPOSX, 2.0f);
    // The argument is the zero-based index of the level to move to: 5 means level 6, the same
    // entry that the popup shows at the end.
    h.OpenMap(5);
    h.Seconds(0.6);
    CameraMovement* cam = CameraMovement::mcamera;
    engine::GameObject* marker = cam->StarPoint.get();
    // The marker first stands at the stored place with z = -0.2. The move starts in the next frame
    // and carries it to z = -0.3.
    EXPECT_EQ(marker->transform().localPosition, engine::Vec3(2, 3.5f, -0.2f));
    h.Frame();
    EXPECT_TRUE(h.log().Contains("StarPointMove"));
    EXPECT_TRUE(h.log().Contains("new pos(-2, 2, -0.3)"));
    EXPECT_FALSE(DataLoader::enableclick) << "no taps while the marker moves";
    // Half a second is half of the glide. From x = 2 to x = -2 a linear move passes 0 there, and
    // the tolerance covers the frame it started in.
    h.Seconds(0.5);
    engine::Vec3 half = marker->transform().localPosition;
    EXPECT_NEAR(half.x, 0.0f, 0.1f) << "a linear glide";
    EXPECT_FALSE(cam->isPopup);
    h.Seconds(0.55);
    EXPECT_EQ(marker->transform().localPosition, engine::Vec3(-2, 2, -0.3f));
    EXPECT_TRUE(cam->isPopup);
    EXPECT_EQ(cam->map, &DataLoader::Progress()[5]);
    // The new place is stored on arrival, so a later visit starts from level 6 and does not repeat
    // the move.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::LASTPOS, 0), 2.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::LASTPOSX, 0), -2.0f);
    EXPECT_TRUE(h.log().Contains("lp 2"));
    h.Seconds(1.0);
    EXPECT_TRUE(marker->Child(0)->GetComponent<engine::Animation>()->IsPlaying("StarPoint"));
}

TEST(Map, NoMarkerMoveAfterTheLastLevel) {
    // -1 is a visit that asks for no move. 720 is what follows a win on the last level: indexes
    // end at 719, so there is no button to move to.
    for (int index : {-1, 720}) {
        test::NavHarness h;
        StoreProgress(std::vector<int>(720, 3));
        // The marker's place above level 720: its button is at y = -211.5, plus the half unit.
        PlayerPrefs::SetFloat(keys::LASTPOS, -211.0f);
        PlayerPrefs::SetFloat(keys::LASTPOSX, 2.0f);
        h.OpenMapReady(index);
        EXPECT_FALSE(h.log().Contains("StarPointMove")) << index;
        EXPECT_FALSE(CameraMovement::mcamera->isPopup) << index;
        EXPECT_TRUE(DataLoader::enableclick) << index;
        EXPECT_LT(CameraY(), -205.0f) << "the map opens at the bottom";
    }
}

TEST(Map, RateUsPromptRules) {
    // The prompt needs an even number of completed levels above zero and a player who has not
    // rated. 2 and 8 show it, 3 is odd, 0 is no win yet, and 2 with the rated flag set stays
    // quiet.
    const struct {
        int completed, rated;
        bool shown;
    } cases[] = {{0, 0, false}, {2, 0, true}, {3, 0, false}, {2, 1, false}, {8, 0, true}};
    for (const auto& c : cases) {
        test::NavHarness h;
        StoreProgress(std::vector<int>(size_t(c.completed), 1));
        PlayerPrefs::SetInt(keys::RATED, c.rated);
        h.OpenMapReady();
        h.Seconds(0.5);
        EXPECT_EQ(CameraMovement::mcamera->RateUsMenu->activeSelf(), c.shown) << c.completed;
        EXPECT_TRUE(h.log().Contains(c.shown ? "Not Rated " : "Rated ")) << c.completed;
    }
}

TEST(Map, TheRateButtonOpensTheStorePageOnceAndForAll) {
    test::NavHarness h;
    StoreProgress({3, 3});
    h.OpenMapReady();
    h.Seconds(0.5);
    ASSERT_TRUE(CameraMovement::mcamera->RateUsMenu->activeSelf());
    h.ClickUi("Rate");
    EXPECT_TRUE(h.log().Contains("Rateurl - market://details?id=com.glimmerfizz.game"));
    EXPECT_TRUE(h.log().Contains(
        "Open URL: https://play.google.com/store/apps/details?id=com.glimmerfizz.game"));
    EXPECT_EQ(PlayerPrefs::GetInt(keys::RATED, 0), 1);
    EXPECT_FALSE(CameraMovement::mcamera->RateUsMenu->activeSelf());
    // The next visit does not ask again.
    h.OpenMapReady();
    h.Seconds(0.5);
    EXPECT_FALSE(CameraMovement::mcamera->RateUsMenu->activeSelf());
}

TEST(Map, TheRateUsPromptWaitsForTheNextLevelsPopupToClose) {
    // Back from winning level 2 with "Next": level 3's popup opens after the marker's move, and
    // the prompt, due 2.0 s into the map, comes only once that popup is closed.
    test::NavHarness h;
    StoreProgress({3, 3});
    // Index 2 is level 3. Two wins and no rating make the prompt due as well, so both dialogs want
    // to open in this visit.
    h.OpenMapReady(2);
    CameraMovement* cam = CameraMovement::mcamera;
    ASSERT_TRUE(cam->isPopup);
    h.Seconds(1.0);
    EXPECT_TRUE(h.log().Contains("Not Rated "));
    EXPECT_FALSE(cam->RateUsMenu->activeSelf()) << "one dialog at a time";
    h.BackKey();
    h.Frame();
    EXPECT_FALSE(cam->isPopup);
    EXPECT_TRUE(cam->RateUsMenu->activeSelf()) << "the prompt follows the popup";
    // The back key is the prompt's "Later"; the map behind stays.
    h.BackKey();
    h.Frame();
    ASSERT_EQ(test::NavHarness::Scene(), "MapScene");
    EXPECT_FALSE(cam->RateUsMenu->activeSelf());
}

TEST(Map, AnUnusableLevelFileGivesANoticeAndStaysOnTheMap) {
    test::NavHarness h;
    // Replaced before the map opens, with a third field that is no number. The fresh store opens
    // level 1's popup, so "Play" tries exactly this file.
    h.SetResource("Maps/1", "1\t2\tbroken");
    h.OpenMapReady();
    CameraMovement* cam = CameraMovement::mcamera;
    ASSERT_TRUE(cam->isPopup);
    h.ClickUi("Play");
    h.Frames(3);
    EXPECT_EQ(test::NavHarness::Scene(), "MapScene");
    EXPECT_TRUE(cam->LevelNotice->activeSelf());
    // Only the start of the message is compared, because the reason for the failure follows it.
    EXPECT_TRUE(h.log().ContainsSubstring("Level 1: file Maps/1 could not be loaded: "));
    // Closing and opening the popup again clears the notice.
    h.ClickUi("Close");
    h.TapLevel(1);
    EXPECT_FALSE(cam->LevelNotice->activeSelf());
}

TEST(Map, OffScreenButtonsAreSwitchedOff) {
    test::NavHarness h;
    h.OpenMapReady();
    h.Frame();
    int active = 0;
    for (int level = 1; level <= 720; ++level)
        active += test::NavHarness::LevelButton(level)->activeSelf() ? 1 : 0;
    // Buttons come in rows of five, so the bounds allow six to fifteen full rows. That is far
    // below 720 without tying the test to the exact height of the view.
    EXPECT_GT(active, 25);
    EXPECT_LT(active, 80);
    EXPECT_FALSE(test::NavHarness::LevelButton(400)->activeSelf());
    // MapPos takes a zero-based index, so 399 is level 400. The switching happens during a frame,
    // which is why one runs before the buttons are read again.
    test::NavHarness::ScrollMapTo(DataLoader::MapPos(399).y);
    h.Frame();
    EXPECT_TRUE(test::NavHarness::LevelButton(400)->activeSelf());
    EXPECT_FALSE(test::NavHarness::LevelButton(1)->activeSelf());
}
