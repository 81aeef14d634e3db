// Board hot paths on the real play scene: the move finder's search of a full board, one landing
// check, and whole frames while a cascade clears, drops and refills.

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Random.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/flow/Timer.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "game/rules/SpawnController.hpp"
#include "game/scenes/Scenes.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace game;

constexpr float STEP = 1.0f / 60.0f;

// The play scene of a full board of plain cells, built, filled and playable.
class PlayBoard {
public:
    // `level` is a level file's text; empty: every square a plain cell.
    explicit PlayBoard(uint64_t seed, std::string level = "") {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::OpenInMemory();
        engine::Resources::SetRoot("");
        if (level.empty())
            for (int r = 0; r < 9; ++r)
                level += "1\t1\t1\t1\t1\t1\t1\n";
        engine::Resources::SetInline("Maps/7", level);
        engine::Random::InitState(seed);
        Player record;
        record.Level = 7;
        record.Name = "7";
        PLayerInfo::Play(1, record);
        engine_ = std::make_unique<engine::Engine>();
        engine_->SetScreen(480, 800, 160);
        scenes::RegisterAll(*engine_);
        engine_->LoadSceneNow("PlayScene");
        for (int i = 0; i < 100; ++i)
            Frame();
    }
    ~PlayBoard() {
        engine_.reset();
        engine::PlayerPrefs::Close();
        engine::Resources::ClearInline();
    }
    void Frame() { engine_->Frame(STEP); }
    JewelObj* At(int x, int y) const {
        return JewelSpawner::spawn->JewelGribScript[size_t(x)][size_t(y)].get();
    }

    // Recolours every jewel in place: colour(x, y) for each square.
    template <class F>
    void Recolour(F colour) {
        JewelSpawner* sp = JewelSpawner::spawn;
        for (int x = 0; x < BOARD_W; ++x)
            for (int y = 0; y < BOARD_H; ++y)
                if (JewelObj* j = At(x, y)) {
                    int t = colour(x, y);
                    j->jewel.JewelType = t;
                    if (j->render) j->render->sprite = sp->JewelSprite[size_t(t)];
                }
    }

private:
    engine::LogCapture quiet_;
    std::unique_ptr<engine::Engine> engine_;
};

// The whole search on a board without a move: every jewel, every candidate square.
void BM_isNoMoreMoveDeadBoard(benchmark::State& state) {
    PlayBoard board(1);
    board.Recolour([](int x, int y) { return (x + 2 * y) % 6; });
    Supporter* sp = Supporter::sp;
    for (auto _ : state)
        benchmark::DoNotOptimize(sp->isNoMoreMove());
    if (sp->isNoMoreMove()) state.SkipWithError("the board was meant to have no move");
}
BENCHMARK(BM_isNoMoreMoveDeadBoard)->Unit(benchmark::kMicrosecond);

// The search on a freshly filled board, as after a refill.
void BM_isNoMoreMoveFilledBoard(benchmark::State& state) {
    PlayBoard board(1);
    Supporter* sp = Supporter::sp;
    for (auto _ : state)
        benchmark::DoNotOptimize(sp->isNoMoreMove());
}
BENCHMARK(BM_isNoMoreMoveFilledBoard)->Unit(benchmark::kMicrosecond);

// The landing check of a jewel in the middle of the board that makes no line.
void BM_LandingCheck(benchmark::State& state) {
    PlayBoard board(1);
    board.Recolour([](int x, int y) { return (x + 2 * y) % 6; });
    JewelObj* j = board.At(3, 4);
    for (auto _ : state)
        j->RuleChecker();
}
BENCHMARK(BM_LandingCheck)->Unit(benchmark::kNanosecond);

// Whole frames of the play scene while a cascade runs: every 1.5 s a third of the board is
// cleared at once (as by a multi-colour swap), then jewels fall, refill and land.
void BM_CascadeFrame(benchmark::State& state) {
    PlayBoard board(7);
    GameController* gc = GameController::action;
    long frame = 0;
    for (auto _ : state) {
        if (frame++ % 90 == 0) {
            state.PauseTiming();
            if (Timer::timer) Timer::timer->GameTime = 270; // the level never runs out here
            int colour = int(frame / 90 % 6);
            for (int x = 0; x < BOARD_W; ++x)
                for (int y = 0; y < BOARD_H; ++y)
                    if (JewelObj* j = board.At(x, y); j && j->jewel.JewelType % 3 == colour % 3)
                        j->Destroy();
            gc->dropjewel();
            state.ResumeTiming();
        }
        board.Frame();
    }
}
BENCHMARK(BM_CascadeFrame)->Unit(benchmark::kMicrosecond);

// The fill of the boards that need the most draws: every cell under ice (no move can ever
// exist) and four cells in a row (a move in about one fill in twenty). Each must stay far
// below a frame: under 5 ms.
void BM_FillWorstBoards(benchmark::State& state) {
    std::string level;
    for (int r = 0; r < 9; ++r)
        level += state.range(0) == 0 ? "15\t15\t15\t15\t15\t15\t15\n"
                 : r == 8            ? "1\t1\t1\t1\t0\t0\t0\n"
                                     : "0\t0\t0\t0\t0\t0\t0\n";
    PlayBoard board(3, level);
    JewelSpawner* sp = JewelSpawner::spawn;
    for (auto _ : state) {
        sp->JewelMapCreate(GribManager::cell->Map);
        state.PauseTiming();
        sp->RemakeGrib();
        board.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillWorstBoards)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One fill attempt on the grids of a full board: draw every colour, search for a move. A board
// that keeps failing is bounded by MAX_FILL_ATTEMPTS of these.
void BM_FillAttemptOnTheGrids(benchmark::State& state) {
    PlayBoard board(5);
    BoardModel cells;
    for (auto& column : cells.squares)
        for (BoardSquare& square : column)
            square.cellType = PLAIN_CELL;
    const Grid<bool> filled = cells.FillSquares();
    for (auto _ : state) {
        BoardModel model = cells;
        benchmark::DoNotOptimize(
            model.Fill(filled, 1, [] { return engine::Random::Range(0, LEVEL_COLOURS); }));
    }
}
BENCHMARK(BM_FillAttemptOnTheGrids)->Unit(benchmark::kMicrosecond);

} // namespace
