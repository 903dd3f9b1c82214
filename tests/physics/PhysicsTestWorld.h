#pragma once
// A small arena for the physics tests: a static floor whose top is y = 0 and
// helpers to drop bodies and run whole steps.

#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <vector>

namespace kav::test {

constexpr float STEP = 1.0f / 50.0f;

/// An ellipse's outline, counter-clockwise from its right end.
inline std::vector<Vector2> Ellipse(int corners, float halfWidth, float halfHeight) {
    std::vector<Vector2> points;
    for (int i = 0; i < corners; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(corners);
        points.push_back({halfWidth * std::cos(a), halfHeight * std::sin(a)});
    }
    return points;
}

struct PhysicsTestWorld {
    PhysicsWorld world{{0, -10}};
    BodyId floor;
    ColliderId floorCollider;
    std::vector<ContactEvent> delivered;

    explicit PhysicsTestWorld(int floorLayer = 0) {
        BodyDef def;
        def.type = BodyDef::Type::Static;
        def.position = {0, -0.5f};
        def.owner = 1000;
        floor = world.CreateBody(def);
        ColliderDef shape = ColliderDef::Box({20, 0.5f});
        shape.tag = "Ground";
        shape.layer = floorLayer;
        shape.owner = 1001;
        floorCollider = world.AddCollider(floor, shape);
        world.SetContactHandler([this](const ContactEvent& e) { delivered.push_back(e); });
    }

    BodyId DropBall(Vector2 at, float radius = 0.5f, int layer = 0, uint64_t owner = 1, float mass = 1) {
        BodyDef def;
        def.position = at;
        def.mass = mass;
        def.owner = owner;
        BodyId body = world.CreateBody(def);
        ColliderDef shape = ColliderDef::Circle(radius);
        shape.layer = layer;
        shape.tag = "Egg";
        shape.owner = owner + 1;
        world.AddCollider(body, shape);
        return body;
    }

    void Run(int steps) {
        for (int i = 0; i < steps; ++i) world.Step(STEP);
    }

    /// Events delivered so far of one kind.
    std::vector<ContactEvent> Of(ContactEvent::Kind kind) const {
        std::vector<ContactEvent> out;
        for (const ContactEvent& e : delivered)
            if (e.kind == kind) out.push_back(e);
        return out;
    }
};

}  // namespace kav::test
