/*
 * Runs one level in its own engine, frame by frame, and feeds it pointer input until the game is
 * won, lost or out of time. Play watches a hash of the jewel grid to learn when the board has come
 * to rest, then has MovePicker choose a swap from a fresh BoardView and drags it across the
 * screen. It works through the game's global objects, which is why they are fetched again in each
 * round of the loop. Prepare has to run first, since it sets the folder that level files are read
 * from.
 */
#include "LevelPlayer.hpp"

#include "engine/Engine.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Random.hpp"
#include "engine/Renderer.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/LevelFile.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/product/Product.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "game/rules/StarMove.hpp"
#include "game/scenes/Scenes.hpp"

namespace autoplay {

namespace {

void DropLine(std::string_view /*line*/, void* /*user*/) {}

// Goes from board square to world to screen, then flips y because the pointer is measured from the
// top: on the 800 high screen, a camera y of 200 becomes 600. The spawner, its JewelParent and the
// main camera must exist.
engine::Vec2 SquareOnScreen(int x, int y) {
    engine::GameObject* parent = game::JewelSpawner::spawn->JewelParent.get();
    engine::Vec2 world = parent->transform().TransformPoint({float(x), float(y)});
    engine::Vec2 s = engine::Camera::main->WorldToScreenPoint({world, 0});
    return {s.x, float(engine::Screen::height) - s.y};
}

// Changes whenever a jewel lands, leaves, moves or changes: the board is still while it holds.
uint64_t BoardSignature(bool& moving) {
    uint64_t h = 1469598103934665603ULL;
    moving = false;
    game::JewelSpawner* sp = game::JewelSpawner::spawn;
    if (!sp) return h;
    for (int x = 0; x < game::BOARD_W; ++x)
        for (int y = 0; y < game::BOARD_H; ++y) {
            game::JewelObj* j = sp->JewelGribScript[size_t(x)][size_t(y)].get();
            uint64_t v = 0;
            if (j) {
                // The object's address is part of the value, so a jewel replaced by another of the
                // same type and power still changes the hash. Signatures can therefore be compared
                // within one play but not between runs.
                v = uint64_t(reinterpret_cast<uintptr_t>(j)) ^ uint64_t(j->jewel.JewelType) << 8 ^
                    uint64_t(j->jewel.JewelPower) << 16;
                // Reported apart from the hash, which can stay the same while a jewel is still
                // travelling or clearing in its slot.
                if (j->isMove || j->Clearing()) moving = true;
            }
            // Multiplying after each xor makes the order count: two jewels that trade squares give
            // a different hash.
            h = (h ^ v) * 1099511628211ULL;
        }
    return h;
}

bool Active(const engine::Ref<engine::GameObject>& obj) {
    return obj && obj->activeInHierarchy();
}

// Closes what a player would close: the first levels' popup, the boss's introduction and the
// star's instruction.
void DismissPopups(game::GameController& gc) {
    if (Active(gc.FirstLevelPopup)) gc.HideFirstLevelPopup();
    game::EffectSpawner* fx = game::EffectSpawner::effect;
    if (fx && fx->isInfoShowing && Active(fx->bossInfo)) fx->HideBossLevelInfo();
    // The star's instruction is looked for just while the game is paused.
    if (gc.GameState == game::Timer::PAUSE && game::JewelSpawner::spawn &&
        game::JewelSpawner::spawn->StarEffect)
        if (auto* star = game::JewelSpawner::spawn->StarEffect->GetComponent<game::StarMove>())
            star->closeInstruction();
}

} // namespace

void LevelPlayer::Prepare(const std::string& assetsRoot) {
    engine::SetLogSink(DropLine, nullptr);
    game::Product::Install();
    engine::Resources::SetRoot(assetsRoot);
}

// Goes through the same two steps as a real load, reading and then parsing, and stops at the first
// error. Nothing is kept of the parsed level.
std::string LevelPlayer::Unreadable(int level) {
    const std::string name = "Maps/" + std::to_string(level);
    const std::string file =
        engine::Echo(engine::Resources::Root() + "/" + name, engine::PATH_ECHO_LIMIT);
    const engine::Resources::Loaded loaded =
        engine::Resources::Load(name, game::LevelFile::MAX_BYTES);
    if (!loaded.error.empty()) return "level file " + file + " " + loaded.error;
    const game::LevelFile parsed = game::LevelFile::Parse(std::to_string(level), loaded.text);
    if (!parsed.error.empty()) return "level file " + file + " refused: " + parsed.error;
    return "";
}

uint64_t LevelPlayer::PlaySeed(uint64_t runSeed, int level, int play) {
    // The shift keeps level and play in separate bits while play is below 1048576: level 3, play 5
    // gives 3145728 ^ 5 = 3145733. The steps below spread those small differences over all 64
    // bits; unsigned overflow simply wraps.
    uint64_t z = runSeed * 0x9e3779b97f4a7c15ULL ^ uint64_t(level) << 20 ^ uint64_t(play);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

PlayResult LevelPlayer::Play(int level, int play, uint64_t seed, PlayerKind kind) {
    PlayResult result;
    result.level = level;
    result.play = play;
    // A fresh store per play: progress saved by one play must not shape the next.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::OpenInMemory();
    // Seeded before the scene loads, so that random draws made during loading also follow from the
    // seed.
    engine::Random::InitState(seed);
    MovePicker picker(kind, seed ^ 0x5eedULL);
    engine::Engine engine;
    engine.SetScreen(480, 800);
    scenes::RegisterAll(engine);
    game::PLayerInfo::PlayLevel(level);
    engine.LoadSceneNow("PlayScene");

    const float step = float(STEP);
    // sinceSwap starts at the full interval, so the first swap waits for a still board alone.
    double t = 0, stillFor = 0, sinceSwap = SWAP_INTERVAL;
    uint64_t lastSignature = 0;
    bool nomoveShown = false;
    while (t < MAX_SECONDS) {
        engine.Frame(step);
        t += STEP;
        game::GameController* gc = game::GameController::action;
        if (!gc) break;
        result.boss = gc->isBossLevel;
        if (gc->GameState == game::Timer::WIN || gc->GameState == game::Timer::LOST) break;
        game::Timer* timer = game::Timer::timer;
        if (timer) {
            const bool shown = Active(timer->Nomove);
            // Counts the moment the notice appears, not the frames it stays up: 90 frames on
            // screen are one reshuffle.
            if (shown && !nomoveShown) ++result.reshuffles;
            nomoveShown = shown;
        }
        DismissPopups(*gc);
        // The waits run on the engine's own frame time, while t adds the fixed step, so the time
        // limit draws nearer whatever deltaTime reports.
        const double dt = double(engine::Time::deltaTime);
        bool moving = false;
        const uint64_t signature = BoardSignature(moving);
        const bool blocked = timer && Active(timer->NoSelect);
        if (moving || blocked || signature != lastSignature ||
            gc->GameState != game::Timer::PLAYING) {
            stillFor = 0;
        } else {
            stillFor += dt;
        }
        lastSignature = signature;
        sinceSwap += dt;
        // Both waits must be over. With no swap found they are not reset, and the next still frame
        // asks again.
        if (stillFor < STILL_TIME || sinceSwap < SWAP_INTERVAL) continue;
        const std::optional<Swap> swap = picker.Pick(BoardView::FromGame());
        if (!swap) continue;
        // Press, drag onto the partner, let go: one frame each, as a finger does.
        engine::Input::FeedPointerDown(SquareOnScreen(swap->x0, swap->y0));
        engine.Frame(step);
        engine::Input::FeedPointerMove(SquareOnScreen(swap->x1, swap->y1));
        engine.Frame(step);
        engine::Input::FeedPointerUp(SquareOnScreen(swap->x1, swap->y1));
        // Two frames were run here; the release is handled by the frame at the top of the loop,
        // which adds its own step.
        t += 2 * STEP;
        ++result.moves;
        sinceSwap = 0;
        stillFor = 0;
    }
    // Looked up again because the loop may have ended for want of a controller. Such a play, or
    // one that ran out of time, keeps won at false and secondsLeft at 0.
    game::GameController* gc = game::GameController::action;
    if (gc && gc->GameState == game::Timer::WIN) {
        result.won = true;
        result.secondsLeft = game::Timer::timer ? game::Timer::timer->GameTime : 0;
    }
    return result;
}

} // namespace autoplay
