// The rigid body component between its transform and the physics body.

#include "EngineFixture.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rigidbody.h"

using namespace kav;

namespace {

TEST_F(EngineTest, APlaceWrittenJustBeforeAKinematicSwitchIsKeptEitherWay) {
    for (bool toKinematic : {false, true}) {
        SCOPED_TRACE(toKinematic ? "dynamic to kinematic" : "kinematic to dynamic");
        GameObject* o = GameObject::Create("Body");
        auto* body = o->AddComponent<Rigidbody>();
        o->AddComponent<Collider>(ColliderDef::Circle(0.5f));
        // Without this the dynamic body would fall during the frames below and miss the expected
        // place.
        body->SetUseGravity(false);
        body->SetKinematic(!toKinematic);
        Frames(2);
        // Written through the transform with no frame before the switch, so the physics body has
        // not had a step to take it over. The switch must carry the place along and not restore
        // the old one.
        o->transform.SetPosition({-4, 3, 0});
        o->transform.SetRotationZ(30);
        body->SetKinematic(toKinematic);
        Frames(3);
        EXPECT_NEAR(o->transform.position().x, -4, 1e-3f);
        EXPECT_NEAR(o->transform.position().y, 3, 1e-3f);
        EXPECT_NEAR(body->position().x, -4, 1e-3f);
        EXPECT_NEAR(body->rotation(), 30, 1e-2f);
        // Clears the spot for the second pass, which puts its body in the same place.
        GameObject::Destroy(o);
        Frames(1);
    }
}

}  // namespace
