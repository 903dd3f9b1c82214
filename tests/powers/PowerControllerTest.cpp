// The controller's own rules: the shared flag, dizziness, holding in the air
// and the eagle's timing. Driven frame by frame with a fixed frame time.

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/SceneManager.h"
#include "powers/EggSuperPowerController.h"

using namespace kav;

namespace {

// Drives a single controller on a bare egg, with no floor, collider or opponent, and reads its
// flags just before and just after each moment at which they should change. This list holds the
// values that the static PowerActivation event announced during the current test. SetUp empties it
// before subscribing, and TearDown unsubscribes, since the event outlives the test.
std::vector<bool> activations;
// A free function keeps one address, so Unsubscribe can be given the same pointer that was
// subscribed.
void RecordActivation(bool on) { activations.push_back(on); }

class PowerControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Init({});
        Log::StartCapture();
        activations.clear();
        EggSuperPowerController::PowerActivation.Subscribe(&RecordActivation);
    }
    void TearDown() override {
        EggSuperPowerController::PowerActivation.Unsubscribe(&RecordActivation);
        Engine::Get().Shutdown();
        Pool::ClearForTests();
        Resources::ClearAllForTests();
        SceneManager::ClearRegistryForTests();
        Log::StopCapture();
    }
    // Adding 0.5 before the cast rounds to the nearest whole frame, so 0.1 / 0.02 gives 5 frames
    // even when the float quotient falls just short of 5.
    void RunFor(float seconds, float dt = 0.02f) {
        const int n = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
    }
    // The body and the Models/Full children exist before the controller is added. With nothing
    // below it the egg falls freely, which the test of holding in the air relies on.
    EggSuperPowerController* MakeEgg(const char* name) {
        GameObject* egg = GameObject::Create(name);
        GameObject* models = GameObject::Create("Models", &egg->transform);
        GameObject::Create("Full", &models->transform);
        egg->AddComponent<Rigidbody>();
        return egg->AddComponent<EggSuperPowerController>();
    }
};

TEST_F(PowerControllerTest, ANewControllerClearsThePowerFlagWithoutAnnouncingIt) {
    EggSuperPowerController::PowerActive = true;
    ASSERT_EQ(activations, std::vector<bool>{true});
    MakeEgg("Egg");
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
    EXPECT_EQ(activations, std::vector<bool>{true});
    // Assigning false to a flag that is already false still raises the event, so two assignments
    // add two entries and subscribers must cope with repeats.
    EggSuperPowerController::PowerActive = false;
    EggSuperPowerController::PowerActive = false;
    EXPECT_EQ(activations, (std::vector<bool>{true, false, false}));
}

TEST_F(PowerControllerTest, ASecondDizzinessReplacesTheTimeLeftAndKeepsOneMarker) {
    EggSuperPowerController* c = MakeEgg("Egg");
    RunFor(0.1f);
    c->GetDizzy(3);
    ASSERT_TRUE(c->FrozenFromDizzy);
    GameObject* marker = c->DizzyTrasform.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform.parent(), &c->VisibleBody());
    EXPECT_NEAR(marker->transform.localPosition().y, 1.06f, 1e-5);
    EXPECT_NEAR(marker->transform.localEulerAngles().x, -14.5f, 1e-5);

    RunFor(1.0f);
    c->GetDizzy(1);  // 2 s were left; now only 1 s
    EXPECT_EQ(c->DizzyTrasform.get(), marker);
    EXPECT_EQ(Pool::CountSpawned("DizzyMarker"), 1);
    // Counts from the second call: still dizzy 0.9 s into its one second, free 0.2 s later. That
    // is 2.1 s after the first call, whose own three seconds would not be over yet.
    RunFor(0.9f);
    EXPECT_TRUE(c->FrozenFromDizzy);
    RunFor(0.2f);
    EXPECT_FALSE(c->FrozenFromDizzy);
    EXPECT_FALSE(c->DizzyTrasform);
    EXPECT_EQ(Pool::CountSpawned("DizzyMarker"), 0);
}

TEST_F(PowerControllerTest, ALongerSecondDizzinessOutlastsTheFirst) {
    EggSuperPowerController* c = MakeEgg("Egg");
    RunFor(0.1f);
    c->GetDizzy(1);
    RunFor(0.5f);
    c->GetDizzy(3);
    // Now 0.5 + 2.9 = 3.4 s have passed. A timer left over from the first call would have cleared
    // the flag at 1 s; the second one runs out at 0.5 + 3 = 3.5 s.
    RunFor(2.9f);
    EXPECT_TRUE(c->FrozenFromDizzy);
    RunFor(0.2f);
    EXPECT_FALSE(c->FrozenFromDizzy);
}

TEST_F(PowerControllerTest, HoldingInTheAirStopsTheBodyAndLettingGoHandsItBack) {
    EggSuperPowerController* c = MakeEgg("Egg");
    RunFor(0.1f);
    Rigidbody* body = c->rigidbody.get();
    ASSERT_NE(body, nullptr);
    c->FreezeInAir(true);
    EXPECT_TRUE(c->FrozenInAir);
    EXPECT_TRUE(c->Frozen());
    EXPECT_TRUE(body->isKinematic());
    const float y = c->transform().position().y;
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(c->transform().position().y, y);  // gravity no longer moves it
    c->FreezeInAir(false);
    EXPECT_FALSE(c->Frozen());
    EXPECT_FALSE(body->isKinematic());
    RunFor(0.2f);
    EXPECT_LT(c->transform().position().y, y);
}

TEST_F(PowerControllerTest, TheEagleIsImmuneForSevenSecondsAndThenEverythingIsClear) {
    EggSuperPowerController* c = MakeEgg("Egg");
    RunFor(0.1f);
    c->PlayEaglePower();
    EXPECT_TRUE(c->EaglePowerActive);
    EXPECT_TRUE(c->PowerImmunityOn);
    EXPECT_TRUE(EggSuperPowerController::PowerActive);
    RunFor(6.9f);
    EXPECT_TRUE(c->EaglePowerActive);
    RunFor(0.2f);
    EXPECT_FALSE(c->EaglePowerActive);
    EXPECT_FALSE(c->PowerImmunityOn);
    EXPECT_FALSE(EggSuperPowerController::PowerActive);
    EXPECT_FALSE(c->Frozen());
}

TEST_F(PowerControllerTest, TheRoundEndMakesTheEggImmuneAndTheDelayedOffOnlyClearsImmunity) {
    EggSuperPowerController* c = MakeEgg("Egg");
    RunFor(0.1f);
    c->HandleRoundEnded();
    EXPECT_TRUE(c->PowerImmunityOn);
    // Set by hand, as if a power were still holding the egg. SetPowerActiveOff has to leave this
    // hold alone, or a late call could free an egg in the middle of a power.
    c->FrozenFromPower = true;
    c->SetPowerActiveOff();
    EXPECT_FALSE(c->PowerImmunityOn);
    EXPECT_TRUE(c->FrozenFromPower);
}

}  // namespace
