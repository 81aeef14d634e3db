// Powers, obstacles, the star goal, the bonus strike and boss hits, through the play screen.

#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "engine/World.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "game/rules/StarMove.hpp"
#include "game/sound/SoundController.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

using namespace game;

namespace {
CellObj* CellAt(int x, int y) {
    return test::PlayHarness::CellAt(x, y);
}
// Reads the static pointer afresh on each call, so it follows the harness that is open now. Call
// it only once the play screen is up.
GameController& Gc() {
    return *GameController::action;
}
} // namespace

TEST(Powers, RowClearBreaksObstaclesAndSparesTheirJewelsAndTheStar) {
    // Ice at (5, 4).
    test::PlayHarness h(test::LevelWith({{5, 4, 15}}));
    h.OpenPlayable();
    // A Ref turns false once its object is destroyed, so it can still be tested after the wait
    // below, where a raw pointer could not.
    engine::Ref<JewelObj> iced = h.JewelAt(5, 4);
    engine::Ref<JewelObj> star = h.PutJewel(1, 4, 99);
    engine::Ref<JewelObj> other = h.JewelAt(0, 4);
    Gc().PDestroyRow(3, 4);
    EXPECT_EQ(CellAt(5, 4)->cell.CellEffect, 0) << "the ice breaks";
    EXPECT_FALSE(iced->Clearing()) << "its jewel stays";
    EXPECT_TRUE(other->Clearing());
    EXPECT_FALSE(star->Clearing());
    // Clearing starts at once but the jewel is destroyed a little later; half a second lets that
    // finish.
    h.Seconds(0.5);
    EXPECT_TRUE(iced);
    EXPECT_TRUE(star);
    EXPECT_FALSE(other);
}

TEST(Powers, BombAtACornerAndTimeCappedAt270) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    engine::Ref<JewelObj> a = h.JewelAt(1, 0), b = h.JewelAt(0, 1), c = h.JewelAt(1, 1);
    engine::Ref<JewelObj> far = h.JewelAt(2, 0);
    // The blast takes the neighbours of (0, 0) that are on the board, three at a corner. (2, 0) is
    // two columns away and stays.
    Gc().PBoom(0, 0);
    EXPECT_TRUE(a->Clearing() && b->Clearing() && c->Clearing());
    EXPECT_FALSE(far->Clearing());

    // The bonus is worth 22 seconds and is paid out over several frames. From 260 just 10 of them
    // fit under the cap of 270, and the five further frames below show that the rest is not added
    // on top.
    Timer::timer->GameTime = 260;
    Gc().PBonusTime();
    h.Frames(9);
    EXPECT_EQ(Timer::timer->GameTime, 270) << "capped after ten seconds' worth";
    h.Frames(5);
    EXPECT_LE(Timer::timer->GameTime, 270);
    Timer::timer->GameTime = 100;
    Gc().PBonusTime();
    Gc().PBonusTime(); // two time jewels run side by side
    h.Frames(30);
    EXPECT_NEAR(Timer::timer->GameTime, 144, 1) << "22 seconds each (the clock may tick once)";
}

TEST(StarGoal, StarStartsOnTheHighestRowAndWinsOnItsColumnsLowestCell) {
    // Row 8 has no cells, and column 3 starts at row 2.
    test::PlayHarness h(test::LevelWith({{0, 8, 0},
                                         {1, 8, 0},
                                         {2, 8, 0},
                                         {3, 8, 0},
                                         {4, 8, 0},
                                         {5, 8, 0},
                                         {6, 8, 0},
                                         {3, 0, 0},
                                         {3, 1, 0}}));
    h.OpenPlayable();
    Gc().ShowStar();
    JewelObj* star = Gc().JewelStar.get();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(Idx(star->jewel.JewelPosition.y), 7) << "the highest row of cells";
    // Move the star onto column 3's lowest cell: the goal.
    h.PutJewel(3, 2, -1);
    // Column 3 has no cells on rows 0 and 1, so its goal is (3, 2) and not the bottom of the
    // board. This star is placed by hand, so JewelStar has to point at it before WinChecker runs.
    JewelObj* moved = h.PutJewel(3, 2, 99);
    Gc().JewelStar = moved;
    Gc().WinChecker();
    EXPECT_EQ(Gc().GameState, Timer::WIN);
}

TEST(StarGoal, PosUnderStarOnRowZeroIsTheStarsOwnSquare) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    Gc().JewelStar = h.PutJewel(4, 0, 99);
    // Nothing lies below row 0, so the star's own square comes back instead of a row of -1.
    EXPECT_EQ(Gc().posUnderStar(), (engine::Vec2{4, 0}));
    Gc().JewelStar = h.PutJewel(2, 3, 99);
    // The row may differ from call to call, so 20 calls are tried; under a star on row 3, rows 0
    // to 2 are right.
    for (int i = 0; i < 20; ++i) {
        engine::Vec2 p = Gc().posUnderStar();
        EXPECT_EQ(p.x, 2);
        EXPECT_LT(p.y, 3);
    }
}

TEST(BonusStrike, BreaksARandomObstacleFirstAndNothingInClassicMode) {
    const std::string level = test::LevelWith({{0, 8, 25}, {6, 8, 24}});
    {
        // This harness ends with its block, before the second one is made, because both tests
        // reach the game through the same static controller.
        test::PlayHarness h(level);
        h.OpenPlayable();
        EXPECT_EQ(Gc().getListCellEffect().size(), 2u);
        Gc().DestroyRandom();
        EXPECT_EQ(Gc().getListCellEffect().size(), 1u);
        Gc().DestroyRandom();
        EXPECT_TRUE(Gc().getListCellEffect().empty());
    }

    // The third argument, 0, selects classic mode, where a strike leaves both obstacles in place.
    test::PlayHarness c(level, 1, 0);
    c.OpenPlayable();
    Gc().DestroyRandom();
    EXPECT_EQ(Gc().getListCellEffect().size(), 2u);
}

TEST(Obstacles, ATwoLayerCellNeedsTwoClearsAndTheLastLayerCallsTheStar) {
    // Two layers at (0, 0).
    test::PlayHarness h(test::LevelWith({{0, 0, 3}}));
    h.OpenPlayable();
    CellObj* c = CellAt(0, 0);
    auto base = [&] { return c->GetComponent<engine::SpriteRenderer>()->sprite.id; };
    // Counts the cells that still have layers, not the layers themselves: one cell with two layers
    // gives 1.
    EXPECT_EQ(Gc().CellNotEmpty, 1);
    c->CelltypeProcess();
    h.Seconds(0.4); // the sprite changes halfway through the clip
    EXPECT_EQ(c->cell.CellType, 2);
    // The sprite's index is one below CellType: type 2 shows CellSprite[1], and the plain cell
    // left by the second clear shows CellSprite[0].
    EXPECT_EQ(base(), GribManager::cell->CellSprite[1].id);
    EXPECT_FALSE(Gc().isShowStar);
    c->CelltypeProcess();
    h.Seconds(0.4);
    EXPECT_EQ(base(), GribManager::cell->CellSprite[0].id);
    // The count drops when the cell's last layer goes, and reaching 0 is what calls the star.
    EXPECT_EQ(Gc().CellNotEmpty, 0);
    EXPECT_TRUE(Gc().isShowStar);
    c->CelltypeProcess(); // a plain cell changes nothing
    EXPECT_EQ(Gc().CellNotEmpty, 0);
}

TEST(Obstacles, OtherEffectsBreakSilentlyAndDiagonalClearsLeaveLocks) {
    // An effect of value 2 at (4, 4) and a lock at (2, 2).
    test::PlayHarness h(test::LevelWith({{4, 4, 22}, {2, 2, 24}}));
    h.OpenPlayable();
    // A break effect would be a new object in the world, so an unchanged count shows that there
    // was none.
    size_t objects = h.engine().GetWorld().Objects().size();
    CellAt(4, 4)->RemoveEffect();
    EXPECT_EQ(CellAt(4, 4)->cell.CellEffect, 0);
    EXPECT_FALSE(CellAt(4, 4)->gameObject().Child(0)->activeSelf());
    EXPECT_EQ(h.engine().GetWorld().Objects().size(), objects) << "no break effect";
    // A clear reaches the squares that share a side with it: (2, 2) differs from (3, 3) in both x
    // and y, but from (2, 3) in y alone.
    Gc().CellRemoveEffect(3, 3); // diagonal to the lock
    EXPECT_EQ(CellAt(2, 2)->cell.CellEffect, 4);
    Gc().CellRemoveEffect(2, 3); // above it
    EXPECT_EQ(CellAt(2, 2)->cell.CellEffect, 0);
}

TEST(Obstacles, IceAndLockBreakWithTheirEffectAndSoundOthersSilently) {
    struct Case {
        int code;
        std::vector<std::string> sounds;
        bool effect;
    };
    // The last digit of the code is the effect, 5 for ice and 4 for a lock. 15 and 25 differ in
    // the first digit and must break alike.
    const Case cases[] = {
        {15, {"IceCrash"}, true},  {14, {"LockCrash"}, true}, {25, {"IceCrash"}, true},
        {24, {"LockCrash"}, true}, {22, {}, false},
    };
    for (const Case& c : cases) {
        test::PlayHarness h(test::LevelWith({{4, 4, c.code}}));
        // Made before the level opens and new for each case, so its list holds no sounds from an
        // earlier case.
        auto* sound = engine::GameObject::Create("Sound")->AddComponent<SoundController>();
        h.OpenPlayable();
        h.Paint(test::BottomRows({})); // the freed jewel makes no line
        size_t objects = h.engine().GetWorld().Objects().size();
        Gc().CellRemoveEffect(4, 5); // a clear above the cell
        EXPECT_EQ(CellAt(4, 4)->cell.CellEffect, 0) << c.code;
        EXPECT_FALSE(CellAt(4, 4)->gameObject().Child(0)->activeSelf()) << c.code;
        EXPECT_EQ(sound->played, c.sounds) << c.code;
        // No frame has run since the break, so an effect that removes itself later is still
        // counted.
        size_t now = h.engine().GetWorld().Objects().size();
        if (c.effect) {
            EXPECT_GT(now, objects) << c.code << ": the break effect";
        } else {
            EXPECT_EQ(now, objects) << c.code;
        }
        CellAt(4, 4)->RemoveEffect();
        EXPECT_EQ(sound->played, c.sounds) << c.code << ": an effect breaks once";
    }
}

TEST(StarGoal, TheInstructionPauseFreezesTheClock) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    Gc().ShowStar();
    ASSERT_TRUE(h.RunUntil([] { return Gc().GameState == Timer::PAUSE; }, 3.0));
    EXPECT_TRUE(h.log().Contains("showingInstruction after after"));
    int t = Timer::timer->GameTime;
    h.Seconds(3.0);
    EXPECT_EQ(Timer::timer->GameTime, t);
    auto* fx = JewelSpawner::spawn->StarEffect.get();
    ASSERT_NE(fx, nullptr);
    fx->GetComponent<StarMove>()->closeInstruction();
    EXPECT_EQ(Gc().GameState, Timer::PLAYING);
    // Just over one second: enough for one tick of the clock and too short for two.
    h.Seconds(1.05);
    EXPECT_EQ(Timer::timer->GameTime, t - 1);
    EXPECT_TRUE(Gc().JewelStar->Visual()->activeSelf()) << "the star shows once the effect is done";
}

TEST(StarGoal, TheInstructionOpensOnlyOnceTheStarShows) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    Gc().ShowStar();
    const double shown = h.Elapsed();
    auto* move = JewelSpawner::spawn->StarEffect->GetComponent<StarMove>();
    ASSERT_TRUE(h.RunUntil([&] { return move->Instruction->activeSelf(); }, 3.0));
    EXPECT_TRUE(Gc().JewelStar->Visual()->activeInHierarchy())
        << "\"The star is here!\" points at a star the player can see";
    EXPECT_GE(h.Elapsed() - shown, 1.75 - 0.02);
    move->closeInstruction();
    h.Frame();
    // StarEffect is gone one frame after closing, and its StarMove with it, so the pointer "move"
    // must not be used from here on.
    EXPECT_FALSE(JewelSpawner::spawn->StarEffect) << "the fly-in goes with the panel";
    EXPECT_TRUE(Gc().JewelStar->Visual()->activeInHierarchy());
}

// The fly-in ends on the star's own square, whichever column it came in on.
TEST(StarGoal, TheFlyInEndsOnTheStar) {
    for (int x = 0; x < 7; ++x) {
        SCOPED_TRACE(x);
        test::PlayHarness h(test::FilledLevel(1));
        h.OpenPlayable();
        // SpawnStar is called directly because it takes the column, while ShowStar picks one
        // itself.
        JewelSpawner::spawn->SpawnStar({float(x), 8});
        auto* move = JewelSpawner::spawn->StarEffect->GetComponent<StarMove>();
        // The panel opens when the flight is over, so the positions are compared at its end and
        // not on the way.
        ASSERT_TRUE(h.RunUntil([&] { return move->Instruction->activeSelf(); }, 3.0));
        engine::Vec3 star = Gc().JewelStar->transform().position();
        engine::Vec3 fly = move->transform().position();
        EXPECT_NEAR(fly.x, star.x, 0.01f);
        EXPECT_NEAR(fly.y, star.y, 0.01f);
    }
}

TEST(StarGoal, TheBackKeyLeavesTheInstructionToItsButton) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    Gc().ShowStar();
    ASSERT_TRUE(h.RunUntil([] { return Gc().GameState == Timer::PAUSE; }, 3.0));
    auto* move = JewelSpawner::spawn->StarEffect->GetComponent<StarMove>();
    ASSERT_TRUE(move->Instruction->activeSelf());
    int t = Timer::timer->GameTime;
    h.BackKey();
    // Had the key resumed play, these two seconds would show on the clock.
    h.Seconds(2.0);
    EXPECT_EQ(Gc().GameState, Timer::PAUSE);
    EXPECT_EQ(Timer::timer->GameTime, t) << "the clock stays held";
    EXPECT_TRUE(move->Instruction->activeSelf());
    move->closeInstruction();
    EXPECT_EQ(Gc().GameState, Timer::PLAYING) << "the button still closes it";
    // Checked before another frame runs, while the StarMove still exists.
    EXPECT_FALSE(move->Instruction->activeSelf());
}
