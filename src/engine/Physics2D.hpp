#pragma once
// 2D box colliders and the point test that finds what is under the pointer.

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace engine {

class BoxCollider2D : public Component {
public:
    Vec2 size{1, 1};
    Vec2 offset{0, 0};

    BoxCollider2D() { kinds_ |= KindCollider | KindNoUpdate; }
    bool ContainsWorldPoint(Vec2 world) const;
    // Sorting order of the renderer drawn for this object (on it or its first child with one).
    int SortingOrder() const;
};

class Physics2D {
public:
    // The enabled collider at this world point that is drawn in front: highest sorting order
    // first, then nearest in z (smaller z), then the one created last. Null when none.
    static BoxCollider2D* OverlapPoint(Vec2 world);
};

} // namespace engine
