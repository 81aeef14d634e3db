#include "game/scenes/play/PlayParts.hpp"

#include "engine/UI.hpp"
#include "game/flow/Timer.hpp"
#include "game/scenes/SoundMusicToggles.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/Resolution.hpp"

namespace scenes::play {

using engine::AnimationClip;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using ui::Caption;
using ui::LabelledButton;

namespace {

// The pause panel freezes the game clock as soon as it is on screen.
class PausePanel : public engine::Component {
public:
    void OnEnable() override {
        if (game::Timer::timer) game::Timer::timer->InPause();
    }
};

} // namespace

void BuildPausePanel(game::Timer* timer) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* canvas = ui::MakeCanvas("PauseCanvas", 4);
    auto* fade = ui::MakeDimmer("FadePanel", canvas, 0.6f);
    fade->SetActive(false);
    timer->FadePanel = fade;
    auto* panel = GameObject::Create("PauseUI", canvas);
    panel->AddComponent<engine::RectTransform>()->Stretch();
    panel->AddComponent<PausePanel>();
    auto* box = ui::MakeBox("Box", panel, {0.5f, 0.5f}, {0, 0}, {360, 420});
    box->AddComponent<game::Resolution>();
    ui::AddImage(box, bank.panel);
    Caption(box, {0, 160}, {300, 50}, "Paused", 34);
    LabelledButton(
        box, "Resume", {0, 80}, "Resume", [timer] { timer->Resume(); }, 220);
    LabelledButton(
        box, "Restart", {0, 10}, "Restart", [timer] { timer->Restart(); }, 220);
    LabelledButton(
        box, "Home", {0, -60}, "Home", [timer] { timer->Home(); }, 220);
    // The toggles live on the canvas, which is always active, so the stored settings reach the
    // players when the play screen starts, not only when the panel first opens.
    BuildSoundMusicToggles(canvas, box, {-56, -140}, {56, -140});
    // Drawn over any popup it was opened above: the back key resumes.
    panel->AddComponent<engine::BackKeyTarget>()->onBack = [timer] { timer->Resume(); };
    panel->SetActive(false);
    timer->PauseUI = panel;
}

} // namespace scenes::play
