/*
 * Builds a gallery of nine board pieces in a three by three grid, each on its own tile, under a
 * drifting title. BuildShowcaseScene asks the sprite bank for the play pictures first, since the
 * backdrop, pieces and tiles take their sprites from it. It places the pieces with
 * ShowcasePosition and hands them to a Breather on the gallery object, whose endless routine then
 * scales them in turn.
 */
#include "game/scenes/ShowcaseScene.hpp"

#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "engine/Tween.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/AutoStretchSprite.hpp"
#include "game/screen/CameraFit.hpp"

#include <cmath>

namespace scenes {

namespace {

// Makes the pieces breathe one after another, a beat apart.
class Breather : public engine::Component {
public:
    // Must hold at least one piece before Breathe runs: the routine indexes it at once and divides
    // by its size.
    std::vector<engine::Ref<engine::GameObject>> pieces;
    void Start() override { StartRoutine(Breathe()); }
    engine::Routine Breathe() {
        // Wraps from the last piece to the first: with nine, index 8 is followed by (8 + 1) % 9 =
        // 0.
        for (size_t i = 0;; i = (i + 1) % pieces.size()) {
            if (engine::GameObject* p = pieces[i].get()) {
                engine::Tween::Scale(p, {1.18f, 1.18f, 1}, 0.25f).OnComplete([p] {
                    engine::Tween::Scale(p, {1, 1, 1}, 0.35f).SetEase(engine::ease::OutBack);
                });
            }
            // Waits even when the piece is gone; otherwise a list of dead pieces would spin here
            // without giving control back. A breath takes 0.25 + 0.35 = 0.6 seconds, so the next
            // piece starts while this one is still settling.
            co_await engine::WaitForSeconds{0.3f};
        }
    }
};

} // namespace

engine::Vec2 ShowcasePosition(int index) {
    // Three rows of three, centred on the screen.
    int col = index % 3, row = index / 3;
    // Index 5 is column 2, row 1, which gives (1.6, -0.2).
    return {float(col - 1) * 1.6f, 1.4f - float(row) * 1.6f};
}

void BuildShowcaseScene() {
    const art::SpriteBank& bank = art::SpriteBank::Show(art::SpriteBank::PLAY);
    auto* background = engine::GameObject::Create("Background");
    auto* bg = background->AddComponent<engine::SpriteRenderer>();
    bg->sprite = bank.Background(1);
    bg->sortingOrder = -100;
    auto* camObj = engine::GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographicSize = 4;
    cam->backgroundColor = engine::Color::Hex(0x1B1035);
    // The gallery as a 3:5 screen shows it, kept whole on narrower and wider ones.
    camObj->AddComponent<game::CameraFit>()->region = {4.8f, 8.0f};
    // Cover the view with the backdrop, whatever the window's shape, also while it resizes.
    background->AddComponent<game::AutoStretchSprite>()->ExecuteOnUpdate = true;

    auto* gallery = engine::GameObject::Create("Gallery");
    auto* breather = gallery->AddComponent<Breather>();
    for (int i = 0; i < 9; ++i) {
        auto* piece = engine::GameObject::Create("Piece" + std::to_string(i), gallery);
        piece->transform().localPosition = {ShowcasePosition(i), 0};
        auto* r = piece->AddComponent<engine::SpriteRenderer>();
        r->sprite = i < 7 ? bank.jewels[size_t(i)] : (i == 7 ? bank.multiColour : bank.star);
        r->sortingOrder = 10;
        // A child of the piece, so the tile breathes with it; order 0 keeps it behind the piece at
        // 10 and before the backdrop at -100.
        auto* tile = engine::GameObject::Create("Tile", piece);
        auto* t = tile->AddComponent<engine::SpriteRenderer>();
        t->sprite = bank.cellSprites[0];
        t->sortingOrder = 0;
        breather->pieces.emplace_back(piece);
    }
    // The title floats up and down for ever.
    auto* canvas = ui::MakeCanvas("UI", 1);
    auto* title = ui::MakeLabel("Title", canvas, {0.5f, 1}, {0, -90}, {440, 60}, "Glimmerfizz", 46,
                                engine::Color::Hex(0xFFF4C2));
    title->outline = 3;
    engine::Tween::Move(&title->gameObject(), {0, -104, 0}, 1.2f)
        .SetEase(engine::ease::InOutSine)
        .SetPingPong();
    ui::MakeLabel("Subtitle", canvas, {0.5f, 0}, {0, 90}, {440, 40}, "seven colours, seven shapes",
                  20, engine::Color::Hex(0xD8D0FF), false);
}

} // namespace scenes
