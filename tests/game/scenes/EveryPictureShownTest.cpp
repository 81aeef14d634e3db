// What a player sees has a picture: every sprite drawn on every screen shows one, and every
// special jewel shows the mark of its power, so no rule is ever hidden behind a plain look.

#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "engine/World.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/board/JewelObj.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "support/NavHarness.hpp"
#include "support/PlayHarness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using art::SpriteBank;
using game::GameController;
using game::JewelObj;

namespace {

// Puts each parent's name in front while climbing to the root, giving for example
// "Board/Cell/Icon", so that a failure names the exact object.
std::string PathOf(const engine::GameObject& obj) {
    std::string path = obj.name;
    for (const engine::Transform* t = obj.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// An inactive parent hides a renderer too, hence activeInHierarchy. Only an alpha of 0 counts as
// unseen; a faint sprite still needs its picture.
bool Draws(const engine::SpriteRenderer& r) {
    return r.enabled() && r.gameObject().activeInHierarchy() && r.color.a > 0;
}

// Sprite renderers that draw (active, enabled, not see-through) but hold no picture.
std::vector<std::string> Unpictured() {
    // Goes through every component of the current world, so objects made while the screen runs are
    // checked as well as those it opened with.
    std::vector<std::string> found;
    for (engine::Component* c : engine::World::Current()->Components())
        if (auto* r = dynamic_cast<engine::SpriteRenderer*>(c); r && Draws(*r) && !r->sprite)
            found.push_back(PathOf(r->gameObject()));
    return found;
}

// The renderer in the jewel's tree that draws `picture`, if one does.
const engine::SpriteRenderer* Showing(const JewelObj& j, const engine::Sprite& picture) {
    // Pictures are compared by id, so the renderer may hold its own copy of the bank's sprite. The
    // search covers the jewel and its children, and the first match is returned.
    std::vector<engine::SpriteRenderer*> renderers;
    j.gameObject().GetComponentsInChildren(renderers);
    for (const engine::SpriteRenderer* r : renderers)
        if (Draws(*r) && r->sprite && r->sprite.id == picture.id) return r;
    return nullptr;
}

} // namespace

TEST(EveryPicture, EverySpriteOnEveryScreenShowsAPicture) {
    test::NavHarness h;
    // Comes before the first Load, so that the screens are built with the pictures from the assets
    // folder.
    h.UseAssetsFolder();
    struct Screen {
        const char* what;
        const char* scene;
        int mode, level; // the play screen's record
        // Runs two seconds into the screen to open a panel or bring on an ending.
        std::function<void()> then;
    };
    // A do-nothing function, since calling an empty std::function would throw.
    auto none = [] {};
    // The lose screen is reached by leaving one second on the clock, so that the running countdown
    // ends the level itself; the other endings and panels are opened by a direct call.
    const Screen screens[] = {
        {"splash", "Splash", 1, 1, none},
        {"home", "HomeScene", 1, 1, none},
        {"map", "MapScene", 1, 1, none},
        {"showcase", "Showcase", 1, 1, none},
        {"level 1", "PlayScene", 1, 1, none},
        {"level 7", "PlayScene", 1, 7, none},
        {"a boss level", "PlayScene", 1, 10, none},
        {"classic", "PlayScene", 0, 1, none},
        {"the pause panel", "PlayScene", 1, 7, [] { game::Timer::timer->Pause(); }},
        {"the star's instruction", "PlayScene", 1, 7, [] { GameController::action->ShowStar(); }},
        {"the win screen", "PlayScene", 1, 7, [] { game::Timer::timer->Win(); }},
        {"the lose screen", "PlayScene", 1, 7, [] { game::Timer::timer->GameTime = 1; }},
    };
    for (const Screen& s : screens) {
        // This value is static and outlives a scene, so it is set again before each screen.
        game::CameraMovement::StarPointMoveIndex = -1;
        game::Player record;
        record.Level = s.level;
        record.Name = std::to_string(s.level);
        // The record has to be in place before Load, because the play screen starts from it. Mode
        // 0 gives classic and 1 the levels.
        game::PLayerInfo::Play(uint8_t(s.mode), record);
        h.Load(s.scene);
        h.Frame();
        // Once on the first frame drawn (the splash moves on at 2 s, the play screen's popups are
        // up), once when what `then` opens has settled.
        for (const std::string& path : Unpictured())
            ADD_FAILURE() << s.what << ": " << path << " draws no picture at its start";
        h.Seconds(2);
        s.then();
        // Nine seconds in all have passed at the second check. The splash has moved on by then, so
        // its second check looks at the screen that followed.
        h.Seconds(7);
        for (const std::string& path : Unpictured())
            ADD_FAILURE() << s.what << ": " << path << " draws no picture";
    }
}

// All cases share one board and run in order, so jewels made by earlier cases are still there. The
// cases that name a square use different ones.
TEST(EveryPicture, EverySpecialJewelShowsItsMark) {
    test::PlayHarness h(test::FilledLevel(1));
    h.OpenPlayable();
    const SpriteBank& bank = SpriteBank::Get();
    game::JewelSpawner* sp = game::JewelSpawner::spawn;
    // Returns the first jewel with this power, column by column from the bottom, or null. The
    // loops below use the null as their signal to go on.
    auto powered = [&h](int power) -> JewelObj* {
        for (int x = 0; x < game::BOARD_W; ++x)
            for (int y = 0; y < game::BOARD_H; ++y)
                if (JewelObj* j = h.JewelAt(x, y); j && j->jewel.JewelPower == power) return j;
        return nullptr;
    };
    struct Case {
        const char* what;
        std::function<JewelObj*()> make;
        const engine::Sprite* mark;
        float turned; // degrees
    };
    const Case cases[] = {
        {"a bomb from a line of four",
         [&] {
             sp->SpawnJewelPower(2, GameController::BOOM, {3, 3, 0});
             return h.JewelAt(3, 3);
         },
         &bank.powerMarks[1], 0},
        {"a row lightning jewel",
         [&] {
             // AddBonusPower takes no argument for the kind wanted, so it is repeated until a row
             // jewel turns up. Column jewels may appear on the way.
             while (!powered(GameController::ROW_LIGHTING))
                 GameController::action->AddBonusPower();
             return powered(GameController::ROW_LIGHTING);
         },
         &bank.powerMarks[2], 0},
        {"a column lightning jewel",
         [&] {
             // A column jewel left by the case before ends this loop at once.
             while (!powered(GameController::COLLUMN_LIGHTING))
                 GameController::action->AddBonusPower();
             return powered(GameController::COLLUMN_LIGHTING);
         },
         &bank.powerMarks[2], 90},
        {"a time jewel",
         [&] {
             // What a refill jewel that draws the time bonus gets.
             JewelObj* j = h.JewelAt(5, 5);
             // Setting the power changes only the jewel's data; the Clock call is what adds the
             // visible mark.
             j->jewel.JewelPower = GameController::TIME;
             game::EffectSpawner::effect->Clock(&j->gameObject());
             return j;
         },
         &bank.powerMarks[4], 0},
        {"a multi-colour jewel",
         [&] {
             sp->SpawnJewelPower(8, GameController::MAGIC, {1, 6, 0});
             return h.JewelAt(1, 6);
         },
         &bank.multiColour, 0},
        {"the star, once its fly-in is done",
         [&] {
             GameController::action->ShowStar();
             // The star is given time to finish its flight before its picture is looked for.
             h.Seconds(1.8);
             return GameController::action->JewelStar.get();
         },
         &bank.star, 0},
    };
    for (const Case& c : cases) {
        JewelObj* j = c.make();
        ASSERT_NE(j, nullptr) << c.what;
        h.Frame();
        const engine::SpriteRenderer* shown = Showing(*j, *c.mark);
        ASSERT_NE(shown, nullptr) << c.what << " looks like a plain jewel";
        // Row and column share one picture, so the angle alone tells them apart. A half turn
        // counts as the same look: 270 gives 90, and 180 gives 0. fmod keeps the sign, so -90
        // would not pass as 90.
        EXPECT_NEAR(std::fmod(shown->transform().localRotation, 180.0f), c.turned, 0.01f) << c.what;
    }
}
