/*
 * Builds the notice shown ahead of a boss fight and leaves it switched off in the spawner's
 * bossInfo field. The bubble is created with an empty sprite and takes its picture from the boss
 * art when it is first enabled, so building the popup does not ask for that art. The button and
 * the back key both end in HideBossLevelInfo.
 */
#include "game/scenes/play/PlayParts.hpp"

#include "engine/UI.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/Resolution.hpp"

namespace scenes::play {

using engine::AnimationClip;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The bubble's picture, fetched when the popup first shows: only boss levels show it.
class BubbleLook : public engine::Component {
public:
    void OnEnable() override {
        auto* image = GetComponent<engine::Image>();
        // Later showings find the sprite already set and keep it.
        if (image && !image->sprite) image->sprite = art::SpriteBank::Get().Boss().bubble;
    }
};

} // namespace

// The boss information popup, shown before a boss fight begins.
void BuildBossInfoPopup(game::EffectSpawner* fx) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* infoCanvas = ui::MakeCanvas("BossInfoUI", 3);
    auto* info = GameObject::Create("BossInfo", infoCanvas);
    info->AddComponent<engine::RectTransform>()->Stretch();
    ui::MakeDimmer("Dim", info, 0.45f);
    auto* bubble = ui::MakeBox("Bubble", info, {0.5f, 0.5f}, {0, 20}, {400, 220});
    bubble->AddComponent<game::Resolution>();
    ui::AddImage(bubble, engine::Sprite{});
    bubble->AddComponent<BubbleLook>();
    auto* text =
        ui::MakeLabel("Text", bubble, {0.5f, 0.5f}, {0, 30}, {360, 110},
                      "Boss fight!\nEvery cleared jewel hits the boss.\nFill its bar to win.", 20,
                      engine::Color::Hex(0x3A2A6B), true);
    text->outline = 0;
    // The handlers run long after this call returns, so they hold a Ref and test it before each
    // use.
    engine::Ref<game::EffectSpawner> fxRef = fx;
    ui::MakeButton("Close", bubble, {0.5f, 0}, {0, 52}, {170, 58}, bank.button, [fxRef] {
        if (fxRef) fxRef->HideBossLevelInfo();
    });
    // The label is a sibling of the button, not its child: move or resize both together.
    ui::MakeLabel("CloseText", bubble, {0.5f, 0}, {0, 52}, {170, 58}, "Fight!", 24);
    info->AddComponent<engine::BackKeyTarget>()->onBack = [fxRef] {
        if (fxRef) fxRef->HideBossLevelInfo();
    };
    info->SetActive(false);
    fx->bossInfo = info;
}

} // namespace scenes::play
