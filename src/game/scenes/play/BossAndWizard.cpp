#include "game/scenes/play/PlayParts.hpp"

#include "engine/UI.hpp"
#include "game/flow/BossIdentity.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/NormalPlayerProperties.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/CameraFit.hpp"

#include <cmath>

namespace scenes::play {

using engine::AnimationClip;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// A boss fight needs room above the board: the view grows and rises while the boss is shown.
class BossStage : public engine::Component {
public:
    engine::Ref<game::CameraFit> fit;
    void OnEnable() override {
        if (!fit) return;
        fit->region = BOSS_REGION;
        fit->offset = BOSS_REGION_CENTRE;
        fit->Fit();
    }
    void OnDisable() override {
        if (!fit) return;
        fit->region = PLAY_REGION;
        fit->offset = PLAY_REGION_CENTRE;
    }
};

// Shows the boss picture of the boss's number each time it appears.
class BossLook : public engine::Component {
public:
    void OnEnable() override {
        auto* id = GetComponent<game::BossIdentity>();
        auto* r = GetComponent<engine::SpriteRenderer>();
        if (!id || !r) return;
        r->sprite =
            art::SpriteBank::Get().Boss().bosses[game::BossIdentity::LookIndex(id->BossNumber, 5)];
        // A boss throws the screen crack later on.
        art::SpriteBank::Get().PrepareCrackedGlass();
    }
};

// The screen crack's picture, fetched the first time it shows: only boss levels ever show it,
// and their boss has it drawn in the background beforehand.
class CrackLook : public engine::Component {
public:
    void OnEnable() override {
        auto* image = GetComponent<engine::Image>();
        if (image && !image->sprite) image->sprite = art::SpriteBank::Get().CrackedGlass();
    }
};

} // namespace

void BuildCharacters(game::EffectSpawner* fx, game::CameraFit* fit) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* root = GameObject::Create("Characters");

    // The boss, above the board on boss levels.
    auto* topBg = GameObject::Create("TopBackground", root);
    topBg->transform().localPosition = {-1.6f, 5.9f, 1};
    AddSprite(topBg, bank.glow, ORDER_BACKGROUND + 1)->color = engine::Color::Hex(0xFF7AA8, 0.55f);
    auto* bgAnim = topBg->AddComponent<engine::Animation>();
    auto pulse = ScalePulse(2.0f, 2.2f, 0.25f);
    pulse->rest = engine::Rest::WhenIdle;
    bgAnim->AddClip(pulse, "Pulse");
    topBg->AddComponent<PlayOnEnable>()->clip = "Pulse";
    topBg->SetActive(false);

    auto* boss = GameObject::Create("Boss", root);
    boss->transform().localPosition = {-1.6f, 5.9f, 0};
    // The picture comes with the boss (BossLook): only boss levels draw it.
    AddSprite(boss, engine::Sprite{}, ORDER_EFFECT - 2);
    auto* id = boss->AddComponent<game::BossIdentity>();
    id->TopBackground = topBg;
    boss->AddComponent<BossLook>();
    boss->AddComponent<BossStage>()->fit = fit;
    auto* anim = boss->AddComponent<engine::Animation>();
    auto idle = AnimationClip::FromSampler(
        1.6f,
        [](GameObject& g, float t) {
            float u = t / 1.6f * 2 * PI;
            g.transform().localPosition = {-1.6f, 5.9f + 0.06f * std::sin(u), 0};
            g.transform().localScale = {1 + 0.03f * std::sin(u * 2), 1 - 0.03f * std::sin(u * 2),
                                        1};
        },
        engine::WrapMode::Loop);
    idle->rest = engine::Rest::WhenIdle;
    anim->AddClip(idle, "Idle");
    // A hit: the hurt picture, a shake, then back to idling.
    auto hit = AnimationClip::FromSampler(0.35f, [](GameObject& g, float t) {
        auto* r = g.GetComponent<engine::SpriteRenderer>();
        auto* b = g.GetComponent<game::BossIdentity>();
        if (r && b) {
            size_t n = game::BossIdentity::LookIndex(b->BossNumber, 5);
            const art::SpriteBank::BossArt& art = art::SpriteBank::Get().Boss();
            r->sprite = t < 0.3f ? art.bossesHurt[n] : art.bosses[n];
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
    ui::AddImage(crack, engine::Sprite{})->raycastTarget = false;
    crack->AddComponent<CrackLook>();
    crack->SetActive(false);
    overlay->SetActive(false);
    id->CrackedGlass = crack;

    BuildBossInfoPopup(fx);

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
    auto bob = AnimationClip::FromSampler(
        1.4f,
        [](GameObject& g, float t) {
            g.transform().localPosition = {0, 0.05f * std::sin(t / 1.4f * 2 * PI), 0};
        },
        engine::WrapMode::Loop);
    bob->rest = engine::Rest::WhenIdle;
    pAnim->AddClip(bob, "Idle");
    p1->SetActive(false);
    fx->p1Properties = pp;
    fx->NormalPlayersParent = players;
}

} // namespace scenes::play
