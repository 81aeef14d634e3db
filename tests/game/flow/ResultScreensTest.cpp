// The result screens: final score, stars, best score and saved progress.

#include "engine/Animation.hpp"
#include "engine/GameObject.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/WinUI.hpp"
#include "game/map/DataLoader.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/progress/PlayerUtils.hpp"
#include "game/progress/PrefKeys.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

using namespace game;

// A final score is the points plus 500 for each second left: 45000 and 40 s give 45000 + 20000 =
// 65000. From 60000 it earns two stars and from 80000 three; the lower scores tried here earn one.
TEST(WinScreen, FinalScoreAndStars) {
    test::Harness h;
    // A current player record must be set first, because getGameStar() also writes the stars into
    // PLayerInfo::MapPlayer.
    PLayerInfo::Play(1, Player{7, "7", false, 0, 0, 0});
    engine::Ref<WinUI> win = engine::GameObject::Create("Win")->AddComponent<WinUI>();
    const struct {
        int score;
        int seconds;
        int final_;
        int stars;
    } cases[] = {{45000, 40, 65000, 2},
                 {45000, 52, 71000, 2},
                 {45000, 70, 80000, 3},
                 {59990, 0, 59990, 1},
                 // Each boundary, reached by points alone and by points and seconds left together.
                 {79999, 0, 79999, 2},
                 {80000, 0, 80000, 3},
                 {59999, 0, 59999, 1},
                 {60000, 0, 60000, 2},
                 {79499, 1, 79999, 2},
                 {79500, 1, 80000, 3},
                 {59499, 1, 59999, 1},
                 {59500, 1, 60000, 2},
                 {0, 270, 135000, 3}};
    for (const auto& c : cases) {
        int final_ = WinUI::getGameScore(c.score, float(c.seconds));
        EXPECT_EQ(final_, c.final_) << c.score << " points, " << c.seconds << " s";
        EXPECT_EQ(win->getGameStar(final_), c.stars) << final_;
    }
    // The sign is dropped and so is the fraction: -3.7 counts as 3 whole seconds, 100 + 3 * 500 =
    // 1600. Counting the fraction would give 1950.
    EXPECT_EQ(WinUI::getGameScore(100, -3.7f), 1600) << "seconds count by absolute value";
}

// The screen the win sequence shows: the seconds left go into the final score, and the stars
// come one by one, 1.7 s apart.
TEST(WinScreen, ShowsTheFinalScoreWithTheSecondsLeftAndItsStars1_7sApart) {
    test::PlayHarness h(test::FilledLevel(1), 7);
    h.OpenPlayable();
    PLayerInfo::Info->Score = 45000;
    // Score and clock are set just before Win() with no frame in between, so no tick can change
    // the 70 seconds.
    Timer::timer->GameTime = 70;
    Timer::timer->Win();
    ASSERT_TRUE(h.RunUntil([] { return Timer::timer->WinUI->activeSelf(); }, 6.0));
    auto* win = Timer::timer->WinUI->GetComponent<WinUI>();
    // -1 marks a star not seen yet. The watcher runs as RunUntil's condition, notes the first time
    // each star is active and ends the wait at the third.
    std::vector<double> shown(3, -1);
    auto watch = [&] {
        for (size_t i = 0; i < 3; ++i)
            if (shown[i] < 0 && win->Stargold[i]->activeSelf()) shown[i] = h.Elapsed();
        return shown[2] >= 0;
    };
    ASSERT_TRUE(h.RunUntil(watch, 5.0));
    // The bonus field shows the seconds left, not the 35000 points they are worth.
    EXPECT_EQ(win->TimeBonus->text, "70");
    EXPECT_EQ(win->Score->text, "80000") << "45000 points and 70 s at 500 each";
    EXPECT_EQ(win->Best->text, "80000");
    EXPECT_EQ(win->star, 3);
    EXPECT_EQ(PLayerInfo::MapPlayer->Stars, 3);
    // The tolerance is a little over one frame at 60 Hz (about 0.017 s), since a star is only
    // noticed on a frame.
    EXPECT_NEAR(shown[1] - shown[0], 1.7, 0.02);
    EXPECT_NEAR(shown[2] - shown[1], 1.7, 0.02);
}

TEST(WinScreen, StoredStarsOnlyRiseAndTheBestIsKept) {
    test::Harness h;
    PLayerInfo::Play(1, Player{7, "7", false, 3, 90000, 0});
    auto* win = engine::GameObject::Create("Win")->AddComponent<WinUI>();
    // The return value rates this score alone, while the stored record keeps the higher count:
    // 30000 returns 1 and the stored 3 stays.
    EXPECT_EQ(win->getGameStar(30000), 1);
    EXPECT_EQ(win->getGameStar(65000), 2);
    EXPECT_EQ(PLayerInfo::MapPlayer->Stars, 3);
    EXPECT_EQ(win->getBestScore(70000), 90000);
    // With the stored count lowered to 1, the same 65000 now raises it to 2.
    PLayerInfo::MapPlayer->Stars = 1;
    win->getGameStar(65000);
    EXPECT_EQ(PLayerInfo::MapPlayer->Stars, 2);
}

TEST(WinScreen, SavingUnlocksTheNextLevelAndWinning720UnlocksNothing) {
    test::Harness h;
    // SaveData() writes into the stored level records, so these have to be created and loaded
    // before a level is won.
    DataLoader::FirstRun();
    DataLoader::LoadProgress();
    for (int level : {12, 720}) {
        PLayerInfo::PlayLevel(level);
        PLayerInfo::MapPlayer->Stars = 2;
        PLayerInfo::MapPlayer->HightScore = 61000;
        auto* win = engine::GameObject::Create("Win")->AddComponent<WinUI>();
        win->SaveData();
        // The records are read back from the store, so the checks see what was really saved and
        // not the copy in memory.
        std::vector<Player> back = PlayerUtils().Load();
        EXPECT_EQ(back[size_t(level - 1)].Stars, 2);
        EXPECT_EQ(back[size_t(level - 1)].HightScore, 61000);
        // Records are indexed from 0, so back[level] is the next level's record. For 720 that
        // index would lie past the end, hence the guard; the size check below shows that no record
        // was added.
        if (level < 720) {
            EXPECT_FALSE(back[size_t(level)].Locked);
        }
        EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::LEVEL_COMPLETE), level);
        EXPECT_EQ(back.size(), 720u);
    }
}

TEST(WinScreen, AClassicWinNeverReachesTheLevelRecords) {
    test::Harness h;
    DataLoader::FirstRun();
    // The whole stored text is compared, so a change to any record would show, including that of
    // level 1, whose number the classic stage shares.
    std::string before = engine::PlayerPrefs::GetString(keys::DATA);
    PLayerInfo::Play(0, Player{1, "1", false, 0, 0, 0});
    auto* win = engine::GameObject::Create("Win")->AddComponent<WinUI>();
    win->SaveData();
    EXPECT_EQ(engine::PlayerPrefs::GetString(keys::DATA), before);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::LEVEL_COMPLETE), 0);
}

TEST(LoseScreen, ClassicKeepsItsBestAndLevelsKeepTheirs) {
    test::Harness h;
    PLayerInfo::Play(0, Player{3, "3", false, 0, 9000, 0});
    auto* lose = engine::GameObject::Create("Lose")->AddComponent<LoseUI>();
    // In classic mode a better score is stored under its own key at once, and a worse one such as
    // 500 returns the stored 11200.
    EXPECT_EQ(lose->getBestScore(11200), 11200);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PLayerInfo::KEY_CLASSIC_HISCORE), 11200);
    EXPECT_EQ(lose->getBestScore(500), 11200);
    PLayerInfo::Play(1, Player{5, "5", false, 1, 4000, 0});
    // In level mode a loss does not raise the best score: 9999 is higher, yet 4000 is returned and
    // the record is unchanged.
    EXPECT_EQ(lose->getBestScore(9999), 4000);
    EXPECT_EQ(PLayerInfo::MapPlayer->HightScore, 4000);
}
