/*
 * Answers Box2D's collision question from the two colliders' layers; each layer's row holds one
 * bit per other layer, all set at the start.
 */
#include "platform/physics/internal/LayerFilter.h"

#include "platform/physics/internal/WorldState.h"

namespace kav {

LayerFilter::LayerFilter(const WorldState& state) : state_(state) { masks_.fill(0xffffffffu); }

void LayerFilter::Set(int a, int b, bool collide) {
    // Set(3, 20, false) clears bit 20 in row 3 and bit 3 in row 20, so Get agrees in either order.
    uint32_t bitA = 1u << a, bitB = 1u << b;
    if (collide) {
        masks_[a] |= bitB;
        masks_[b] |= bitA;
    } else {
        masks_[a] &= ~bitB;
        masks_[b] &= ~bitA;
    }
}

bool LayerFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const ColliderSlot& a = state_.colliders[WorldState::ColliderIndexOf(fixtureA)];
    const ColliderSlot& b = state_.colliders[WorldState::ColliderIndexOf(fixtureB)];
    return Get(a.layer, b.layer);
}

}  // namespace kav
