#pragma once
// PairRecord: a pair of colliders touching now, however many of their pieces
// touch. Internal to the physics module.

#include "platform/physics/ColliderId.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace kav {

struct PairRecord {
    ColliderId a, b;  // a has the lower slot index
    int touchingPieces = 0;
    uint64_t enterStep = 0;  // step whose Enter event is enterEvent
    size_t enterEvent = 0;
    uint64_t stayStep = 0;  // step whose Stay event is stayEvent
    size_t stayEvent = 0;

    static uint64_t Key(uint32_t colliderA, uint32_t colliderB) {
        if (colliderA > colliderB) std::swap(colliderA, colliderB);
        return (static_cast<uint64_t>(colliderA) << 32) | colliderB;
    }
};

}  // namespace kav
