/*
 * Finds the front-most box under a world point in one pass over the current world's components,
 * keeping the best hit so far.
 */
#include "engine/Physics2D.hpp"

#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "engine/World.hpp"

#include <cmath>

namespace engine {

bool BoxCollider2D::ContainsWorldPoint(Vec2 world) const {
    Vec2 local = transform().InverseTransformPoint(world);
    // Edges count as inside: with size.x 1 and offset.x 0, a local.x of 0.5 still hits.
    return std::fabs(local.x - offset.x) <= size.x * 0.5f &&
           std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

int BoxCollider2D::SortingOrder() const {
    if (auto* r = gameObject().GetComponentInChildren<Renderer>(true)) return r->sortingOrder;
    return 0;
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world) {
    World* w = World::Current();
    if (!w) return nullptr;
    BoxCollider2D* best = nullptr;
    int bestOrder = 0;
    float bestZ = 0;
    for (Component* c : w->Components()) {
        if (!c || !c->HasKind(Component::KindCollider) || !c->isActiveAndEnabled()) continue;
        // The cast is unchecked, so KindCollider must be set only by BoxCollider2D or types
        // derived from it.
        auto* col = static_cast<BoxCollider2D*>(c);
        if (!col->ContainsWorldPoint(world)) continue;
        int order = col->SortingOrder();
        float z = col->transform().position().z;
        // Later colliders win ties: they were created over the earlier ones.
        if (!best || order > bestOrder || (order == bestOrder && z <= bestZ)) {
            best = col;
            bestOrder = order;
            bestZ = z;
        }
    }
    return best;
}

} // namespace engine
