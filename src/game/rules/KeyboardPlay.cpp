/*
 * Turns arrow, Space and Enter presses into pointer presses on the board. Update first lifts a tap
 * that is due, then handles one arrow and a pick key, moving the cursor by Step or sending a press
 * through Tap. The jewels are never touched directly: the board reacts to the fed pointer, and its
 * Selector tells whether a pick still stands when an arrow asks for a swap.
 */
#include "game/rules/KeyboardPlay.hpp"

#include "engine/Input.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/board/Board.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/rules/GameController.hpp"

namespace game {

using engine::Input;
using engine::KeyCode;

namespace {

// Screen pixels, top-left origin, of the centre of square (x, y); nothing without a camera.
std::optional<engine::Vec2> SquareOnScreen(int x, int y) {
    JewelSpawner* sp = JewelSpawner::spawn;
    engine::GameObject* parent = sp ? sp->JewelParent.get() : nullptr;
    if (!parent || !engine::Camera::main) return std::nullopt;
    engine::Vec2 world = parent->transform().TransformPoint({float(x), float(y)});
    engine::Vec2 s = engine::Camera::main->WorldToScreenPoint({world.x, world.y, 0});
    // The camera measures y from the bottom and the pointer feed from the top: on a screen 800
    // high, y 300 becomes 500.
    return engine::Vec2{s.x, float(engine::Screen::height) - s.y};
}

} // namespace

void KeyboardPlay::Update() {
    // The finger lifts after a frame held down, as a quick tap does.
    if (releaseAt_ && --releaseIn_ <= 0) {
        // Runs before the early return below, so a held tap still lifts when no key is pressed or
        // a dialog has opened.
        Input::FeedPointerUp(*releaseAt_);
        releaseAt_.reset();
    }
    // Under a dialog the board takes no keys: the cursor stays where the dialog found it.
    const bool anyKey = Input::GetKeyDown(KeyCode::Left) || Input::GetKeyDown(KeyCode::Right) ||
                        Input::GetKeyDown(KeyCode::Up) || Input::GetKeyDown(KeyCode::Down) ||
                        Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return);
    if (!anyKey || engine::UiSystem::BackKeyInFront()) return;
    const struct {
        KeyCode key;
        int dx, dy;
    } arrows[] = {{KeyCode::Left, -1, 0},
                  {KeyCode::Right, 1, 0},
                  {KeyCode::Up, 0, 1},
                  {KeyCode::Down, 0, -1}};
    for (const auto& a : arrows) {
        if (!Input::GetKeyDown(a.key)) continue;
        if (!shown_) {
            shown_ = true;
            if (!HasCell(x_, y_))
                if (auto s = Step(0, -1); s) {
                    x_ = int(s->x);
                    y_ = int(s->y);
                }
            PlaceCursor();
            break;
        }
        GameController* gc = GameController::action;
        bool selected = gc && gc->Selector && gc->Selector->activeSelf();
        // picked_ is only the keyboard's own record. The board may have dropped the selection
        // since, and then the arrow just moves the cursor.
        if (picked_ && selected) {
            // The second arrow: a press on that neighbour asks for the swap.
            int tx = x_ + a.dx, ty = y_ + a.dy;
            if (tx >= 0 && tx < BOARD_W && ty >= 0 && ty < BOARD_H && HasCell(tx, ty)) {
                Tap(tx, ty);
                x_ = tx;
                y_ = ty;
            }
            picked_ = false;
        } else if (auto s = Step(a.dx, a.dy)) {
            x_ = int(s->x);
            y_ = int(s->y);
            picked_ = false;
        }
        PlaceCursor();
        break;
    }
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return)) {
        if (!shown_) {
            shown_ = true;
            PlaceCursor();
        }
        Tap(x_, y_);
        picked_ = !picked_;
    }
}

void KeyboardPlay::Tap(int x, int y) {
    auto s = SquareOnScreen(x, y);
    // A dialog over the square takes no key presses meant for the board.
    if (!s || engine::UiSystem::Raycast({s->x, float(engine::Screen::height) - s->y})) return;
    // A key that comes while the last tap is held lifts that one first, so presses never overlap.
    if (releaseAt_) Input::FeedPointerUp(*releaseAt_);
    Input::FeedPointerDown(*s);
    releaseAt_ = *s;
    // This frame's countdown has already run: the next Update brings it to 1 and the one after to
    // 0, which lifts the finger.
    releaseIn_ = 2;
}

bool KeyboardPlay::HasCell(int x, int y) const {
    GribManager* g = GribManager::cell;
    // The range test must precede the lookup, as a negative index would turn into a huge size_t.
    if (!g || x < 0 || x >= BOARD_W || y < 0 || y >= BOARD_H) return false;
    return g->GribCellObj[size_t(x)][size_t(y)].get() != nullptr;
}

std::optional<engine::Vec2> KeyboardPlay::Step(int dx, int dy) const {
    // Starts one square away and skips holes: from (3, 4) going left with no cell at (2, 4), it
    // lands on (1, 4).
    for (int x = x_ + dx, y = y_ + dy; x >= 0 && x < BOARD_W && y >= 0 && y < BOARD_H;
         x += dx, y += dy)
        if (HasCell(x, y)) return engine::Vec2{float(x), float(y)};
    return std::nullopt;
}

void KeyboardPlay::PlaceCursor() {
    engine::GameObject* c = Cursor.get();
    if (!c) return;
    c->transform().localPosition = {float(x_), float(y_), c->transform().localPosition.z};
    c->SetActive(shown_);
}

} // namespace game
