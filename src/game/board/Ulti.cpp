/*
 * Moves board objects and joins half-lines of jewels. The MoveTo variants differ in start point, z
 * and activation, and end in PlayMove, which builds a new clip per move and has it removed
 * afterwards. IEDrop moves a jewel itself, frame by frame, and compares the jewel's JewelPosition
 * with its own target to notice that a later fall has taken over.
 */
#include "game/board/Ulti.hpp"

#include "engine/Animation.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Time.hpp"

namespace game {

namespace {

void PlayMove(engine::GameObject* obj, engine::Vec2 from, engine::Vec2 to, float duration,
              const float* z) {
    auto* anim = obj->GetComponent<engine::Animation>();
    if (!anim) anim = obj->AddComponent<engine::Animation>();
    // The last curve of an earlier move switches the Animation off, so it has to be enabled again
    // before each new move.
    anim->SetEnabled(true);
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = duration;
    using engine::AnimationClip;
    using engine::AnimProperty;
    clip->curves.push_back(AnimationClip::Linear(AnimProperty::LocalX, duration, from.x, to.x));
    clip->curves.push_back(AnimationClip::Linear(AnimProperty::LocalY, duration, from.y, to.y));
    // A curve from z to z pins the depth for the whole move. With a null pointer there is no such
    // curve and the clip leaves z alone.
    if (z) clip->curves.push_back(AnimationClip::Linear(AnimProperty::LocalZ, duration, *z, *z));
    clip->curves.push_back(AnimationClip::Linear(AnimProperty::Enabled, duration, 1, 0));
    anim->AddClip(clip, "Moveto");
    anim->Play("Moveto");
    // The clip is dropped once its time is over, unless a newer move has taken its name.
    engine::Ref<engine::Animation> ref = anim;
    // Held weakly, so the waiting callback does not keep a replaced clip alive; lock then gives
    // null and nothing is removed.
    std::weak_ptr<engine::AnimationClip> weak = clip;
    anim->Invoke(
        [ref, weak] {
            auto c = weak.lock();
            if (ref && c && ref->GetClip("Moveto") == c && !ref->IsPlaying("Moveto"))
                ref->RemoveClip("Moveto");
        },
        duration);
}

} // namespace

void Ulti::MoveTo(engine::GameObject* obj, engine::Vec2 NewPos, float duration) {
    if (!obj) return;
    obj->SetActive(true);
    PlayMove(obj, obj->transform().localPosition.xy(), NewPos, duration, nullptr);
}

void Ulti::MoveTo(engine::GameObject* obj, engine::Vec2 NewPos, float duration, float z) {
    if (!obj) return;
    // The address of the parameter is enough, as PlayMove reads z before it returns and stores no
    // pointer to it.
    PlayMove(obj, obj->transform().localPosition.xy(), NewPos, duration, &z);
}

void Ulti::MoveTo(engine::GameObject* obj, engine::Vec2 startpos, engine::Vec2 NewPos,
                  float duration, float z) {
    if (!obj) return;
    PlayMove(obj, startpos, NewPos, duration, &z);
}

engine::Routine Ulti::IEDrop(engine::Ref<engine::GameObject> obj, engine::Vec2 NewPos,
                             float speed) {
    if (!obj) co_return;
    engine::Ref<JewelObj> jewel = obj->GetComponent<JewelObj>();
    engine::Ref<engine::BoxCollider2D> collider = obj->GetComponent<engine::BoxCollider2D>();
    // The collider stays off and isMove stays set until 0.2 s after landing. If this fall gives
    // way, both are left so for the fall that replaces it.
    if (collider) collider->SetEnabled(false);
    if (jewel) jewel->isMove = true;
    // A later gravity pass may give the jewel a lower square while it still falls or waits
    // after landing; that pass starts a fall of its own, and this one gives way to it.
    auto superseded = [&] { return jewel && jewel->jewel.JewelPosition != NewPos; };
    // Only y changes during the fall, and the last 0.1 is covered by the snap below. At speed 10
    // and 0.02 s per frame, each step is 0.2. A jewel already at or below its target lands at
    // once.
    while (obj && obj->transform().localPosition.y - NewPos.y > 0.1f) {
        if (superseded()) co_return;
        obj->transform().localPosition.y -= engine::Time::smoothDeltaTime * speed;
        co_await engine::NextFrame{};
    }
    if (!obj || superseded()) co_return;
    obj->transform().localPosition = {NewPos.x, NewPos.y, 0};
    if (jewel) {
        jewel->Bounce();
        jewel->RuleChecker();
    }
    co_await engine::WaitForSeconds{0.2f};
    // Tested again because the jewel may have been destroyed or sent lower during the wait.
    if (collider && !superseded()) {
        collider->SetEnabled(true);
        if (jewel) jewel->isMove = false;
    }
}

// Suits half-lines listed from the middle outward: l1 = a, b, bonus m and l2 = c, d give b, a, m,
// c, d, which is the order along the line.
JewelList Ulti::ListPlus(const JewelList& l1, const JewelList& l2, JewelObj* bonus) {
    JewelList out;
    out.reserve(l1.size() + l2.size() + 1);
    for (auto it = l1.rbegin(); it != l1.rend(); ++it)
        out.push_back(*it);
    if (bonus) out.emplace_back(bonus);
    for (const auto& j : l2)
        out.push_back(j);
    return out;
}

} // namespace game
