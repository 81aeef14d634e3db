/*
 * Supplies the factories that the effect spawner keeps by index in EffectPrefabs, and a separate
 * full-screen flash. Each table factory builds a new object from sprite bank art or text. Where
 * there is motion, it comes from a sampled clip that computes scale, position or alpha from the
 * time alone. The crash burst is handed over inactive and plays when switched on, while the break,
 * fading, score and sparkle objects start their clip as they are built. The flash waits for its
 * clip to be played.
 */
#include "game/scenes/play/PlayParts.hpp"

#include "engine/UI.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/scenes/UiKit.hpp"

#include <cmath>

namespace scenes::play {

using engine::AnimationClip;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The burst a cleared jewel leaves: replays each time its object is switched on.
class CrashBurst : public engine::Component {
public:
    // Play is tied to the enable event, so an object that is still on must be switched off and on
    // again to burst a second time. The Animation is enabled first in case it was left disabled.
    void OnEnable() override {
        if (auto* a = GetComponent<engine::Animation>()) {
            a->SetEnabled(true);
            a->Play("Burst");
        }
    }
};

GameObject* MakeCrashBurst() {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* obj = GameObject::Create("JewelCrash");
    auto* r = AddSprite(obj, bank.ring, ORDER_CRASH);
    // Transparent until the clip's first sample, which sets alpha to 1.
    r->color = engine::Color::White().WithAlpha(0);
    auto* anim = obj->AddComponent<engine::Animation>();
    anim->AddClip(AnimationClip::FromSampler(0.35f,
                                             [](GameObject& g, float t) {
                                                 // Over the clip u runs from 0 to 1, so the ring
                                                 // grows from 0.4 to 1.3 while it fades. At 0.175 s
                                                 // the scale is 0.85 and the alpha 0.5.
                                                 float u = t / 0.35f;
                                                 float s = 0.4f + 0.9f * u;
                                                 g.transform().localScale = {s, s, 1};
                                                 if (auto* sr =
                                                         g.GetComponent<engine::SpriteRenderer>())
                                                     sr->color.a = 1 - u;
                                             }),
                  "Burst");
    obj->AddComponent<CrashBurst>();
    // Handed over switched off, because it is the switch to active that starts the burst.
    obj->SetActive(false);
    return obj;
}

// Ice or lock break: shards flying out and fading.
GameObject* MakeBreak(engine::Color tint) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* obj = GameObject::Create("Break");
    obj->transform().localPosition = {0, 0, -0.5f};
    for (int i = 0; i < 6; ++i) {
        auto* shard = GameObject::Create("Shard", obj);
        auto* r = AddSprite(shard, bank.shard, ORDER_EFFECT);
        r->color = tint;
        // Spreads the six shards 60 degrees apart, with 0.4 radians added so that none flies
        // exactly sideways. Shard 3, for example, gets PI + 0.4. The clip captures the angle by
        // value, as each shard needs its own.
        float a = float(i) / 6 * 2 * PI + 0.4f;
        auto* anim = shard->AddComponent<engine::Animation>();
        anim->AddClip(
            AnimationClip::FromSampler(0.5f,
                                       [a](GameObject& g, float t) {
                                           float u = t / 0.5f;
                                           // The distance from the centre goes from 0.2 to 0.8 at
                                           // a steady rate, while the squared term below pulls the
                                           // shard down like gravity, by 0.1 halfway and 0.4 at
                                           // the end.
                                           float d = 0.2f + 0.6f * u;
                                           g.transform().localPosition = {
                                               std::cos(a) * d, std::sin(a) * d - 0.4f * u * u, 0};
                                           g.transform().localRotation = 200 * u;
                                           if (auto* sr = g.GetComponent<engine::SpriteRenderer>())
                                               sr->color.a = 1 - u;
                                       }),
            "Fly");
        anim->Play("Fly");
    }
    return obj;
}

// A picture that grows and fades over `life` seconds.
GameObject* MakeFading(const char* name, const engine::Sprite& sprite, int order, float life,
                       float from, float to, engine::Color tint = engine::Color::White()) {
    auto* obj = GameObject::Create(name);
    AddSprite(obj, sprite, order)->color = tint;
    auto* anim = obj->AddComponent<engine::Animation>();
    anim->AddClip(
        AnimationClip::FromSampler(life,
                                   [life, from, to, tint](GameObject& g, float t) {
                                       float u = t / life;
                                       // Growth is fast at first and slows toward the end, while
                                       // the fade does the opposite. With from 0.4 and to 1.1,
                                       // half the life gives a scale of 0.925 and an alpha still
                                       // at 0.75 of the tint's.
                                       float s = from + (to - from) * (1 - (1 - u) * (1 - u));
                                       g.transform().localScale = {s, s, 1};
                                       if (auto* r = g.GetComponent<engine::SpriteRenderer>())
                                           r->color.a = tint.a * (1 - u * u);
                                   }),
        "Play");
    anim->Play("Play");
    return obj;
}

GameObject* MakeScorePopup() {
    auto* obj = GameObject::Create("ScoreEff");
    obj->transform().localPosition = {0, 0, -3};
    auto* label = GameObject::Create("Text", obj);
    auto* t = label->AddComponent<engine::TextMesh>();
    t->characterSize = 0.42f;
    t->color = engine::Color::Hex(0xFFF4C2);
    t->outline = 0.05f;
    t->outlineColor = engine::Color::Hex(0x5A2A00, 0.8f);
    t->sortingOrder = ORDER_EFFECT + 5;
    auto* anim = obj->AddComponent<engine::Animation>();
    anim->AddClip(
        AnimationClip::FromSampler(0.5f,
                                   [](GameObject& g, float tt) {
                                       // The text stays opaque for the first 0.3 s, then fades to
                                       // nothing at 0.5 s; at 0.4 s u is 0.8 and alpha is 0.5.
                                       float u = tt / 0.5f;
                                       // The clip runs on the root but moves the label, so the
                                       // rise is relative to wherever the root is placed. The
                                       // label has to remain the first child.
                                       if (GameObject* c = g.Child(0)) {
                                           c->transform().localPosition = {0, 0.5f * u, 0};
                                           if (auto* tm = c->GetComponent<engine::TextMesh>())
                                               tm->color.a = u < 0.6f ? 1 : 1 - (u - 0.6f) / 0.4f;
                                       }
                                   }),
        "Rise");
    anim->Play("Rise");
    return obj;
}

// A still picture with no clip, so it does not fade out by itself.
GameObject* MakeMark(const engine::Sprite& sprite) {
    auto* obj = GameObject::Create("Mark");
    AddSprite(obj, sprite, ORDER_POWER_MARK);
    return obj;
}

// The glow sits on a child at the root's origin, and no clip is attached here to move or fade it.
GameObject* MakeStarBurst() {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* obj = GameObject::Create("StarWin");
    obj->transform().localPosition = {0, 0, -3};
    auto* pic = GameObject::Create("Sprite", obj);
    AddSprite(pic, bank.glow, ORDER_EFFECT + 2)->color = engine::Color::Hex(0xFFE27A);
    return obj;
}

} // namespace

GameObject* MakeGlassFlash() {
    auto* canvas = ui::MakeCanvas("RedGlass", 2);
    auto* flash = ui::MakeDimmer("Flash", canvas, 0);
    auto* img = flash->GetComponent<engine::Image>();
    // The layer stays in front of the view even while transparent, so it must not catch taps.
    img->raycastTarget = false;
    img->color = engine::Color::Hex(0xFF5A6A, 0);
    auto* anim = flash->AddComponent<engine::Animation>();
    // A soft warm pulse: it should be felt more than seen.
    anim->AddClip(AnimationClip::FromSampler(0.3f,
                                             [](GameObject& g, float t) {
                                                 // Half a sine wave: alpha climbs from 0 to 0.10 at
                                                 // 0.15 s and is back at 0 at the end, which leaves
                                                 // the layer invisible again.
                                                 if (auto* i = g.GetComponent<engine::Image>())
                                                     i->color.a = 0.10f * std::sin(t / 0.3f * PI);
                                             }),
                  "Flash");
    return flash;
}

namespace {

// Sorted one step below ORDER_JEWEL, so the glow shows around a jewel and not over it.
GameObject* MakeSparkle() {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* obj = GameObject::Create("Enchant");
    auto* r = AddSprite(obj, bank.glow, ORDER_JEWEL - 1);
    r->color = engine::Color::Hex(0xFFF2B0, 0.8f);
    auto* anim = obj->AddComponent<engine::Animation>();
    anim->AddClip(ScalePulse(1.2f, 1.05f, 0.12f), "Glow");
    anim->Play("Glow");
    return obj;
}

} // namespace

void InstallEffectPrefabs(game::EffectSpawner* fx) {
    // The index is the only key to an effect, so the slots must keep their numbers. Slots 0 to 12
    // are all filled below, though not in order; a new index needs a larger size here first.
    fx->EffectPrefabs.resize(13);
    fx->EffectPrefabs[0] = MakeCrashBurst;
    fx->EffectPrefabs[2] = MakeSparkle;
    // The sprite is looked up when the factory runs, not when it is installed.
    fx->EffectPrefabs[1] = [] {
        return MakeFading("Boom", art::SpriteBank::Get().bombBurst, ORDER_EFFECT, 0.5f, 0.4f, 1.1f);
    };
    // Slot and mark numbers do not run in step: slots 3, 5 and 7 take marks 1, 2 and 4.
    fx->EffectPrefabs[3] = [] { return MakeMark(art::SpriteBank::Get().powerMarks[1]); };
    fx->EffectPrefabs[4] = MakeScorePopup;
    fx->EffectPrefabs[5] = [] { return MakeMark(art::SpriteBank::Get().powerMarks[2]); };
    fx->EffectPrefabs[6] = [] {
        return MakeFading("FireArrow", art::SpriteBank::Get().bolt, ORDER_EFFECT, 0.4f, 1.0f, 4.0f,
                          engine::Color::Hex(0xFFD27A));
    };
    fx->EffectPrefabs[7] = [] { return MakeMark(art::SpriteBank::Get().powerMarks[4]); };
    fx->EffectPrefabs[8] = MakeStarBurst;
    fx->EffectPrefabs[11] = [] {
        auto* b = GameObject::Create("MGE");
        AddSprite(b, art::SpriteBank::Get().bolt, ORDER_EFFECT + 1);
        return b;
    };
    fx->EffectPrefabs[12] = [] {
        auto* s = GameObject::Create("MiniStar");
        AddSprite(s, art::SpriteBank::Get().miniStar, ORDER_EFFECT);
        return s;
    };
    // Slots 9 and 10 differ only in the tint of their shards.
    fx->EffectPrefabs[9] = [] { return MakeBreak(engine::Color::Hex(0xBFEFFF)); };
    fx->EffectPrefabs[10] = [] { return MakeBreak(engine::Color::Hex(0xF5C46A)); };
}

} // namespace scenes::play
