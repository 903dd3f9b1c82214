#pragma once
// LayerFilter: Box2D's contact filter replaced by the 32 × 32 layer matrix
// (Box2D's own filter has 16 category bits, one short of layer 16 and up).
// Internal to the physics module; Box2D calls it during Step.

#include <box2d/b2_world_callbacks.h>

#include <array>
#include <cstdint>

namespace kav {

struct WorldState;

class LayerFilter : public b2ContactFilter {
public:
    explicit LayerFilter(const WorldState& state);

    /// Symmetric; layers outside 0..31 are the caller's to reject.
    void Set(int a, int b, bool collide);
    bool Get(int a, int b) const { return (masks_[a] >> b) & 1u; }

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

private:
    const WorldState& state_;
    std::array<uint32_t, 32> masks_;
};

}  // namespace kav
