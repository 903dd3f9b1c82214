/*
 * Checks what trails a flying egg, as recorded points and as particles, together with the
 * component that makes one object follow another. The tests switch an effect with StartEffect and
 * StopEffect, move transforms by hand and then step frames, because points, particles and follower
 * positions are updated as frames run. Tests that expect a visible trail first set up a big
 * device, since a low-end one keeps the trail off even when it is started.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/Device.h"
#include "powers/FlyEffectChicken.h"
#include "powers/FlyEffectParticle.h"
#include "platform/render/ParticleSystem.h"
#include "platform/engine/Resources.h"
#include "powers/SimpleStalker.h"
#include "powers/content/PowerTemplates.h"
#include "platform/engine/Template.h"

using namespace kav;

namespace {

// The pointers stay null until MakeEgg runs. The follower and template tests build their own
// objects, and the particle tests use a local trail that hides the field of that name.
class FlightTrail : public EngineTest {
protected:
    GameObject* egg = nullptr;
    FlyEffectChicken* trail = nullptr;

    // The trail hangs two levels below the egg, so moving the egg alone carries it along and its
    // points can be compared with the egg's position.
    void MakeEgg() {
        egg = GameObject::Create("Egg");
        GameObject* node = GameObject::Create("FlyEffect", &egg->transform);
        GameObject* t = GameObject::Create("EggFlyTrail", &node->transform);
        trail = t->AddComponent<FlyEffectChicken>();
    }
};

TEST_F(FlightTrail, StartsOffAndFollowsTheFlightWhileOn) {
    Device::TestScope bigDevice(4096);
    MakeEgg();
    Frames(1);
    EXPECT_FALSE(trail->IsOn());

    trail->StartEffect();
    EXPECT_TRUE(trail->IsOn());
    // Each frame adds one point, so moving the egg through x = 0 to 4 leaves five, with 4 at the
    // front.
    for (int i = 0; i < 5; ++i) {
        egg->transform.SetPosition({static_cast<float>(i), 1, 0});
        Frames(1);
    }
    auto points = trail->Points();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_FLOAT_EQ(points.front().x, 4);  // newest first
    EXPECT_FLOAT_EQ(points.back().x, 0);

    trail->StopEffect();
    EXPECT_FALSE(trail->IsOn());
    // The next flight begins a new streak, not one joined to the last flight.
    egg->transform.SetPosition({-10, 1, 0});
    // Points kept from the first flight would make six here instead of one.
    trail->StartEffect();
    Frames(1);
    ASSERT_EQ(trail->Points().size(), 1u);
    EXPECT_FLOAT_EQ(trail->Points()[0].x, -10);
}

TEST_F(FlightTrail, NeverShownOnALowEndDevice) {
    Device::TestScope smallDevice(512);
    MakeEgg();
    Frames(1);
    trail->StartEffect();
    Frames(3);
    EXPECT_FALSE(trail->IsOn());
}

TEST_F(FlightTrail, StalkerPlainModeKeepsTheOffsetEveryStep) {
    GameObject* target = GameObject::Create("Target");
    GameObject* follower = GameObject::Create("Follower");
    auto* s = follower->AddComponent<SimpleStalker>();
    Frames(1);
    EXPECT_EQ(follower->transform.position(), Vector3(0, 0, 0));  // nothing followed: stays

    // The offset is added to the target's current position on all three axes: (5, 5, 0) + (1, 2,
    // 3) = (6, 7, 3).
    s->SetTranformToFallow(target, {1, 2, 3});
    target->transform.SetPosition({5, 5, 0});
    Frames(1);
    EXPECT_EQ(follower->transform.position(), Vector3(6, 7, 3));
}

TEST_F(FlightTrail, StalkerSmoothedModeClosesThirtyPercentAndStopsAfterTwoAndAHalfSeconds) {
    GameObject* target = GameObject::Create("Target");
    target->transform.SetPosition({10, 20, 7});
    GameObject* follower = GameObject::Create("Follower");
    follower->transform.SetPosition({0, 0, -2});
    auto* s = follower->AddComponent<SimpleStalker>();
    s->SetTranformToFallow(target);
    // A single step closes 30% of the gap, 10 to 3 in x and 20 to 6 in y, while z keeps the
    // follower's own -2. A second step would already bring x to 5.1.
    Frames(1);  // one physics step of 0.02 s
    Vector3 p = follower->transform.position();
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, 6, 1e-4);
    EXPECT_FLOAT_EQ(p.z, -2);

    // This reaches about 2.42 s, just short of the 2.5 s limit, and the next run passes it. Once
    // disabled, the follower ignores the target's jump.
    RunFor(2.4f);
    EXPECT_TRUE(s->enabled());
    RunFor(0.2f);
    EXPECT_FALSE(s->enabled());
    target->transform.SetPosition({-50, 0, 0});
    Vector3 before = follower->transform.position();
    Frames(3);
    EXPECT_EQ(follower->transform.position(), before);
}

}  // namespace

namespace {

TEST_F(FlightTrail, TheRaceTrailTemplateMakesATrailThatStartsOff) {
    PowerTemplates::RegisterPowerTemplates();
    auto tmpl = Resources::Load<Template>(PowerTemplates::FLY_TRAIL);
    ASSERT_TRUE(tmpl);
    GameObject* o = tmpl->Instantiate();
    ASSERT_TRUE(o);
    auto* helper = o->GetComponent<FlyEffectHelper>();
    ASSERT_TRUE(helper);
    Frames(1);
    // The whole object is inactive after its first frame, not just its effect.
    EXPECT_FALSE(o->activeSelf());
}

}  // namespace

namespace {

TEST_F(FlightTrail, ParticleTrailEmitsWhileOnAndLetsItsParticlesFadeAfterwards) {
    Device::TestScope bigDevice(4096);
    PowerTemplates::RegisterPowerTemplates();
    auto tmpl = Resources::Load<Template>(PowerTemplates::FLY_TRAIL_SPARKS);
    ASSERT_TRUE(tmpl);
    GameObject* o = tmpl->Instantiate();
    auto* trail = o->GetComponent<FlyEffectParticle>();
    ASSERT_TRUE(trail);
    ASSERT_FALSE(trail->particles.empty());
    ParticleSystem* ps = trail->particles[0].get();
    Frames(3);
    EXPECT_EQ(ps->particleCount(), 0);

    trail->StartEffect();
    RunFor(0.3f);
    EXPECT_TRUE(ps->isEmitting());
    int out = ps->particleCount();
    EXPECT_GT(out, 0);

    trail->StopEffect();
    // Emission ends at once, without a frame in between, but particles already out live on for up
    // to a second.
    EXPECT_FALSE(ps->isEmitting());
    Frames(1);
    EXPECT_GT(ps->particleCount(), 0);  // the ones already out fade as they would
    RunFor(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(FlightTrail, ParticleTrailNeverEmitsOnALowEndDevice) {
    Device::TestScope smallDevice(512);
    PowerTemplates::RegisterPowerTemplates();
    GameObject* o = Resources::Load<Template>(PowerTemplates::FLY_TRAIL_SPARKS)->Instantiate();
    auto* trail = o->GetComponent<FlyEffectParticle>();
    trail->StartEffect();
    RunFor(0.3f);
    EXPECT_EQ(trail->particles[0]->particleCount(), 0);
}

}  // namespace
