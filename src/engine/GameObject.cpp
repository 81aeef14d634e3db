/*
 * Ties objects, components and transforms into a tree and passes the shared bookkeeping to the
 * current World: finding objects, queued destruction, routines and delayed calls. An object owns
 * its components, while parent and child transforms hold plain pointers to one another, so both
 * ends must change together. Effective activity is worked out up the parent chain and cached until
 * a shared generation counter moves. World placement is not stored: it is computed from the local
 * values of a transform and its ancestors whenever it is asked for.
 */
#include "engine/GameObject.hpp"

#include "engine/World.hpp"

#include <cassert>
#include <cmath>

namespace engine {

namespace {
// An engine must exist before any call that comes through here: the check is an assert, which
// NDEBUG builds leave out.
World& TheWorld() {
    World* w = World::Current();
    assert(w && "No engine exists. Create an engine::Engine before making objects.");
    return *w;
}
} // namespace

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    GameObject* obj = TheWorld().NewObject(std::move(name));
    if (parent) obj->transform_.SetParent(&parent->transform_, false);
    return obj;
}

GameObject* GameObject::Find(std::string_view name) {
    return TheWorld().FindObject(name);
}

// Works the answer out only when the cached one is from an older generation. Ancestors asked on
// the way refresh their own caches too, so a sibling asked next stops at the parent. Objects start
// at generation 0 and the counter at 1, so the first call computes.
bool GameObject::activeInHierarchy() const {
    if (activeGeneration_ != activityGeneration_) {
        const Transform* parent = transform_.parent_;
        activeCached_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
        activeGeneration_ = activityGeneration_;
    }
    return activeCached_;
}

void GameObject::SetActive(bool value) {
    TheWorld().SetActive(*this, value);
}

// The owner is set and the component stored before the world hears of it, so code run from that
// call finds both in place. The reference is taken first because the move empties the pointer.
void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    TheWorld().OnComponentAttached(c);
}

GameObject* GameObject::Child(int index) const {
    Transform* t = transform_.GetChild(index);
    return t ? &t->gameObject() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (Transform* t : transform_.children_)
        if (t->gameObject().name == childName) return &t->gameObject();
    return nullptr;
}

// Parenting happens before EndBuild, so Awake and OnEnable, which wait for the tree to be
// finished, already see the root under its parent. A template that returns null gives null, and
// the build is still closed.
GameObject* Instantiate(const Template& tmpl, GameObject* parent) {
    World& w = TheWorld();
    w.BeginBuild();
    GameObject* root = tmpl();
    if (root && parent) root->transform().SetParent(&parent->transform(), false);
    w.EndBuild();
    return root;
}

GameObject* Instantiate(const Template& tmpl, Vec3 position, GameObject* parent) {
    World& w = TheWorld();
    w.BeginBuild();
    GameObject* root = tmpl();
    if (root) {
        if (parent) root->transform().SetParent(&parent->transform(), false);
        // Comes after SetParent because the position is in world space and is converted through
        // the parent set at that moment.
        root->transform().SetPosition(position);
    }
    w.EndBuild();
    return root;
}

void Destroy(GameObject* object, float delay) {
    if (!object || !object->Alive()) return;
    if (delay > 0)
        TheWorld().QueueDestroyDelayed(*object, delay);
    else
        TheWorld().QueueDestroy(*object);
}

void Destroy(Component* component) {
    if (component && component->Alive()) TheWorld().QueueDestroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) TheWorld().MarkDontDestroyOnLoad(*object);
}

// The flag goes on the root, where runsInBackground() looks for it, so passing a child marks its
// whole tree.
void KeepRunningInBackground(GameObject* object) {
    if (object) object->transform().root().gameObject().runsInBackground_ = true;
}

bool GameObject::runsInBackground() const {
    const Transform* t = &transform_;
    while (t->parent())
        t = t->parent();
    return t->gameObject().runsInBackground_;
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool value) {
    TheWorld().SetComponentEnabled(*this, value);
}

// A component queued for destruction counts as inactive at once, even while it still exists.
bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyQueued_ && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return TheWorld().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    TheWorld().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    TheWorld().StopRoutinesOf(*this);
}

void Component::Invoke(std::function<void()> fn, float delay) {
    TheWorld().Invoke(*this, std::move(fn), delay);
}

void Component::CancelInvoke() {
    TheWorld().CancelInvokes(*this);
}

bool Component::IsInvoking() const {
    return TheWorld().HasInvokes(*this);
}

// ---------------------------------------------------------------- Transform

namespace {
constexpr float DEG = 3.14159265358979f / 180.0f;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i] == this) return int(i);
    return 0;
}

// The order of children_ is what GetChild and the depth-first searches follow, so this also shifts
// later siblings down by one: A in [A, B, C] gives [B, C, A].
void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    std::erase(sib, this);
    sib.push_back(this);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    GameObject::ActivityChanged();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* t = newParent; t; t = t->parent_)
        assert(t != this && "SetParent would make an object its own ancestor.");
    // Read before detaching, while the old ancestors still count towards the result.
    Vec3 world = position();
    Vec2 worldScale = lossyScale();
    float worldRot = rotation();
    bool wasActive = owner_.activeInHierarchy();
    DetachFromParent();
    parent_ = newParent;
    // Needed besides the call in DetachFromParent, which returns early for an object that had no
    // parent.
    GameObject::ActivityChanged();
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        // Divides the parent's share out again: world scale 6 under a parent of scale 2 is stored
        // as 3, and world rotation 90 under 30 as 60. A parent scale of 0 cannot be divided out,
        // so the world scale is stored as it is.
        Vec2 ps = newParent ? newParent->lossyScale() : Vec2{1, 1};
        localScale.x = ps.x != 0 ? worldScale.x / ps.x : worldScale.x;
        localScale.y = ps.y != 0 ? worldScale.y / ps.y : worldScale.y;
        localRotation = worldRot - (newParent ? newParent->rotation() : 0.0f);
        SetPosition(world);
    }
    // Moving under an inactive parent (or out from under one) changes effective activity.
    bool isActive = owner_.activeInHierarchy();
    if (wasActive != isActive && World::Current())
        World::Current()->OnActivityChanged(owner_, isActive);
}

// Multiplies axis by axis and leaves rotation out of account.
Vec2 Transform::lossyScale() const {
    Vec2 s{localScale.x, localScale.y};
    for (const Transform* t = parent_; t; t = t->parent_) {
        s.x *= t->localScale.x;
        s.y *= t->localScale.y;
    }
    return s;
}

float Transform::rotation() const {
    float r = localRotation;
    for (const Transform* t = parent_; t; t = t->parent_)
        r += t->localRotation;
    return r;
}

// Each level scales, then rotates, then moves, from this transform up to the root. With scale 2,
// rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vec2 Transform::TransformPoint(Vec2 local) const {
    Vec2 p = local;
    for (const Transform* t = this; t; t = t->parent_) {
        float sx = p.x * t->localScale.x, sy = p.y * t->localScale.y;
        if (t->localRotation != 0) {
            float c = std::cos(t->localRotation * DEG), s = std::sin(t->localRotation * DEG);
            p = {sx * c - sy * s, sx * s + sy * c};
        } else {
            p = {sx, sy};
        }
        p = p + t->localPosition.xy();
    }
    return p;
}

// Undoes TransformPoint: the recursion handles the root first, then each level takes back the
// move, the rotation and the scale, in that order. An axis with scale 0 has no inverse and gives
// 0.
Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = p - localPosition.xy();
    if (localRotation != 0) {
        float c = std::cos(-localRotation * DEG), s = std::sin(-localRotation * DEG);
        p = {p.x * c - p.y * s, p.x * s + p.y * c};
    }
    p.x = localScale.x != 0 ? p.x / localScale.x : 0;
    p.y = localScale.y != 0 ? p.y / localScale.y : 0;
    return p;
}

Vec3 Transform::position() const {
    Vec2 xy = parent_ ? parent_->TransformPoint(localPosition.xy()) : localPosition.xy();
    float z = localPosition.z;
    for (const Transform* t = parent_; t; t = t->parent_)
        z += t->localPosition.z;
    return {xy, z};
}

// Depth is only added along the chain, without scale or rotation, so it is subtracted here: world
// z 5 under ancestors that add up to 2 is stored as 3.
void Transform::SetPosition(Vec3 world) {
    float parentZ = 0;
    for (const Transform* t = parent_; t; t = t->parent_)
        parentZ += t->localPosition.z;
    Vec2 local = parent_ ? parent_->InverseTransformPoint(world.xy()) : world.xy();
    localPosition = {local, world.z - parentZ};
}

} // namespace engine
