/*
 * Builds the star's fly-in effect, an invisible blocker over the board and the instruction panel,
 * and ties them together through one StarMove component. Showing the effect object starts its clip
 * through PlayOnEnable, and the clip's closing event calls FinishAnim. StarMove holds the blocker
 * and the panel, which hang outside the effect object, so hiding the effect leaves them as they
 * are. All three start hidden.
 */
#include "game/scenes/play/PlayParts.hpp"

#include "engine/Physics2D.hpp"
#include "engine/UI.hpp"
#include "game/rules/StarMove.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/Resolution.hpp"

#include <cmath>

namespace scenes::play {

using engine::AnimationClip;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The star's fly-in effect and its instruction panel.
GameObject* BuildStarEffect(GameObject* effects, GameObject* board) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* fx = GameObject::Create("StarEffect", effects);
    fx->transform().localPosition = {0, 6.5f, -3};
    AddSprite(fx, bank.glow, ORDER_EFFECT)->color = engine::Color::Hex(0xFFD54A, 0.8f);
    // This must stay the effect's first child: the clip below turns whatever Child(0) returns.
    auto* core = GameObject::Create("Star", fx);
    AddSprite(core, bank.star, ORDER_EFFECT + 1);
    auto* anim = fx->AddComponent<engine::Animation>();
    auto clip = AnimationClip::FromSampler(1.0f, [](GameObject& g, float t) {
        // Two pulses per run, between 0.95 and 1.45: t = 0.125 gives 1.45, t = 0.375 gives 0.95,
        // and t = 1 is back at the starting 1.2. The scale acts on glow and star together, while
        // the single full turn is the star's alone.
        float s = 1.2f + 0.25f * std::sin(t * 2 * PI * 2);
        g.transform().localScale = {s, s, 1};
        if (GameObject* c = g.Child(0)) c->transform().localRotation = 360 * t;
    });
    // Placed at the clip's full length of one second. StarMove is looked up when the event fires,
    // so it may be added after the clip is made.
    clip->AddEvent(1.0f, [](GameObject& g) {
        if (auto* m = g.GetComponent<game::StarMove>()) m->FinishAnim();
    });
    anim->AddClip(clip, "StarFly");
    // The name must match the one given to AddClip above.
    fx->AddComponent<PlayOnEnable>()->clip = "StarFly";
    auto* move = fx->AddComponent<game::StarMove>();

    auto* blocker = GameObject::Create("StarNoSelect", board);
    blocker->transform().localPosition = {3, 4, -1.5f};
    // Centred on (3, 4), this covers x from -0.8 to 6.8 and y from -0.8 to 8.8 in the board's own
    // units.
    blocker->AddComponent<engine::BoxCollider2D>()->size = {7.6f, 9.6f};
    auto* order = blocker->AddComponent<engine::SpriteRenderer>();
    order->sortingOrder = ORDER_BLOCKER + 1;
    order->SetEnabled(false); // a place in the point test, nothing to draw
    blocker->SetActive(false);
    move->NoSelect = blocker;

    auto* canvas = ui::MakeCanvas("StarInstructionUI", 5);
    auto* panel = GameObject::Create("Instruction", canvas);
    panel->AddComponent<engine::RectTransform>()->Stretch();
    ui::MakeDimmer("Dim", panel, 0.35f);
    auto* box = ui::MakeBox("Box", panel, {0.5f, 0.5f}, {0, -40}, {400, 250});
    box->AddComponent<game::Resolution>();
    ui::AddImage(box, bank.panel);
    auto* title = ui::MakeLabel("Title", box, {0.5f, 1}, {0, -44}, {360, 40}, "The star is here!",
                                28, engine::Color::Hex(0xFFE9A8));
    title->outline = 0;
    auto* body =
        ui::MakeLabel("Body", box, {0.5f, 0.5f}, {0, 10}, {360, 80},
                      "Clear the jewels below it and bring\nit down to the bottom of its column.",
                      18, engine::Color::Hex(0xE8E2FF), false);
    body->outline = 0;
    // The button's callback outlives this function, so it keeps a Ref and tests it before the
    // call.
    engine::Ref<game::StarMove> ref = move;
    ui::MakeButton("Close", box, {0.5f, 0}, {0, 46}, {180, 60}, bank.button, [ref] {
        if (ref) ref->closeInstruction();
    });
    ui::MakeLabel("CloseText", box, {0.5f, 0}, {0, 46}, {180, 60}, "Got it!", 24);
    // Only its button closes the instruction; the back key stops here and does nothing.
    panel->AddComponent<engine::BackKeyTarget>();
    panel->SetActive(false);
    move->Instruction = panel;
    fx->SetActive(false);
    return fx;
}

} // namespace scenes::play
