/*
 * Sets up the play scene from a level text and lets a test read, compare and repaint its board.
 * The constructor stores the text as a resource and selects the level, and Open then builds the
 * scene from them. Grids are indexed [x][y] with row 0 at the bottom, while texts and pictures
 * list the top row first, so the code between them flips y. The grid readers look up the live
 * spawner and cell manager on every call and give null or blanks before the scene exists.
 */
#include "support/PlayHarness.hpp"

#include "engine/Physics2D.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/scenes/Scenes.hpp"

namespace test {

// Codes are parted by tabs and every row ends in a newline, so the tail starts on a line of its
// own.
std::string LevelText(const int (&rows)[9][7], const std::string& tail) {
    std::string s;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 7; ++c) {
            if (c) s += '\t';
            s += std::to_string(rows[r][c]);
        }
        s += '\n';
    }
    return s + tail;
}

std::string FilledLevel(int code, const std::string& tail) {
    int rows[9][7];
    for (auto& row : rows)
        for (int& c : row)
            c = code;
    return LevelText(rows, tail);
}

std::string LevelWith(std::initializer_list<std::array<int, 3>> changes, const std::string& tail) {
    int rows[9][7];
    for (auto& row : rows)
        for (int& c : row)
            c = 1;
    // The change's y counts from the bottom: {2, 0, 5} sets rows[8][2]. Nothing checks the range,
    // so x must be 0..6 and y 0..8; for a repeated square the last change wins.
    for (const auto& [x, y, code] : changes)
        rows[8 - y][x] = code;
    return LevelText(rows, tail);
}

std::vector<std::string> BottomRows(const std::vector<std::string>& rows) {
    // Two given rows get seven neutral ones above them. More rows than the board has would wrap
    // the unsigned subtraction to a huge count.
    std::vector<std::string> out(size_t(game::BOARD_H) - rows.size(), ".......");
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

PlayHarness::PlayHarness(const std::string& levelText, int level, int mode, uint64_t seed,
                         double step)
    : Harness(seed, step) {
    // Level 7 in mode 1 is served as "Maps/7"; in another mode the number is left out and the text
    // becomes "Maps/classic".
    std::string name = mode == 1 ? std::to_string(level) : "classic";
    SetResource("Maps/" + name, levelText);
    game::Player record;
    record.Level = level;
    record.Name = std::to_string(level);
    game::PLayerInfo::Play(uint8_t(mode), record);
    scenes::RegisterAll(engine());
}

void PlayHarness::Open() {
    Load("PlayScene");
}

void PlayHarness::OpenPlayable() {
    Open();
    Seconds(1.6);
}

void PlayHarness::Tap(float x, float y) {
    PressSquare(x, y);
    Frame();
    ReleaseSquare(x, y);
    Frame();
}

void PlayHarness::Drag(float x0, float y0, float x1, float y1) {
    PressSquare(x0, y0);
    Frame();
    MoveSquare(x1, y1);
    Frame();
    ReleaseSquare(x1, y1);
    Frame();
}

// Null means an empty square or no spawner yet. x and y must lie on the board, as the indices are
// not checked.
game::JewelObj* PlayHarness::JewelAt(int x, int y) const {
    auto* sp = game::JewelSpawner::spawn;
    return sp ? sp->JewelGribScript[size_t(x)][size_t(y)].get() : nullptr;
}

game::CellObj* PlayHarness::CellAt(int x, int y) {
    auto* gm = game::GribManager::cell;
    return gm ? gm->GribCellObj[size_t(x)][size_t(y)].get() : nullptr;
}

PlayHarness::JewelRefs PlayHarness::Jewels() const {
    JewelRefs refs;
    for (int x = 0; x < game::BOARD_W; ++x)
        for (int y = 0; y < game::BOARD_H; ++y)
            if (game::JewelObj* j = JewelAt(x, y)) refs[size_t(x)][size_t(y)] = j;
    return refs;
}

std::vector<std::string> PlayHarness::Hit(const JewelRefs& before) {
    std::vector<std::string> rows;
    for (int y = game::BOARD_H - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < game::BOARD_W; ++x) {
            // An empty optional means there was no jewel at the time of the snapshot; a reference
            // that now tests false means there was one and it is gone. Each jewel is reported on
            // its square in the snapshot, even if it has since fallen to another.
            const auto& j = before[size_t(x)][size_t(y)];
            if (!j)
                row += ' ';
            else
                row += !*j || (*j)->Clearing() ? 'x' : 'o';
        }
        rows.push_back(row);
    }
    return rows;
}

engine::Vec2 PlayHarness::SquareWorld(float x, float y) const {
    auto* sp = game::JewelSpawner::spawn;
    engine::GameObject* parent = sp ? sp->JewelParent.get() : nullptr;
    // Squares are local coordinates of the jewels' parent, so fractions such as 2.5 name points
    // between two squares. Without a parent the values pass through unchanged.
    return parent ? parent->transform().TransformPoint({x, y}) : engine::Vec2{x, y};
}

bool PlayHarness::HasReadyLine() const {
    auto type = [&](int x, int y) {
        game::JewelObj* j = JewelAt(x, y);
        // Each empty square gets a negative number of its own, (2, 3) giving -204, so gaps cannot
        // match each other as a line.
        return j ? j->jewel.JewelType : -1 - x * 100 - y;
    };
    for (int x = 0; x < game::BOARD_W; ++x)
        for (int y = 0; y < game::BOARD_H; ++y) {
            int t = type(x, y);
            if (t < 0) continue;
            // Looking right and up is enough, since a line is met first at its left or lower end.
            // The bounds test comes first and keeps the lookups on the board.
            if (x + 2 < game::BOARD_W && type(x + 1, y) == t && type(x + 2, y) == t) return true;
            if (y + 2 < game::BOARD_H && type(x, y + 1) == t && type(x, y + 2) == t) return true;
        }
    return false;
}

game::JewelObj* PlayHarness::PutJewel(int x, int y, int type, int power) {
    auto* sp = game::JewelSpawner::spawn;
    if (!sp) return nullptr;
    auto& obj = sp->JewelGrib[size_t(x)][size_t(y)];
    if (obj) engine::Destroy(obj.get());
    obj.reset();
    // Both grids are cleared together, so neither still points at the old jewel when the new one
    // is spawned or the square stays empty.
    sp->JewelGribScript[size_t(x)][size_t(y)].reset();
    if (type < 0) return nullptr;
    if (type == game::STAR) {
        sp->SpawnStar({float(x), float(y)});
        // Without its fly-in, and so without the instruction pause that follows it.
        if (sp->StarEffect) sp->StarEffect->SetActive(false);
        game::JewelObj* star = JewelAt(x, y);
        star->Visual()->SetActive(true);
        return star;
    }
    sp->SpawnJewelPower(type, power, {float(x), float(y), 0});
    game::JewelObj* j = JewelAt(x, y);
    j->Collider()->SetEnabled(true);
    return j;
}

void PlayHarness::Paint(const std::vector<std::string>& rows) {
    auto* gm = game::GribManager::cell;
    for (int r = 0; r < game::BOARD_H && r < int(rows.size()); ++r) {
        // The first row of text is the top of the board: r = 0 gives y = 8.
        int y = game::BOARD_H - 1 - r;
        for (int x = 0; x < game::BOARD_W && x < int(rows[size_t(r)].size()); ++x) {
            if (!gm || !gm->GribCellObj[size_t(x)][size_t(y)]) continue;
            // A character not handled below, such as a space, leaves the square as it is, and so
            // does a row or list that ends early.
            char c = rows[size_t(r)][size_t(x)];
            if (c >= '0' && c <= '6')
                PutJewel(x, y, c - '0');
            else if (c == 'M')
                PutJewel(x, y, game::MULTI_COLOUR, game::MAGIC);
            else if (c == 'S')
                PutJewel(x, y, game::STAR);
            else if (c == '-')
                PutJewel(x, y, -1);
            else if (c == '.')
                PutJewel(x, y, Neutral(x, y));
        }
    }
}

// Only the type is drawn: a coloured jewel with a power looks like a plain one, so painting a
// picture back loses powers.
std::vector<std::string> PlayHarness::Picture() const {
    auto* gm = game::GribManager::cell;
    std::vector<std::string> rows;
    for (int y = game::BOARD_H - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < game::BOARD_W; ++x) {
            game::JewelObj* j = JewelAt(x, y);
            if (!gm || !gm->GribCellObj[size_t(x)][size_t(y)])
                row += ' ';
            else if (!j)
                row += '-';
            else if (j->jewel.JewelType == game::MULTI_COLOUR)
                row += 'M';
            else if (j->jewel.JewelType == game::STAR)
                row += 'S';
            else
                row += char('0' + j->jewel.JewelType);
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace test
