#pragma once
// BodyId: a checkable handle to a body of one PhysicsWorld. It stays a plain
// value when the body is destroyed; ask the world (PhysicsWorld::IsValid)
// whether it still names a live body. A default-constructed id names nothing.

#include <cstdint>

namespace kav {

struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a body

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const BodyId&) const = default;
};

}  // namespace kav
