#include "game/scenes/SplashScene.hpp"

#include "engine/Renderer.hpp"
#include "game/progress/LoadWaiting.hpp"
#include "game/scenes/Persistent.hpp"
#include "game/scenes/SpriteBank.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/CameraFit.hpp"

namespace scenes {

using engine::GameObject;

void BuildSplashScene() {
    const SpriteBank& bank = SpriteBank::Get();
    using namespace ui;
    BuildPersistentControllers();

    auto* background = GameObject::Create("Background");
    auto* bg = background->AddComponent<engine::SpriteRenderer>();
    bg->sprite = bank.Background(0);
    bg->sortingOrder = -100;
    auto* camObj = GameObject::Create("Main Camera");
    camObj->transform().localPosition = {0, 0, -10};
    camObj->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Hex(0x140E3A);
    camObj->AddComponent<game::CameraFit>()->cover = background;

    auto* canvas = MakeCanvas("SplashUI", 0);
    auto* logo = MakeBox("Logo", canvas, {0.5f, 0.5f}, {0, 150}, {360, 120});
    for (int i = 0; i < 3; ++i)
        AddImage(MakeBox("Jewel", logo, {0.5f, 0.5f}, {float(i - 1) * 84, 20}, {76, 76}),
                 bank.jewels[size_t(i * 2)]);
    Caption(canvas, {0, 40}, {440, 80}, "Glimmerfizz", 54);

    auto* frame = MakeBox("LoadBar", canvas, {0.5f, 0.5f}, {0, -150}, {300, 30});
    AddImage(frame, bank.barFrame);
    auto* fill = AddImage(MakeBox("Fill", frame, {0.5f, 0.5f}, {0, 0}, {292, 22}), bank.timeFill);
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0);
    Caption(canvas, {0, -195}, {300, 30}, "Loading...", 18, 0xE8E2FF, false);

    auto* loader = GameObject::Create("LoadWaiting");
    loader->AddComponent<game::LoadWaiting>()->loadbar = fill;
}

} // namespace scenes
