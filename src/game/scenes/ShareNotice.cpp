#include "game/scenes/ShareNotice.hpp"

#include "engine/Time.hpp"

#include "engine/UI.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/Resolution.hpp"
#include <algorithm>

namespace scenes {

namespace {

constexpr float SHOWN_SECONDS = 2.0f;
constexpr float FADE_SECONDS = 0.4f;

// Fades the notice out in real time (the game may be paused behind it), then removes it.
class NoticeFade : public engine::Component {
public:
    float age = 0;
    // Shown still for a while, then fading.
    double UpdateDueIn() const override { return std::max(0.0, double(SHOWN_SECONDS - age)); }
    void Update() override {
        age += engine::Time::unscaledDeltaTime;
        auto* group = GetComponent<engine::CanvasGroup>();
        if (group && age > SHOWN_SECONDS)
            group->alpha = std::max(0.0f, 1 - (age - SHOWN_SECONDS) / FADE_SECONDS);
        if (age > SHOWN_SECONDS + FADE_SECONDS) engine::Destroy(&gameObject());
    }
};

} // namespace

void ShowNotice(const std::string& text) {
    // The last notice, if it still exists, gives way to the new one.
    if (engine::GameObject* old = engine::GameObject::Find("ShareNotice")) engine::Destroy(old);
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* canvas = ui::MakeCanvas("ShareNotice", 60);
    engine::DontDestroyOnLoad(canvas);
    auto* group = canvas->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    canvas->AddComponent<NoticeFade>();
    auto* box = ui::MakeBox("Box", canvas, {0.5f, 0}, {0, 150}, {400, 54});
    box->AddComponent<game::Resolution>();
    ui::AddImage(box, bank.panel, engine::Color::Hex(0xFFFFFF, 0.95f))->raycastTarget = false;
    ui::MakeLabel("Text", box, {0.5f, 0.5f}, {0, 0}, {380, 54}, text, 21,
                  engine::Color::Hex(0xFFF4C2));
}

} // namespace scenes
