#include "game/scenes/PlayScene.hpp"

#include "engine/Animation.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Renderer.hpp"
#include "engine/Tween.hpp"
#include "game/ads/AdController.hpp"
#include "game/board/GribManager.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/board/Supporter.hpp"
#include "game/flow/BoosterInstruction.hpp"
#include "game/flow/BossIdentity.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/NormalPlayerProperties.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/WinUI.hpp"
#include "game/progress/PLayerInfo.hpp"
#include "game/rules/GameController.hpp"
#include "game/rules/SpawnController.hpp"
#include "game/rules/StarMove.hpp"
#include "game/scenes/SpriteBank.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/CameraFit.hpp"

#include <cmath>

namespace scenes {

using engine::AnimationClip;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float PI = 3.14159265f;

// Drawing order of the play screen, back to front.
enum Order {
    ORDER_BACKGROUND = -100,
    ORDER_CELL = 0,
    ORDER_OVERLAY = 2,
    ORDER_FRAME = 3,
    ORDER_CRASH = 6,
    ORDER_JEWEL = 10,
    ORDER_POWER_MARK = 11,
    ORDER_SELECTOR = 15,
    ORDER_EFFECT = 20,
    ORDER_BLOCKER = 50,
};

float OutBack(float t) {
    float u = t - 1;
    return 1 + 2.70158f * u * u * u + 1.70158f * u * u;
}

engine::SpriteRenderer* AddSprite(GameObject* obj, const engine::Sprite& s, int order) {
    auto* r = obj->AddComponent<engine::SpriteRenderer>();
    r->sprite = s;
    r->sortingOrder = order;
    return r;
}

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
                                                 float u = t / 0.3f;
                                                 float s = 1 - u * u;
                                                 g.transform().localScale = {s, s, 1};
                                             }),
                  "Disable");
    // The hint: a gentle wobble and lift, repeated until stopped.
    anim->AddClip(
        AnimationClip::FromSampler(
            0.9f,
            [](GameObject& g, float t) {
                float u = t / 0.9f;
                g.transform().localRotation = 12.0f * std::sin(u * 2 * PI);
                g.transform().localPosition = {0, 0.07f * std::fabs(std::sin(u * 2 * PI)), 0};
            },
            WrapMode::Loop),
        "Suggesttion");
    // Landing squash.
    anim->AddClip(
        AnimationClip::FromSampler(0.25f,
                                   [](GameObject& g, float t) {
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
        Vec2 d = n.dir;
        anim->AddClip(
            AnimationClip::FromSampler(0.3f,
                                       [d](GameObject& g, float t) {
                                           float k = 0.32f * std::sin(t / 0.3f * PI);
                                           g.transform().localPosition = {d.x * k, d.y * k, 0};
                                       }),
            n.name);
    }
}

GameObject* MakeJewelWith(const char* name, const engine::Sprite& sprite, int type) {
    auto* root = GameObject::Create(name);
    root->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    auto* visual = GameObject::Create("Visual", root);
    AddSprite(visual, sprite, ORDER_JEWEL);
    auto* anim = visual->AddComponent<engine::Animation>();
    AddJewelClips(anim);
    auto* j = root->AddComponent<game::JewelObj>();
    j->render = visual->GetComponent<engine::SpriteRenderer>();
    j->jewel.JewelType = type;
    return root;
}

// The burst a cleared jewel leaves: replays each time its object is switched on.
class CrashBurst : public engine::Component {
public:
    void OnEnable() override {
        if (auto* a = GetComponent<engine::Animation>()) {
            a->SetEnabled(true);
            a->Play("Burst");
        }
    }
};

GameObject* MakeCrashBurst() {
    const SpriteBank& bank = SpriteBank::Get();
    auto* obj = GameObject::Create("JewelCrash");
    auto* r = AddSprite(obj, bank.ring, ORDER_CRASH);
    r->color = engine::Color::White().WithAlpha(0);
    auto* anim = obj->AddComponent<engine::Animation>();
    anim->AddClip(AnimationClip::FromSampler(0.35f,
                                             [](GameObject& g, float t) {
                                                 float u = t / 0.35f;
                                                 float s = 0.4f + 0.9f * u;
                                                 g.transform().localScale = {s, s, 1};
                                                 if (auto* sr =
                                                         g.GetComponent<engine::SpriteRenderer>())
                                                     sr->color.a = 1 - u;
                                             }),
                  "Burst");
    obj->AddComponent<CrashBurst>();
    obj->SetActive(false);
    return obj;
}

// Ice or lock break: shards flying out and fading.
GameObject* MakeBreak(engine::Color tint) {
    const SpriteBank& bank = SpriteBank::Get();
    auto* obj = GameObject::Create("Break");
    obj->transform().localPosition = {0, 0, -0.5f};
    for (int i = 0; i < 6; ++i) {
        auto* shard = GameObject::Create("Shard", obj);
        auto* r = AddSprite(shard, bank.shard, ORDER_EFFECT);
        r->color = tint;
        float a = float(i) / 6 * 2 * PI + 0.4f;
        auto* anim = shard->AddComponent<engine::Animation>();
        anim->AddClip(
            AnimationClip::FromSampler(0.5f,
                                       [a](GameObject& g, float t) {
                                           float u = t / 0.5f;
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
                                       float u = tt / 0.5f;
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

GameObject* MakeMark(const engine::Sprite& sprite) {
    auto* obj = GameObject::Create("Mark");
    AddSprite(obj, sprite, ORDER_POWER_MARK);
    return obj;
}

GameObject* MakeStarBurst() {
    const SpriteBank& bank = SpriteBank::Get();
    auto* obj = GameObject::Create("StarWin");
    obj->transform().localPosition = {0, 0, -3};
    auto* pic = GameObject::Create("Sprite", obj);
    AddSprite(pic, bank.glow, ORDER_EFFECT + 2)->color = engine::Color::Hex(0xFFE27A);
    return obj;
}

GameObject* MakeGlassFlash() {
    auto* canvas = ui::MakeCanvas("RedGlass", 2);
    auto* flash = ui::MakeDimmer("Flash", canvas, 0);
    auto* img = flash->GetComponent<engine::Image>();
    img->raycastTarget = false;
    img->color = engine::Color::Hex(0xFF5A6A, 0);
    auto* anim = flash->AddComponent<engine::Animation>();
    // A soft warm pulse: it should be felt more than seen.
    anim->AddClip(AnimationClip::FromSampler(0.3f,
                                             [](GameObject& g, float t) {
                                                 if (auto* i = g.GetComponent<engine::Image>())
                                                     i->color.a = 0.10f * std::sin(t / 0.3f * PI);
                                             }),
                  "Flash");
    return flash;
}

GameObject* MakeSparkle() {
    const SpriteBank& bank = SpriteBank::Get();
    auto* obj = GameObject::Create("Enchant");
    auto* r = AddSprite(obj, bank.glow, ORDER_JEWEL - 1);
    r->color = engine::Color::Hex(0xFFF2B0, 0.8f);
    auto* anim = obj->AddComponent<engine::Animation>();
    anim->AddClip(AnimationClip::FromSampler(
                      1.2f,
                      [](GameObject& g, float t) {
                          float s = 1.05f + 0.12f * std::sin(t / 1.2f * 2 * PI);
                          g.transform().localScale = {s, s, 1};
                      },
                      engine::WrapMode::Loop),
                  "Glow");
    anim->Play("Glow");
    return obj;
}

engine::Template FramePiece(const FrameSprite& piece, int order = ORDER_FRAME) {
    return [piece, order] {
        auto* obj = GameObject::Create("Frame");
        AddSprite(obj, piece.sprite, order);
        obj->transform().localPosition = {piece.offset.x, piece.offset.y, 0};
        return obj;
    };
}

void BuildTopBar(game::Timer* timer, game::GameController* gc, game::EffectSpawner* fx) {
    const SpriteBank& bank = SpriteBank::Get();
    using namespace ui;
    auto* canvas = MakeCanvas("TopUI", 1);
    auto* bar = GameObject::Create("TopUIParent", canvas);
    bar->AddComponent<engine::RectTransform>()->Stretch();
    timer->TopUIParent = bar;

    auto* panel = MakeBox("Bar", bar, {0.5f, 1}, {0, -48}, {464, 84});
    AddImage(panel, bank.panel, engine::Color::Hex(0xFFFFFF, 0.92f));
    fx->level = MakeLabel("LevelText", panel, {0, 1}, {86, -22}, {150, 30}, "Level", 20,
                          engine::Color::Hex(0xFFE9A8));
    fx->level->outline = 0;
    fx->Score = MakeLabel("ScoreText", panel, {0, 0}, {86, 24}, {150, 30}, "Score : 0", 18,
                          engine::Color::Hex(0xD8D0FF), false);
    fx->Score->outline = 0;
    auto* clock = MakeLabel("TimerText", panel, {1, 1}, {-132, -22}, {220, 30}, "Time : 4:30", 20,
                            engine::Color::Hex(0xFFE9A8));
    clock->outline = 0;
    timer->timerText = clock;
    auto* frame = MakeBox("TimeBarFrame", panel, {1, 0}, {-132, 24}, {200, 20});
    AddImage(frame, bank.barFrame);
    auto* fill = MakeBox("TimeBar", frame, {0.5f, 0.5f}, {0, 0}, {192, 13});
    auto* img = AddImage(fill, bank.timeFill);
    img->fillMethod = engine::Image::FillMethod::Horizontal;
    timer->Timebar = img;
    MakeButton("PauseButton", panel, {0.5f, 0.5f}, {-40, 0}, {58, 58}, bank.iconPause,
               [timer] { timer->Pause(); });

    // Boss health, shown on boss fights only.
    auto* boss = MakeBox("BossHealth", bar, {0.5f, 1}, {70, -112}, {240, 24});
    AddImage(boss, bank.barFrame);
    auto* bossFill =
        AddImage(MakeBox("Fill", boss, {0.5f, 0.5f}, {0, 0}, {232, 16}), bank.energyFill);
    bossFill->fillMethod = engine::Image::FillMethod::Horizontal;
    auto* slider = boss->AddComponent<engine::Slider>();
    slider->fill = bossFill;
    slider->SetMaxValue(100);
    slider->SetValue(0); // unhurt
    gc->healthSlider = slider;
    gc->healthBarText = MakeLabel("HealthText", boss, {0.5f, 0.5f}, {0, 0}, {100, 24}, "100", 16);
    boss->SetActive(false);

    // The booster row under the board, with the energy bar and the best score between.
    auto* row = MakeBox("BoosterRow", bar, {0.5f, 0}, {0, 52}, {440, 84});
    MakeButton("MultiColorBooster", row, {0.5f, 0.5f}, {-168, 0}, {76, 76}, bank.iconMulti, [] {});
    MakeButton("RowBooster", row, {0.5f, 0.5f}, {168, 0}, {76, 76}, bank.iconRow, [] {});
    fx->best = MakeLabel("BestText", row, {0.5f, 0.5f}, {0, 22}, {200, 26}, "0", 18,
                         engine::Color::Hex(0xFFE9A8));
    MakeLabel("BestCaption", row, {0.5f, 0.5f}, {0, 22}, {200, 26}, "Best", 14,
              engine::Color::Hex(0xD8D0FF), false)
        ->halign = engine::HAlign::Left;
    auto* energyFrame = MakeBox("EnergyFrame", row, {0.5f, 0.5f}, {0, -12}, {200, 20});
    AddImage(energyFrame, bank.barFrame);
    auto* energy =
        AddImage(MakeBox("Energy", energyFrame, {0.5f, 0.5f}, {0, 0}, {192, 13}), bank.energyFill);
    energy->fillMethod = engine::Image::FillMethod::Horizontal;
    energy->SetFillAmount(0);
    fx->Energy = energy;
}

void BuildFirstLevelPopup(game::GameController* gc) {
    const SpriteBank& bank = SpriteBank::Get();
    using namespace ui;
    auto* canvas = MakeCanvas("PopupUI", 3);
    auto* popup = GameObject::Create("FirstLevelPopup", canvas);
    popup->AddComponent<engine::RectTransform>()->Stretch();
    MakeDimmer("Dim", popup, 0.55f);
    auto* box = MakeBox("Box", popup, {0.5f, 0.5f}, {0, 0}, {400, 330});
    AddImage(box, bank.panel);
    MakeLabel("Title", box, {0.5f, 1}, {0, -44}, {360, 40}, "How to play", 28,
              engine::Color::Hex(0xFFE9A8))
        ->outline = 0;
    auto* body =
        MakeLabel("Body", box, {0.5f, 0.5f}, {0, 10}, {360, 150},
                  "Swap two jewels to line up three\nof a colour. Clear every glowing\ncell, "
                  "then bring the star\ndown to the bottom of the board!",
                  18, engine::Color::Hex(0xE8E2FF), false);
    body->outline = 0;
    MakeButton("Close", box, {0.5f, 0}, {0, 52}, {180, 64}, bank.button,
               [gc] { gc->HideFirstLevelPopup(); });
    MakeLabel("CloseText", box, {0.5f, 0}, {0, 52}, {180, 64}, "Play!", 24);
    popup->SetActive(false);
    gc->FirstLevelPopup = popup;
}

// Plays a clip each time its object is shown (scene wiring for effects).
class PlayOnEnable : public engine::Component {
public:
    std::string clip;
    void OnEnable() override {
        if (auto* a = GetComponent<engine::Animation>()) {
            a->SetEnabled(true);
            a->Play(clip);
        }
    }
};

// The star's fly-in effect and its instruction panel.
GameObject* BuildStarEffect(GameObject* effects, GameObject* board) {
    const SpriteBank& bank = SpriteBank::Get();
    auto* fx = GameObject::Create("StarEffect", effects);
    fx->transform().localPosition = {0, 6.5f, -3};
    AddSprite(fx, bank.glow, ORDER_EFFECT)->color = engine::Color::Hex(0xFFD54A, 0.8f);
    auto* core = GameObject::Create("Star", fx);
    AddSprite(core, bank.star, ORDER_EFFECT + 1);
    auto* anim = fx->AddComponent<engine::Animation>();
    auto clip = AnimationClip::FromSampler(1.0f, [](GameObject& g, float t) {
        float s = 1.2f + 0.25f * std::sin(t * 2 * PI * 2);
        g.transform().localScale = {s, s, 1};
        if (GameObject* c = g.Child(0)) c->transform().localRotation = 360 * t;
    });
    clip->AddEvent(1.0f, [](GameObject& g) {
        if (auto* m = g.GetComponent<game::StarMove>()) m->FinishAnim();
    });
    anim->AddClip(clip, "StarFly");
    fx->AddComponent<PlayOnEnable>()->clip = "StarFly";
    auto* move = fx->AddComponent<game::StarMove>();

    auto* blocker = GameObject::Create("StarNoSelect", board);
    blocker->transform().localPosition = {3, 4, -1.5f};
    blocker->AddComponent<engine::BoxCollider2D>()->size = {7.6f, 9.6f};
    blocker->AddComponent<engine::SpriteRenderer>()->sortingOrder = ORDER_BLOCKER + 1;
    blocker->SetActive(false);
    move->NoSelect = blocker;

    auto* canvas = ui::MakeCanvas("StarInstructionUI", 5);
    auto* panel = GameObject::Create("Instruction", canvas);
    panel->AddComponent<engine::RectTransform>()->Stretch();
    ui::MakeDimmer("Dim", panel, 0.35f);
    auto* box = ui::MakeBox("Box", panel, {0.5f, 0.5f}, {0, -40}, {400, 250});
    ui::AddImage(box, bank.panel);
    auto* title = ui::MakeLabel("Title", box, {0.5f, 1}, {0, -44}, {360, 40}, "The star is here!",
                                28, engine::Color::Hex(0xFFE9A8));
    title->outline = 0;
    auto* body =
        ui::MakeLabel("Body", box, {0.5f, 0.5f}, {0, 10}, {360, 80},
                      "Clear the jewels below it and bring\nit down to the bottom of its column.",
                      18, engine::Color::Hex(0xE8E2FF), false);
    body->outline = 0;
    engine::Ref<game::StarMove> ref = move;
    ui::MakeButton("Close", box, {0.5f, 0}, {0, 46}, {180, 60}, bank.button, [ref] {
        if (ref) ref->closeInstruction();
    });
    ui::MakeLabel("CloseText", box, {0.5f, 0}, {0, 46}, {180, 60}, "Got it!", 24);
    panel->SetActive(false);
    move->Instruction = panel;
    fx->SetActive(false);
    return fx;
}

// A boss fight needs room above the board: the view grows and rises while the boss is shown.
class BossStage : public engine::Component {
public:
    engine::Ref<game::CameraFit> fit;
    void OnEnable() override {
        if (!fit) return;
        fit->region = {7.8f, 15.0f};
        fit->offset = {0, 0.8f};
        fit->Fit();
    }
    void OnDisable() override {
        if (!fit) return;
        fit->region = {7.8f, 13.34f};
        fit->offset = {0, 0};
    }
};

// Shows the boss picture of the boss's number each time it appears.
class BossLook : public engine::Component {
public:
    void OnEnable() override {
        auto* id = GetComponent<game::BossIdentity>();
        auto* r = GetComponent<engine::SpriteRenderer>();
        if (!id || !r) return;
        r->sprite = SpriteBank::Get().bosses[size_t(((id->BossNumber - 1) % 5 + 5) % 5)];
    }
};

void BuildCharacters(game::EffectSpawner* fx, game::CameraFit* fit) {
    const SpriteBank& bank = SpriteBank::Get();
    auto* root = GameObject::Create("Characters");

    // The boss, above the board on boss levels.
    auto* topBg = GameObject::Create("TopBackground", root);
    topBg->transform().localPosition = {-1.6f, 5.9f, 1};
    AddSprite(topBg, bank.glow, ORDER_BACKGROUND + 1)->color = engine::Color::Hex(0xFF7AA8, 0.55f);
    auto* bgAnim = topBg->AddComponent<engine::Animation>();
    bgAnim->AddClip(AnimationClip::FromSampler(
                        2.0f,
                        [](GameObject& g, float t) {
                            float s = 2.2f + 0.25f * std::sin(t / 2.0f * 2 * PI);
                            g.transform().localScale = {s, s, 1};
                        },
                        engine::WrapMode::Loop),
                    "Pulse");
    topBg->AddComponent<PlayOnEnable>()->clip = "Pulse";
    topBg->SetActive(false);

    auto* boss = GameObject::Create("Boss", root);
    boss->transform().localPosition = {-1.6f, 5.9f, 0};
    AddSprite(boss, bank.bosses[0], ORDER_EFFECT - 2);
    auto* id = boss->AddComponent<game::BossIdentity>();
    id->TopBackground = topBg;
    boss->AddComponent<BossLook>();
    boss->AddComponent<BossStage>()->fit = fit;
    auto* anim = boss->AddComponent<engine::Animation>();
    anim->AddClip(AnimationClip::FromSampler(
                      1.6f,
                      [](GameObject& g, float t) {
                          float u = t / 1.6f * 2 * PI;
                          g.transform().localPosition = {-1.6f, 5.9f + 0.06f * std::sin(u), 0};
                          g.transform().localScale = {1 + 0.03f * std::sin(u * 2),
                                                      1 - 0.03f * std::sin(u * 2), 1};
                      },
                      engine::WrapMode::Loop),
                  "Idle");
    // A hit: the hurt picture, a shake, then back to idling.
    auto hit = AnimationClip::FromSampler(0.35f, [](GameObject& g, float t) {
        auto* r = g.GetComponent<engine::SpriteRenderer>();
        auto* b = g.GetComponent<game::BossIdentity>();
        if (r && b) {
            size_t n = size_t(((b->BossNumber - 1) % 5 + 5) % 5);
            r->sprite = t < 0.3f ? SpriteBank::Get().bossesHurt[n] : SpriteBank::Get().bosses[n];
        }
        g.transform().localPosition = {-1.6f + 0.08f * std::sin(t * 60), 5.9f, 0};
    });
    hit->AddEvent(0.35f, [](GameObject& g) {
        if (auto* a = g.GetComponent<engine::Animation>()) a->Play("Idle");
    });
    anim->AddClip(hit, "Hit");
    // The attack: a lunge toward the board and back.
    auto attack = AnimationClip::FromSampler(0.5f, [](GameObject& g, float t) {
        float k = std::sin(t / 0.5f * PI);
        g.transform().localPosition = {-1.6f, 5.9f - 0.5f * k, 0};
        g.transform().localScale = {1 + 0.25f * k, 1 + 0.25f * k, 1};
    });
    attack->AddEvent(0.5f, [](GameObject& g) {
        if (auto* a = g.GetComponent<engine::Animation>()) a->Play("Idle");
    });
    anim->AddClip(attack, "Attack");
    // Defeat: dizzy spin and fade.
    anim->AddClip(
        AnimationClip::FromSampler(1.2f,
                                   [](GameObject& g, float t) {
                                       float u = t / 1.2f;
                                       g.transform().localRotation = 720 * u;
                                       g.transform().localScale = {1 - 0.6f * u, 1 - 0.6f * u, 1};
                                       if (auto* r = g.GetComponent<engine::SpriteRenderer>())
                                           r->color.a = 1 - u;
                                   }),
        "Dizzy");
    boss->SetActive(false);
    fx->currentBossIdentity = id;

    // The crack the boss throws at the screen.
    auto* crackCanvas = ui::MakeCanvas("CrackUI", 7);
    auto* overlay = GameObject::Create("CrackOverlay", crackCanvas);
    overlay->AddComponent<engine::RectTransform>()->Stretch();
    auto* crack = GameObject::Create("CrackedGlass", overlay);
    crack->AddComponent<engine::RectTransform>()->Stretch();
    ui::AddImage(crack, bank.crackedGlass)->raycastTarget = false;
    crack->SetActive(false);
    overlay->SetActive(false);
    id->CrackedGlass = crack;

    // The boss information popup.
    auto* infoCanvas = ui::MakeCanvas("BossInfoUI", 3);
    auto* info = GameObject::Create("BossInfo", infoCanvas);
    info->AddComponent<engine::RectTransform>()->Stretch();
    ui::MakeDimmer("Dim", info, 0.45f);
    auto* bubble = ui::MakeBox("Bubble", info, {0.5f, 0.5f}, {0, 20}, {400, 220});
    ui::AddImage(bubble, bank.bubble);
    auto* text =
        ui::MakeLabel("Text", bubble, {0.5f, 0.5f}, {0, 30}, {360, 110},
                      "Boss fight!\nEvery cleared jewel hits the boss.\nFill its bar to win.", 20,
                      engine::Color::Hex(0x3A2A6B), true);
    text->outline = 0;
    engine::Ref<game::EffectSpawner> fxRef = fx;
    ui::MakeButton("Close", bubble, {0.5f, 0}, {0, 52}, {170, 58}, bank.button, [fxRef] {
        if (fxRef) fxRef->HideBossLevelInfo();
    });
    ui::MakeLabel("CloseText", bubble, {0.5f, 0}, {0, 52}, {170, 58}, "Fight!", 24);
    info->SetActive(false);
    fx->bossInfo = info;

    // The player's wizard, under the board on the other levels.
    auto* players = GameObject::Create("NormalPlayers", root);
    players->transform().localPosition = {0, -4.72f, 0};
    auto* still = GameObject::Create("StaticNormal", players);
    AddSprite(still, bank.glow, ORDER_EFFECT - 3)->color = engine::Color::Hex(0x8FD3FF, 0.35f);
    still->transform().localScale = {1.4f, 0.6f, 1};
    still->SetActive(false);
    fx->staticNormal1 = still;
    auto* p1 = GameObject::Create("Player1", players);
    AddSprite(p1, bank.player, ORDER_EFFECT - 2);
    p1->transform().localScale = {0.8f, 0.8f, 1};
    auto* pp = p1->AddComponent<game::NormalPlayerProperties>();
    pp->direction = game::NormalPlayerProperties::FaceDirection::Left;
    pp->parentTransform = players;
    auto* pAnim = p1->AddComponent<engine::Animation>();
    pAnim->AddClip(
        AnimationClip::FromSampler(
            1.4f,
            [](GameObject& g, float t) {
                g.transform().localPosition = {0, 0.05f * std::sin(t / 1.4f * 2 * PI), 0};
            },
            engine::WrapMode::Loop),
        "Idle");
    p1->SetActive(false);
    fx->p1Properties = pp;
    fx->NormalPlayersParent = players;
}

// The pause panel freezes the game clock as soon as it is on screen.
class PausePanel : public engine::Component {
public:
    void OnEnable() override {
        if (game::Timer::timer) game::Timer::timer->InPause();
    }
};

engine::Text* Caption(GameObject* parent, Vec2 pos, Vec2 size, const std::string& text,
                      float fontSize, uint32_t rgb = 0xFFE9A8, bool bold = true) {
    auto* t = ui::MakeLabel("Label", parent, {0.5f, 0.5f}, pos, size, text, fontSize,
                            engine::Color::Hex(rgb), bold);
    t->outline = bold ? 1.5f : 0.0f;
    return t;
}

// A button with a caption on its face.
engine::Button* LabelledButton(GameObject* parent, const char* name, Vec2 pos,
                               const std::string& text, std::function<void()> onClick,
                               float width = 150) {
    const SpriteBank& bank = SpriteBank::Get();
    auto* b = ui::MakeButton(name, parent, {0.5f, 0.5f}, pos, {width, 58}, bank.button,
                             std::move(onClick));
    Caption(&b->gameObject(), {0, 0}, {width, 58}, text, 22, 0xFFFFFF);
    return b;
}

void BuildPausePanel(game::Timer* timer) {
    const SpriteBank& bank = SpriteBank::Get();
    auto* canvas = ui::MakeCanvas("PauseCanvas", 4);
    auto* fade = ui::MakeDimmer("FadePanel", canvas, 0.6f);
    fade->SetActive(false);
    timer->FadePanel = fade;
    auto* panel = GameObject::Create("PauseUI", canvas);
    panel->AddComponent<engine::RectTransform>()->Stretch();
    panel->AddComponent<PausePanel>();
    auto* box = ui::MakeBox("Box", panel, {0.5f, 0.5f}, {0, 0}, {360, 420});
    ui::AddImage(box, bank.panel);
    Caption(box, {0, 160}, {300, 50}, "Paused", 34);
    LabelledButton(
        box, "Resume", {0, 80}, "Resume", [timer] { timer->Resume(); }, 220);
    LabelledButton(
        box, "Restart", {0, 10}, "Restart", [timer] { timer->Restart(); }, 220);
    LabelledButton(
        box, "Home", {0, -60}, "Home", [timer] { timer->Home(); }, 220);
    LabelledButton(
        box, "Music", {-56, -140}, "Music", [timer] { timer->Music(); }, 104);
    LabelledButton(
        box, "Sound", {56, -140}, "Sound", [timer] { timer->Sound(); }, 104);
    panel->SetActive(false);
    timer->PauseUI = panel;
}

void BuildResults(game::Timer* timer) {
    const SpriteBank& bank = SpriteBank::Get();
    auto* canvas = ui::MakeCanvas("ResultCanvas", 6);

    // Banners shown first, then the screens.
    auto* winBanner = ui::MakeBox("StarsUIWin", canvas, {0.5f, 0.5f}, {0, 60}, {380, 140});
    ui::AddImage(winBanner, bank.panel);
    Caption(winBanner, {0, 20}, {400, 60}, "Level Complete!", 36);
    Caption(winBanner, {0, -34}, {400, 30}, "Well played", 20, 0xD8D0FF, false);
    winBanner->SetActive(false);
    timer->StarsUIWin = winBanner;
    auto* loseBanner = ui::MakeBox("StarsUILose", canvas, {0.5f, 0.5f}, {0, 60}, {380, 140});
    ui::AddImage(loseBanner, bank.panel);
    Caption(loseBanner, {0, 20}, {400, 60}, "Out of time", 36);
    Caption(loseBanner, {0, -34}, {400, 30}, "So close!", 20, 0xD8D0FF, false);
    loseBanner->SetActive(false);
    timer->StarsUILose = loseBanner;

    auto* winScreen = GameObject::Create("WinUI", canvas);
    winScreen->AddComponent<engine::RectTransform>()->Stretch();
    ui::MakeDimmer("Dim", winScreen, 0.55f);
    auto* wbox = ui::MakeBox("Box", winScreen, {0.5f, 0.5f}, {0, 0}, {400, 470});
    ui::AddImage(wbox, bank.panel);
    Caption(wbox, {0, 190}, {360, 50}, "Level Complete!", 32);
    auto* win = winScreen->AddComponent<game::WinUI>();
    for (int i = 0; i < 3; ++i) {
        Vec2 at{float(i - 1) * 100, 110 + (i == 1 ? 14.0f : 0.0f)};
        auto* slot = ui::MakeBox("StarSlot", wbox, {0.5f, 0.5f}, at, {88, 88});
        ui::AddImage(slot, bank.starEmpty);
        auto* gold = ui::MakeBox("Stargold", wbox, {0.5f, 0.5f}, at, {88, 88});
        ui::AddImage(gold, bank.starFilled);
        gold->SetActive(false);
        win->Stargold.emplace_back(gold);
    }
    Caption(wbox, {-80, 30}, {160, 30}, "Score", 20, 0xD8D0FF, false);
    win->Score = Caption(wbox, {80, 30}, {160, 30}, "0", 24);
    Caption(wbox, {-80, -10}, {160, 30}, "Seconds left", 20, 0xD8D0FF, false);
    win->TimeBonus = Caption(wbox, {80, -10}, {160, 30}, "0", 24);
    Caption(wbox, {-80, -50}, {160, 30}, "Best", 20, 0xD8D0FF, false);
    win->Best = Caption(wbox, {80, -50}, {160, 30}, "0", 24);
    LabelledButton(
        wbox, "Restart", {-120, -170}, "Again", [timer] { timer->Restart(); }, 110);
    LabelledButton(
        wbox, "Home", {0, -170}, "Home", [timer] { timer->Home(); }, 110);
    LabelledButton(
        wbox, "Next", {120, -170}, "Next", [timer] { timer->Next(); }, 110);
    winScreen->SetActive(false);
    timer->WinUI = winScreen;

    auto* loseScreen = GameObject::Create("LoseUI", canvas);
    loseScreen->AddComponent<engine::RectTransform>()->Stretch();
    ui::MakeDimmer("Dim", loseScreen, 0.55f);
    auto* lbox = ui::MakeBox("Box", loseScreen, {0.5f, 0.5f}, {0, 0}, {400, 360});
    ui::AddImage(lbox, bank.panel);
    Caption(lbox, {0, 130}, {360, 50}, "Level Failed", 32);
    auto* lose = loseScreen->AddComponent<game::LoseUI>();
    Caption(lbox, {-80, 50}, {160, 30}, "Score", 20, 0xD8D0FF, false);
    lose->Score = Caption(lbox, {80, 50}, {160, 30}, "0", 24);
    Caption(lbox, {-80, 10}, {160, 30}, "Best", 20, 0xD8D0FF, false);
    lose->Best = Caption(lbox, {80, 10}, {160, 30}, "0", 24);
    LabelledButton(
        lbox, "Restart", {-80, -110}, "Again", [timer] { timer->Restart(); }, 140);
    LabelledButton(
        lbox, "Home", {80, -110}, "Home", [timer] { timer->Home(); }, 140);
    loseScreen->SetActive(false);
    timer->LoseUI = loseScreen;
}

} // namespace

GameObject* MakeCell() {
    const SpriteBank& bank = SpriteBank::Get();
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
    clip->AddEvent(0.15f, [](GameObject& g) {
        if (auto* c = g.GetComponent<game::CellObj>()) c->SetSpriteEvent();
    });
    anim->AddClip(clip, "CellChangeSprite");
    root->AddComponent<game::CellObj>();
    return root;
}

GameObject* MakeColourJewel() {
    return MakeJewelWith("Jewel", SpriteBank::Get().jewels[0], 0);
}

GameObject* MakeMultiColourJewel() {
    auto* obj = MakeJewelWith("JewelColor", SpriteBank::Get().multiColour, 8);
    obj->GetComponent<game::JewelObj>()->jewel.JewelPower = game::GameController::MAGIC;
    return obj;
}

GameObject* MakeStar() {
    return MakeJewelWith("JewelStar", SpriteBank::Get().star, 99);
}

void BuildPlayScene() {
    const SpriteBank& bank = SpriteBank::Get();

    auto* background = GameObject::Create("Background");
    int bg = game::PLayerInfo::BACKGROUND;
    AddSprite(background, bank.Background(bg), ORDER_BACKGROUND);

    auto* camObj = GameObject::Create("Main Camera");
    camObj->transform().localPosition = {0, 0, -10};
    camObj->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Hex(0x1B1035);
    camObj->AddComponent<game::CameraFit>()->cover = background;

    auto* board = GameObject::Create("Board");
    board->transform().localPosition = {BOARD_ORIGIN, 0};
    auto* cells = GameObject::Create("Cells", board);
    auto* frame = GameObject::Create("Frame", board);
    auto* crashes = GameObject::Create("Crashes", board);
    auto* jewels = GameObject::Create("Jewels", board);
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
    spawner->StarEffect = BuildStarEffect(effects, board);

    controller->AddComponent<game::Supporter>();
    auto* fx = controller->AddComponent<game::EffectSpawner>();
    fx->parent = effects;
    fx->JewelCrashParent = crashes;
    fx->EffectPrefabs.resize(13);
    fx->EffectPrefabs[0] = MakeCrashBurst;
    fx->EffectPrefabs[2] = MakeSparkle;
    fx->EffectPrefabs[1] = [] {
        return MakeFading("Boom", SpriteBank::Get().bombBurst, ORDER_EFFECT, 0.5f, 0.4f, 1.1f);
    };
    fx->EffectPrefabs[4] = MakeScorePopup;
    fx->EffectPrefabs[5] = [] { return MakeMark(SpriteBank::Get().powerMarks[2]); };
    fx->EffectPrefabs[6] = [] {
        return MakeFading("FireArrow", SpriteBank::Get().bolt, ORDER_EFFECT, 0.4f, 1.0f, 4.0f,
                          engine::Color::Hex(0xFFD27A));
    };
    fx->EffectPrefabs[7] = [] { return MakeMark(SpriteBank::Get().powerMarks[4]); };
    fx->EffectPrefabs[8] = MakeStarBurst;
    fx->EffectPrefabs[11] = [] {
        auto* b = GameObject::Create("MGE");
        AddSprite(b, SpriteBank::Get().bolt, ORDER_EFFECT + 1);
        return b;
    };
    fx->EffectPrefabs[12] = [] {
        auto* s = GameObject::Create("MiniStar");
        AddSprite(s, SpriteBank::Get().miniStar, ORDER_EFFECT);
        return s;
    };
    auto* starParents = GameObject::Create("StarParents");
    fx->StarParents = starParents;
    fx->redglass = MakeGlassFlash()->GetComponent<engine::Animation>();
    fx->EffectPrefabs[9] = [] { return MakeBreak(engine::Color::Hex(0xBFEFFF)); };
    fx->EffectPrefabs[10] = [] { return MakeBreak(engine::Color::Hex(0xF5C46A)); };
    auto* timer = controller->AddComponent<game::Timer>();
    controller->AddComponent<game::PLayerInfo>();
    gc->boosterInstruction = controller->AddComponent<game::BoosterInstruction>();
    auto* dropObj = GameObject::Create("Drop", controller);
    auto* drop = dropObj->AddComponent<game::SpawnController>();
    drop->SetEnabled(false);
    gc->drop = drop;

    auto* selector = GameObject::Create("Selector", jewels);
    AddSprite(selector, bank.selector, ORDER_SELECTOR);
    selector->SetActive(false);
    gc->Selector = selector;

    // The input blocker: in front of every jewel, so the point test finds it instead.
    auto* blocker = GameObject::Create("NoSelect", board);
    blocker->transform().localPosition = {3, 4, -1};
    blocker->AddComponent<engine::BoxCollider2D>()->size = {7.6f, 9.6f};
    blocker->AddComponent<engine::SpriteRenderer>()->sortingOrder = ORDER_BLOCKER;
    timer->NoSelect = blocker;
    auto* nomove = GameObject::Create("Nomove", effects);
    auto* nomoveText = nomove->AddComponent<engine::TextMesh>();
    nomoveText->text = "No more moves!";
    nomoveText->characterSize = 0.55f;
    nomoveText->outline = 0.05f;
    nomoveText->sortingOrder = ORDER_EFFECT;
    nomove->SetActive(false);
    timer->Nomove = nomove;

    BuildTopBar(timer, gc, fx);
    fx->sliderObject = gc->healthSlider ? &gc->healthSlider->gameObject() : nullptr;
    BuildCharacters(fx, camObj->GetComponent<game::CameraFit>());
    BuildFirstLevelPopup(gc);
    BuildPausePanel(timer);
    BuildResults(timer);
}

} // namespace scenes
