// The initial fill: no ready lines, a move exists, locks start their column, colours by mode,
// special jewels and the star.

#include "engine/Animation.hpp"
#include "engine/GameObject.hpp"
#include "engine/Physics2D.hpp"
#include "engine/World.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/rules/GameController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace game;

// Opens the real play screen on made-up level texts, lets simulated time run past the one-second
// wait before the fill, and then reads the board square by square. The tests share the screen's
// static objects: JewelSpawner makes the jewels, Supporter tells whether a move exists, and
// GameController holds the star and the boss flag. Time must run first, because until the fill has
// happened the squares hold no jewel. Later tests call the spawner directly on a filled board to
// replace single jewels or to fill it again.
TEST(Fill, NoReadyLineAndAMoveOnEverySeed) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        test::PlayHarness h(test::FilledLevel(1), 7, 1, seed);
        h.Open();
        h.Seconds(1.2);
        EXPECT_FALSE(h.HasReadyLine()) << "seed " << seed;
        // Read this result against its name: true means that a move was found. The search also
        // leaves the opposite answer in isNomove.
        EXPECT_TRUE(Supporter::sp->isNoMoreMove()) << "a move exists, seed " << seed;
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y)
                ASSERT_NE(h.JewelAt(x, y), nullptr);
    }
}

// Row 0 is the bottom, so the lock at row 4 keeps rows 0 to 3 of its column empty. A fill that
// started at the lower lock would put jewels into rows 1 to 3 and fail here.
TEST(Fill, ColumnStartsAtItsTopmostLock) {
    // A lock at (2, 4), and a lower one at (2, 1) that does not matter.
    test::PlayHarness h(test::LevelWith({{2, 4, 14}, {2, 1, 14}}));
    h.Open();
    h.Seconds(1.2);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(h.JewelAt(2, y), nullptr) << "row " << y;
    EXPECT_NE(h.JewelAt(2, 4), nullptr);
    // The neighbouring column has no lock and is filled down to the bottom.
    EXPECT_NE(h.JewelAt(1, 0), nullptr);
}

TEST(Fill, ColoursFollowTheMode) {
    std::set<int> level, classic;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        {
            // The inner block ends this harness before the classic one is built, so two play
            // screens do not share the static pointers at once.
            test::PlayHarness h(test::FilledLevel(1), 7, 1, seed);
            h.Open();
            h.Seconds(1.2);
            for (int x = 0; x < 7; ++x)
                for (int y = 0; y < 9; ++y)
                    level.insert(h.JewelAt(x, y)->jewel.JewelType);
            for (int i = 0; i < 40; ++i) {
                // Forty more jewels come straight from the spawner, so the colour range is checked
                // beyond the 63 of the fill.
                engine::GameObject* r = JewelSpawner::spawn->JewelInstantiate(3, 3);
                level.insert(r->GetComponent<JewelObj>()->jewel.JewelType);
            }
        }
        // The third argument picks the mode: 1 above for levels, 0 here for classic.
        test::PlayHarness h(test::FilledLevel(1), 1, 0, seed);
        h.Open();
        h.Seconds(1.2);
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y)
                classic.insert(h.JewelAt(x, y)->jewel.JewelType);
    }
    // Exact equality fails on a missing colour as well as on a seventh one.
    EXPECT_EQ(level, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(classic.count(6));
    // The set is ordered, so its last element is the highest colour drawn.
    EXPECT_EQ(*classic.rbegin(), 6);
}

TEST(Fill, JewelsAppearTogetherButTheStarNeverPlaysEnable) {
    test::PlayHarness h(test::FilledLevel(1));
    h.Open();
    h.Seconds(0.9);
    EXPECT_EQ(h.JewelAt(0, 0), nullptr) << "the fill waits a second for the cells and frame";
    // Together with the 0.9 s above this makes 1.1 s, just past the wait and early enough to catch
    // the Enable clip still playing.
    h.Seconds(0.2);
    JewelObj* j = h.JewelAt(0, 0);
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->VisualAnimation()->IsPlaying("Enable"));
    JewelSpawner::spawn->SpawnStar({4, 8});
    JewelObj* star = h.JewelAt(4, 8);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->gameObject().name, "JewelStar");
    EXPECT_EQ(star->jewel.JewelType, 99);
    EXPECT_EQ(GameController::action->JewelStar.get(), star);
    EXPECT_FALSE(star->Visual()->activeSelf());
    // Stopped first, so that a playing Enable clip afterwards could come only from EnableAllJewel.
    star->VisualAnimation()->Stop();
    JewelSpawner::spawn->EnableAllJewel();
    EXPECT_FALSE(star->VisualAnimation()->IsPlaying("Enable"));
    EXPECT_TRUE(h.JewelAt(0, 0)->VisualAnimation()->IsPlaying("Enable"));
}

TEST(Fill, SpecialJewelsReplaceTheSquaresJewel) {
    test::PlayHarness h(test::FilledLevel(1));
    h.Open();
    h.Seconds(1.2);
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle.
    engine::Ref<JewelObj> old = h.JewelAt(2, 3);
    JewelSpawner::spawn->SpawnJewelPower(8, GameController::MAGIC, {2, 3, 0});
    JewelObj* multi = h.JewelAt(2, 3);
    EXPECT_EQ(multi->jewel.JewelType, 8);
    EXPECT_EQ(multi->jewel.JewelPower, 8);
    EXPECT_EQ(multi->gameObject().name, "JewelColor");
    EXPECT_FALSE(multi->Collider()->enabled()) << "untouchable until the caller allows it";
    // The first argument is the colour and the second the power: this bomb keeps colour 3 and gets
    // power 1, while the multi-colour jewel above has 8 for both.
    JewelSpawner::spawn->SpawnJewelPower(3, GameController::BOOM, {5, 5, 0});
    JewelObj* bomb = h.JewelAt(5, 5);
    EXPECT_EQ(bomb->jewel.JewelType, 3);
    EXPECT_EQ(bomb->jewel.JewelPower, 1);
    EXPECT_EQ(bomb->render->sprite.id, JewelSpawner::spawn->JewelSprite[3].id);
    EXPECT_NE(bomb->Visual()->FindChild("Enchant"), nullptr) << "a bomb sparkles";
    // Destroyed objects go when the frame ends, so the old reference is tested one frame later.
    h.Frame();
    EXPECT_FALSE(old) << "the replaced jewel is gone";
}

TEST(Fill, NoStarOnABossLevel) {
    test::PlayHarness h(test::FilledLevel(1));
    h.Open();
    h.Seconds(1.2);
    // The level text is an ordinary one; the flag is set by hand after the fill, just before the
    // star is asked for.
    GameController::action->isBossLevel = true;
    int type = h.JewelAt(1, 8)->jewel.JewelType;
    JewelSpawner::spawn->SpawnStar({1, 8});
    EXPECT_TRUE(h.log().Contains("Boss level no need to show star"));
    EXPECT_EQ(h.JewelAt(1, 8)->jewel.JewelType, type);
    EXPECT_FALSE(GameController::action->JewelStar);
}

TEST(Fill, ABoardWithoutAnyPossibleMoveIsFilledOnce) {
    // Two cells in a column can never hold a line of three.
    int rows[9][7] = {};
    // rows counts from the top, so these are squares (0, 8) and (0, 7).
    rows[0][0] = rows[1][0] = 1;
    test::PlayHarness h(test::LevelText(rows));
    h.Open();
    h.Seconds(1.5);
    EXPECT_EQ(h.log().Count("Fill: no move is possible on this board; filled once"), 1u);
    EXPECT_NE(h.JewelAt(0, 8), nullptr);
}

// Every cell under ice: no jewel can ever be swapped. The fill sees it at once and makes each
// jewel object once; a board whose moves are merely rare is retried on the grids alone.
TEST(Fill, RetriesDrawOnTheGridsAndMakeTheObjectsOnce) {
    int rare[9][7] = {};
    // A move here needs three of one colour and a stranger in an inner square, such as A A B A, so
    // many random fills have none and must be drawn again.
    rare[8][0] = rare[8][1] = rare[8][2] = rare[8][3] = 1; // four in the bottom row
    const struct {
        const char* name;
        std::string level;
        size_t jewels;
        bool hasMove;
        const char* logged;
    } cases[] = {
        {"all ice", test::FilledLevel(15), 63, false,
         "Fill: no move is possible on this board; filled once"},
        {"four in a row", test::LevelText(rare), 4, true, nullptr},
    };
    for (const auto& c : cases) {
        test::PlayHarness h(c.level);
        h.Open();
        h.Seconds(1.5);
        ASSERT_NE(JewelSpawner::spawn, nullptr);
        // Destroyed jewels stay listed until the frame ends, so this counts every one made.
        auto jewelsMade = [] {
            size_t n = 0;
            for (engine::Component* component : engine::World::Current()->Components())
                n += dynamic_cast<JewelObj*>(component) ? 1 : 0;
            return n;
        };
        const size_t before = jewelsMade();
        for (int seed = 0; seed < 3; ++seed) {
            // Cleared for each refill, so the line count below belongs to that call alone.
            h.log().Clear();
            JewelSpawner::spawn->JewelMapCreate(GribManager::cell->Map);
            // No frame runs between the refills, so replaced jewels are still counted. For the row
            // of four the total grows by 4, 8 and 12; a retry that made objects would push it
            // higher.
            EXPECT_EQ(jewelsMade(), before + c.jewels * size_t(seed + 1)) << c.name;
            EXPECT_EQ(!Supporter::sp->isNomove, c.hasMove) << c.name;
            EXPECT_EQ(h.log().Lines().size(), c.logged ? 1u : 0u) << c.name;
            if (c.logged) {
                EXPECT_TRUE(h.log().Contains(c.logged)) << c.name;
            }
        }
    }
}
