/*
 * Builds the whole play screen and connects its components, which find each other through the
 * references assigned here. The camera and the backdrop come first, then the board with separate
 * parents for cells, frame, crashes and jewels, then one controller object that carries the rules,
 * spawning, effects and timer components. The interface is built last, because its builders take
 * the timer, the game controller or the effect spawner and attach their parts to them. Objects
 * that should not show at the start, such as the selector, the cursor and the no-moves text, are
 * created inactive and kept by reference.
 */
#include "game/scenes/PlayScene.hpp"

#include "engine/Animation.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Renderer.hpp"
#include "game/ads/AdController.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/flow/BoosterInstruction.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "game/rules/KeyboardPlay.hpp"
#include "game/rules/SpawnController.hpp"
#include "game/scenes/Persistent.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/scenes/play/PlayParts.hpp"
#include "game/screen/AutoStretchSprite.hpp"
#include "game/screen/CameraFit.hpp"
#include "game/screen/FocusPause.hpp"
#include "game/screen/SetBackground.hpp"

#include <cmath>

namespace scenes {

using engine::AnimationClip;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

using namespace play;

namespace {

// Returns a factory, not an object: each call makes a new frame piece at the piece's own offset.
// The lambda captures the piece by value, so it does not depend on the caller's argument staying
// alive.
engine::Template FramePiece(const art::FrameSprite& piece, int order = ORDER_FRAME) {
    return [piece, order] {
        auto* obj = GameObject::Create("Frame");
        AddSprite(obj, piece.sprite, order);
        obj->transform().localPosition = {piece.offset.x, piece.offset.y, 0};
        return obj;
    };
}

} // namespace

void BuildPlayScene() {
    // The play set is requested before anything else, since the cells, frame, jewels and selector
    // below all take their sprites from this bank.
    const art::SpriteBank& bank = art::SpriteBank::Show(art::SpriteBank::PLAY);
    // Navigation, music, sound and ads; each survives scene loads, later copies remove
    // themselves.
    BuildPersistentControllers();

    auto* camObj = GameObject::Create("Main Camera");
    camObj->transform().localPosition = {0, 0, -10};
    camObj->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Hex(0x1B1035);
    auto* fit = camObj->AddComponent<game::CameraFit>();
    fit->region = PLAY_REGION;
    fit->offset = PLAY_REGION_CENTRE;
    fit->topInset = TOP_BAR_INSET;
    fit->bottomInset = BOOSTER_ROW_INSET;

    // The backdrop rides with the camera and covers its whole view, also while a window resizes.
    auto* background = GameObject::Create("Background", camObj);
    // The position is relative to the camera at z -10, so the backdrop ends up at world z 50,
    // behind the board at z 0.
    background->transform().localPosition = {0, 0, 60};
    AddSprite(background, engine::Sprite{}, ORDER_BACKGROUND);
    auto* chooser = background->AddComponent<game::SetBackground>();
    // Each entry captures just its index and asks the bank when it is called, so building the
    // scene fetches none of the backgrounds.
    for (size_t i = 0; i < chooser->Background.size(); ++i)
        chooser->Background[i] = [i] { return art::SpriteBank::Get().Background(int(i)); };
    background->AddComponent<game::AutoStretchSprite>()->ExecuteOnUpdate = true;

    auto* board = GameObject::Create("Board");
    board->transform().localPosition = {BOARD_ORIGIN, 0};
    auto* cells = GameObject::Create("Cells", board);
    auto* frame = GameObject::Create("Frame", board);
    auto* crashes = GameObject::Create("Crashes", board);
    auto* jewels = GameObject::Create("Jewels", board);
    // Unlike the four parents above, this one is not a child of the board, so the board's origin
    // offset does not apply to it. Positions under it are in world units.
    auto* effects = GameObject::Create("Effects");

    auto* controller = GameObject::Create("GameController");
    auto* gc = controller->AddComponent<game::GameController>();
    auto* grib = controller->AddComponent<game::GribManager>();
    grib->GribParent = cells;
    grib->BorderParent = frame;
    grib->CellObject = MakeCell;
    grib->CellSprite = bank.cellSprites;
    for (size_t i = 0; i < 4; ++i)
        grib->border[i] = FramePiece(bank.sides[i]);
    for (size_t i = 0; i < 8; ++i)
        grib->corner[i] = FramePiece(bank.corners[i]);

    auto* spawner = controller->AddComponent<game::JewelSpawner>();
    spawner->JewelParent = jewels;
    spawner->JewelObject = MakeColourJewel;
    spawner->JewelColor = MakeMultiColourJewel;
    spawner->Star = MakeStar;
    spawner->JewelSprite = bank.jewels;
    // Takes both parents because the effects and the board have different origins.
    spawner->StarEffect = BuildStarEffect(effects, board);

    controller->AddComponent<game::Supporter>();
    auto* fx = controller->AddComponent<game::EffectSpawner>();
    fx->parent = effects;
    fx->JewelCrashParent = crashes;
    InstallEffectPrefabs(fx);
    auto* starParents = GameObject::Create("StarParents");
    fx->StarParents = starParents;
    fx->redglass = MakeGlassFlash()->GetComponent<engine::Animation>();
    auto* timer = controller->AddComponent<game::Timer>();
    controller->AddComponent<game::PLayerInfo>();
    controller->AddComponent<game::FocusPause>();
    auto* dropObj = GameObject::Create("Drop", controller);
    auto* drop = dropObj->AddComponent<game::SpawnController>();
    // Starts disabled and is handed to the game controller below, which holds the reference needed
    // to switch it on.
    drop->SetEnabled(false);
    gc->drop = drop;

    // Shares the jewels' parent, so a jewel's local position can be used for the selector without
    // conversion.
    auto* selector = GameObject::Create("Selector", jewels);
    AddSprite(selector, bank.selector, ORDER_SELECTOR);
    selector->SetActive(false);
    gc->Selector = selector;
    // The keyboard's cursor: a cool ring that breathes, distinct from the gold selection.
    auto* cursor = GameObject::Create("KeyCursor", jewels);
    // One order above the selector, so the cursor stays visible when both are on the same cell.
    AddSprite(cursor, bank.selector, ORDER_SELECTOR + 1)->color = engine::Color::Hex(0x7FE7FF);
    auto* breathe = cursor->AddComponent<engine::Animation>();
    // The scale swings between 1.03 and 1.13: t = 0.25 gives 1.08 + 0.05 = 1.13 and t = 0.75 gives
    // 1.03. The sine completes one full turn in the clip's length of 1, so the loop restarts at
    // 1.08 without a jump.
    breathe->AddClip(AnimationClip::FromSampler(
                         1.0f,
                         [](GameObject& g, float t) {
                             float s = 1.08f + 0.05f * std::sin(t * 2 * PI);
                             g.transform().localScale = {s, s, 1};
                         },
                         engine::WrapMode::Loop),
                     "Breathe");
    cursor->AddComponent<PlayOnEnable>()->clip = "Breathe";
    cursor->SetActive(false);
    // Lives on the controller and not on the cursor, which has just been made inactive.
    controller->AddComponent<game::KeyboardPlay>()->Cursor = cursor;

    // The input blocker: in front of every jewel, so the point test finds it instead.
    auto* blocker = GameObject::Create("NoSelect", board);
    // In board coordinates the collider, centred here, covers x from -0.8 to 6.8 and y from -0.8
    // to 8.8. A change of the board's size needs new values for both the centre and the size.
    blocker->transform().localPosition = {3, 4, -1};
    blocker->AddComponent<engine::BoxCollider2D>()->size = {7.6f, 9.6f};
    // Its renderer draws nothing: it only gives the blocker its place in the point test.
    auto* order = blocker->AddComponent<engine::SpriteRenderer>();
    order->sortingOrder = ORDER_BLOCKER;
    order->SetEnabled(false);
    timer->NoSelect = blocker;
    auto* nomove = GameObject::Create("Nomove", effects);
    auto* nomoveText = nomove->AddComponent<engine::TextMesh>();
    nomoveText->text = "No more moves!";
    nomoveText->characterSize = 0.55f;
    nomoveText->outline = 0.05f;
    nomoveText->sortingOrder = ORDER_EFFECT;
    nomove->SetActive(false);
    timer->Nomove = nomove;

    // Must come before the next steps, which read timer->TopUIParent and gc->healthSlider; nothing
    // above assigns either of them.
    BuildTopBar(timer, gc, fx);
    // Climbs from the bar to the root of its hierarchy, where the canvas is looked up, so that the
    // camera fit knows the canvas of the bars. Without a bar, fit->bars keeps its default.
    if (engine::GameObject* bar = timer->TopUIParent.get())
        fit->bars = bar->transform().root().gameObject().GetComponent<engine::Canvas>();
    // A missing health slider gives a null sliderObject; the test keeps the null reference from
    // being followed.
    fx->sliderObject = gc->healthSlider ? &gc->healthSlider->gameObject() : nullptr;
    BuildCharacters(fx, camObj->GetComponent<game::CameraFit>());
    BuildFirstLevelPopup(gc);
    BuildPausePanel(timer);
    BuildResults(timer);
    BuildBoosterRow(timer, gc);
    BuildWatchAdPopup(timer);
    BuildNativeAdSlot(timer);
    BuildWinShareButton(timer, gc);
}

} // namespace scenes
