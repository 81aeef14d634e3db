/*
 * Builds the board's pieces: cells, colour jewels, the multicolour jewel and the star. The three
 * jewel kinds share MakeJewelWith and differ in name, picture, type and power. A jewel's clips
 * move only its visual child, while the root keeps the collider and the JewelObj; a cell's clip
 * runs on the root itself, so its overlay dips along. Each clip computes a pose from the time t,
 * and other code starts it by name.
 */
#include "game/scenes/PlayScene.hpp"

#include "engine/Animation.hpp"
#include "engine/Physics2D.hpp"
#include "game/board/CellObj.hpp"
#include "game/board/JewelObj.hpp"
#include "game/rules/GameController.hpp"
#include "game/scenes/play/PlayParts.hpp"

#include <cmath>

namespace scenes {

using engine::AnimationClip;
using engine::GameObject;
using engine::Vec2;
using namespace play;

namespace {

// The clips every jewel's visual child plays by name.
void AddJewelClips(engine::Animation* anim) {
    using engine::WrapMode;
    // Pop in from nothing with a little overshoot.
    anim->AddClip(AnimationClip::FromSampler(0.35f,
                                             [](GameObject& g, float t) {
                                                 float s = OutBack(t / 0.35f);
                                                 g.transform().localScale = {s, s, 1};
                                             }),
                  "Enable");
    // Shrink away.
    anim->AddClip(AnimationClip::FromSampler(0.3f,
                                             [](GameObject& g, float t) {
                                                 // Starts slowly and speeds up: at half time the
                                                 // scale is still 0.75, at the end 0.
                                                 float u = t / 0.3f;
                                                 float s = 1 - u * u;
                                                 g.transform().localScale = {s, s, 1};
                                             }),
                  "Disable");
    // The hint: a gentle wobble and lift, repeated until stopped; it waits with the board while
    // a popup is in front.
    auto hint = AnimationClip::FromSampler(
        0.9f,
        [](GameObject& g, float t) {
            float u = t / 0.9f;
            // One full swing of 12 degrees each way per loop. The absolute sine lifts the jewel
            // once on each side, and both values are back at zero at the end, so the loop repeats
            // without a jump.
            g.transform().localRotation = 12.0f * std::sin(u * 2 * PI);
            g.transform().localPosition = {0, 0.07f * std::fabs(std::sin(u * 2 * PI)), 0};
        },
        WrapMode::Loop);
    hint->rest = engine::Rest::UnderPopup;
    anim->AddClip(hint, "Suggesttion");
    // Landing squash.
    anim->AddClip(
        AnimationClip::FromSampler(0.25f,
                                   [](GameObject& g, float t) {
                                       // k runs 0, 1, 0 over the clip. At its peak the jewel is
                                       // 1.14 wide and 0.82 high; the drop of 0.08 nearly makes up
                                       // for the 0.09 a unit-high picture loses at the bottom, so
                                       // it seems to stay on the ground.
                                       float k = std::sin(t / 0.25f * PI);
                                       g.transform().localScale = {1 + 0.14f * k, 1 - 0.18f * k, 1};
                                       g.transform().localPosition = {0, -0.08f * k, 0};
                                   }),
        "bounce");
    // A refused swap: a nudge toward the other jewel and back.
    const struct {
        const char* name;
        Vec2 dir;
    } nudges[] = {{"MoveBack_Up", {0, 1}},
                  {"MoveBack_Right", {1, 0}},
                  {"MoveBack_Down", {0, -1}},
                  {"MoveBack_Left", {-1, 0}}};
    for (const auto& n : nudges) {
        // Copied so that the sampler can capture it by value: the clip is played long after this
        // loop and its table are gone.
        Vec2 d = n.dir;
        anim->AddClip(
            AnimationClip::FromSampler(0.3f,
                                       [d](GameObject& g, float t) {
                                           // Furthest out at 0.15 s, 0.32 units along the
                                           // direction, and back at the start when the clip ends.
                                           float k = 0.32f * std::sin(t / 0.3f * PI);
                                           g.transform().localPosition = {d.x * k, d.y * k, 0};
                                       }),
            n.name);
    }
}

GameObject* MakeJewelWith(const char* name, const engine::Sprite& sprite, int type) {
    auto* root = GameObject::Create(name);
    root->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    // The clips overwrite local position, scale and rotation, so they get a child of their own;
    // played on the root they would pull the jewel off its square and distort its collider.
    auto* visual = GameObject::Create("Visual", root);
    AddSprite(visual, sprite, ORDER_JEWEL);
    auto* anim = visual->AddComponent<engine::Animation>();
    AddJewelClips(anim);
    auto* j = root->AddComponent<game::JewelObj>();
    // Needs the renderer that AddSprite put on the visual above, so this has to come after it.
    j->render = visual->GetComponent<engine::SpriteRenderer>();
    j->jewel.JewelType = type;
    return root;
}

} // namespace

GameObject* MakeCell() {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* root = GameObject::Create("Cell");
    AddSprite(root, bank.cellSprites[0], ORDER_CELL);
    auto* overlay = GameObject::Create("Overlay", root);
    AddSprite(overlay, bank.cellSprites[4], ORDER_OVERLAY);
    auto* anim = root->AddComponent<engine::Animation>();
    // A layer breaks: the tile dips, swaps its picture at the bottom of the dip, springs back.
    auto clip = AnimationClip::FromSampler(0.3f, [](GameObject& g, float t) {
        float s = 1 - 0.16f * std::sin(t / 0.3f * PI);
        g.transform().localScale = {s, s, 1};
    });
    // Half of the 0.3 s, where the sine peaks and the tile is smallest at 0.84. Moving the event
    // or changing the clip's length alone would make the picture swap show.
    clip->AddEvent(0.15f, [](GameObject& g) {
        // Looked up when the event fires, which is why CellObj may be added after the clip; it
        // must sit on the same object as the Animation.
        if (auto* c = g.GetComponent<game::CellObj>()) c->SetSpriteEvent();
    });
    anim->AddClip(clip, "CellChangeSprite");
    root->AddComponent<game::CellObj>();
    return root;
}

GameObject* MakeColourJewel() {
    return MakeJewelWith("Jewel", art::SpriteBank::Get().jewels[0], 0);
}

GameObject* MakeMultiColourJewel() {
    auto* obj = MakeJewelWith("JewelColor", art::SpriteBank::Get().multiColour, game::MULTI_COLOUR);
    // The type alone does not set the power, so it is given here; the plain jewel and the star
    // keep JewelObj's default.
    obj->GetComponent<game::JewelObj>()->jewel.JewelPower = game::GameController::MAGIC;
    return obj;
}

GameObject* MakeStar() {
    return MakeJewelWith("JewelStar", art::SpriteBank::Get().star, game::STAR);
}

} // namespace scenes
