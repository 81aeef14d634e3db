#include "game/scenes/play/PlayParts.hpp"

#include "engine/UI.hpp"
#include "game/flow/EffectSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/MultiResolution.hpp"

namespace scenes::play {

using engine::AnimationClip;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

void BuildTopBar(game::Timer* timer, game::GameController* gc, game::EffectSpawner* fx) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    using namespace ui;
    auto* canvas = MakeCanvas("TopUI", 1);
    auto* bar = GameObject::Create("TopUIParent", canvas);
    bar->AddComponent<engine::RectTransform>()->Stretch();
    timer->TopUIParent = bar;

    auto* panel = MakeBox("Bar", bar, {0.5f, 1}, {0, -48}, {464, 84});
    AddImage(panel, bank.panel, engine::Color::Hex(0xFFFFFF, 0.92f));
    // The bar narrows with narrow screens and keeps its designed width on wide ones, so the
    // pause button stays centred between the level and the clock.
    panel->AddComponent<game::MultiResolution>()->widens = false;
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
               [timer] { timer->Pause(); })
        ->GetComponent<engine::Image>()
        ->preserveAspect = true;

    // Boss health, shown on boss fights only.
    auto* boss = MakeBox("BossHealth", bar, {0.5f, 1}, {70, -112}, {240, 24});
    AddImage(boss, bank.barFrame);
    // Off the middle, so on phones narrower than 3:5 it would run off the right edge: it
    // narrows with them as the top bar does.
    boss->AddComponent<game::MultiResolution>()->widens = false;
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

    // The booster row under the board, with the energy bar and the best score between; it
    // sits clear of the banner strip at the bottom of the screen (40 units high), the buttons'
    // corner badges and an armed button's glow included.
    auto* row = MakeBox("BoosterRow", bar, {0.5f, 0}, {0, 90}, {440, 84});
    // Like the bar: narrower on narrow screens, never stretched, so each badge stays on its icon.
    row->AddComponent<game::MultiResolution>()->widens = false;
    // The extras' buttons join the row in BoosterRow.cpp.
    fx->best = MakeLabel("BestText", row, {0.5f, 0.5f}, {-40, 22}, {150, 26}, "0", 18,
                         engine::Color::Hex(0xFFE9A8));
    MakeLabel("BestCaption", row, {0.5f, 0.5f}, {-40, 22}, {150, 26}, "Best", 14,
              engine::Color::Hex(0xD8D0FF), false)
        ->halign = engine::HAlign::Left;
    auto* energyFrame = MakeBox("EnergyFrame", row, {0.5f, 0.5f}, {-40, -12}, {150, 20});
    AddImage(energyFrame, bank.barFrame);
    auto* energy =
        AddImage(MakeBox("Energy", energyFrame, {0.5f, 0.5f}, {0, 0}, {142, 13}), bank.energyFill);
    energy->fillMethod = engine::Image::FillMethod::Horizontal;
    energy->SetFillAmount(0);
    fx->Energy = energy;
}

} // namespace scenes::play
