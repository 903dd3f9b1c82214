#pragma once
// RecordedWorld: a bare Box2D world built from one of ours as it stands — the
// same bodies with the same types, poses, velocities and masses, the same
// convex pieces, and the layer matrix as Box2D's own 16-bit filter — so that
// a benchmark can hold a frame of the game against what b2World::Step alone
// costs for that very world. Friction, restitution and the bullet flag are
// not read back from our world: the bare shapes take typical values, and the
// heavy bodies (the eggs, which the game makes bullets) are bullets.

#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <vector>

namespace kav::bench {

struct RecordedWorld {
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> dynamicBodies;
    /// The dynamic bodies heavier than `heavyMass` (the eggs), and the rest.
    std::vector<b2Body*> heavy, light;

    RecordedWorld(const PhysicsWorld& ours, float heavyMass) {
        world = std::make_unique<b2World>(b2Vec2(ours.GetGravity().x, ours.GetGravity().y));
        std::map<uint64_t, b2Body*> bodies;
        std::vector<BodyId> order;
        ours.ForEachShape([&](const DebugShape& d) {
            const BodyId id = ours.GetBody(d.collider);
            const uint64_t key = (static_cast<uint64_t>(id.index) << 32) | id.generation;
            b2Body*& body = bodies[key];
            if (!body) {
                b2BodyDef def;
                switch (ours.GetType(id)) {
                    case BodyDef::Type::Static: def.type = b2_staticBody; break;
                    case BodyDef::Type::Kinematic: def.type = b2_kinematicBody; break;
                    case BodyDef::Type::Dynamic: def.type = b2_dynamicBody; break;
                }
                const Vector2 p = ours.GetPosition(id);
                def.position.Set(p.x, p.y);
                def.angle = ours.GetAngle(id) * DEG2RAD;
                const Vector2 v = ours.GetLinearVelocity(id);
                def.linearVelocity.Set(v.x, v.y);
                def.angularVelocity = ours.GetAngularVelocity(id) * DEG2RAD;
                def.awake = ours.IsAwake(id);
                body = world->CreateBody(&def);
                order.push_back(id);
            }
            b2FixtureDef fd;
            fd.density = 1;
            fd.friction = 0.5f;
            fd.restitution = 0.2f;
            fd.isSensor = d.isTrigger;
            fd.filter.categoryBits = static_cast<uint16>(1u << (d.layer % 16));
            uint16 mask = 0;
            for (int other = 0; other < 16; ++other)
                if (ours.GetLayerCollision(d.layer, other)) mask = static_cast<uint16>(mask | (1u << other));
            fd.filter.maskBits = mask;
            const b2Transform xf = body->GetTransform();
            if (d.kind == DebugShape::Kind::Circle) {
                b2CircleShape circle;
                circle.m_p = b2MulT(xf, b2Vec2(d.center.x, d.center.y));
                circle.m_radius = d.radius;
                fd.shape = &circle;
                body->CreateFixture(&fd);
            } else {
                b2Vec2 v[b2_maxPolygonVertices];
                for (int i = 0; i < d.vertexCount; ++i)
                    v[i] = b2MulT(xf, b2Vec2(d.vertices[static_cast<size_t>(i)].x, d.vertices[static_cast<size_t>(i)].y));
                b2PolygonShape polygon;
                polygon.Set(v, d.vertexCount);
                fd.shape = &polygon;
                body->CreateFixture(&fd);
            }
        });
        for (const BodyId& id : order) {
            b2Body* body = bodies[(static_cast<uint64_t>(id.index) << 32) | id.generation];
            if (body->GetType() != b2_dynamicBody) continue;
            b2MassData mass;
            body->GetMassData(&mass);
            const float wanted = ours.GetMass(id);
            if (mass.mass > 0) mass.I *= wanted / mass.mass;
            mass.mass = wanted;
            body->SetMassData(&mass);
            dynamicBodies.push_back(body);
            if (wanted > heavyMass) body->SetBullet(true);
            (wanted > heavyMass ? heavy : light).push_back(body);
        }
    }

    void Step(float dt) { world->Step(dt, PhysicsWorld::VELOCITY_ITERATIONS, PhysicsWorld::POSITION_ITERATIONS); }
};

}  // namespace kav::bench
