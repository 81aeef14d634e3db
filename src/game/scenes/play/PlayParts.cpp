/*
 * Small animation and sprite helpers shared by the play screen's builders.
 */
#include "game/scenes/play/PlayParts.hpp"

#include <cmath>

namespace scenes::play {

using engine::GameObject;

float OutBack(float t) {
    float u = t - 1;
    // Gives 0 at t = 0 and 1 at t = 1, passing 1 on the way: t = 0.5 gives about 1.09, and the
    // peak is about 1.10 near t = 0.58.
    return 1 + 2.70158f * u * u * u + 1.70158f * u * u;
}

std::shared_ptr<engine::AnimationClip> ScalePulse(float period, float base, float amplitude) {
    return engine::AnimationClip::FromSampler(
        period,
        [=](GameObject& g, float t) {
            float s = base + amplitude * std::sin(t / period * 2 * PI);
            g.transform().localScale = {s, s, 1};
        },
        engine::WrapMode::Loop);
}

engine::SpriteRenderer* AddSprite(GameObject* obj, const engine::Sprite& s, int order) {
    auto* r = obj->AddComponent<engine::SpriteRenderer>();
    r->sprite = s;
    r->sortingOrder = order;
    return r;
}

void PlayOnEnable::OnEnable() {
    if (auto* a = GetComponent<engine::Animation>()) {
        // Enabled first, so a disabled Animation plays too.
        a->SetEnabled(true);
        a->Play(clip);
    }
}

} // namespace scenes::play
