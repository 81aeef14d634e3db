#pragma once
// Placement of a GameObject: local position, rotation about z and scale, relative to its parent.

#include "engine/Math.hpp"

#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition{0, 0, 0};
    float localRotation = 0; // degrees, counter-clockwise about z
    Vec3 localScale{1, 1, 1};

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world placement; false keeps the local values as they are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    // Root of this object's hierarchy.
    Transform& root();

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec2 lossyScale() const;
    float rotation() const;
    // Local point of this transform to world, and back.
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

} // namespace engine
