// The owl's night on its own: the eyes that gather, fly and strike, the one
// blow of the night, and the end.

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "powers/OwlSuperPowerHandler.h"

#include <cmath>
#include "powers2/PowersFixture.h"

namespace kav::test {
namespace {

class OwlNight : public PowersFight {
protected:
    // The user's egg is the owl and the enemy its target. The object is destroyed when the night
    // ends, so handler must not be used after that; nightObject then tests false, and done counts
    // the calls of the end callback.
    OwlSuperPowerHandler* Night(float duration = 10) {
        GameObject* o = Make(PowerTemplates::OWL_HANDLER);
        handler = o->GetComponent<OwlSuperPowerHandler>();
        nightObject = o;
        handler->Init(user, enemy, duration, [this] { ++done; });
        return handler;
    }
    OwlSuperPowerHandler* handler = nullptr;
    Ref<GameObject> nightObject;
    int done = 0;
};

TEST_F(OwlNight, EveryEyeStrikesOnceAndTheNightDealsItsDamageOnce) {
    MakeBothEggs(4, -4);
    enemy->MaxHealth = 1000;
    enemy->SetHealth(1000);
    Night(10);
    const float D = 10, F = handler->BlackBoxFadeDuration, A = handler->EyeAttackDuration;
    // The attack starts at D - F - A, leaving A for the strikes and F for the closing fade. The
    // runs in this test stop 0.1 s before and after the start and the end of the attack, then 0.2
    // s after the night's end.
    RunFor(D - F - A - 0.1f);
    EXPECT_FALSE(handler->EyesAttack);
    int shown = handler->EyesShown();
    EXPECT_GT(shown, 0);
    EXPECT_EQ(enemy->Health(), 1000);

    RunFor(0.2f);
    EXPECT_TRUE(handler->EyesAttack);
    RunFor(A - 0.2f);
    EXPECT_EQ(enemy->Health(), 1000);  // the eyes only show the strike
    RunFor(0.2f);
    EXPECT_FALSE(handler->EyesAttack);
    EXPECT_EQ(handler->SlashesShown(), handler->EyesShown());  // each eye that flew struck once
    EXPECT_EQ(handler->EyesLeft(), 0);
    // The 24 is taken once for the whole night, however many eyes struck.
    EXPECT_EQ(enemy->Health(), 1000 - 24);
    EXPECT_EQ(UserHits(), 1);

    RunFor(F + 0.1f);
    EXPECT_EQ(enemy->Health(), 1000 - 24);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(nightObject);
}

TEST_F(OwlNight, AnEyeWhoseFlightIsAThirdOfTheAttackStrikesFirst) {
    MakeBothEggs(4, -4);
    Night(10);
    const float A = handler->EyeAttackDuration;
    RunFor(10 - handler->BlackBoxFadeDuration - A + 0.05f);
    ASSERT_TRUE(handler->EyesAttack);
    ASSERT_GT(handler->EyesShown(), 1);
    // End times count from the start of the attack and are overwritten once it is running. The
    // check comes about A / 3 + 0.1 s into it, when eye 1 is due and the others, set to the full
    // A, are still flying.
    handler->AttackEndTimes[1] = A / 3;
    for (size_t i = 0; i < handler->AttackEndTimes.size(); ++i)
        if (i != 1) handler->AttackEndTimes[i] = A;
    RunFor(A / 3 + 0.05f);
    EXPECT_EQ(handler->SlashesShown(), 1);
    EXPECT_FALSE(handler->EyeList[1]);
    EXPECT_TRUE(handler->EyeList[0]);
}

TEST_F(OwlNight, OnlyTheEyesThatHaveAppearedFly) {
    MakeBothEggs(4, -4);
    // A night so short that the attack begins before most eyes are out.
    Night(3);
    RunFor(3 - handler->BlackBoxFadeDuration - handler->EyeAttackDuration + 0.05f);
    ASSERT_TRUE(handler->EyesAttack);
    EXPECT_LT(handler->EyesShown(), handler->NumberOfEyes);
}

TEST_F(OwlNight, TheDarknessFadesInAndOutAndTheEggsWearEyes) {
    MakeBothEggs(4, -4);
    Night(10);
    MeshRenderer* box = handler->BlackBox.get();
    const float full = 0.86f;
    EXPECT_FLOAT_EQ(box->material().color.a, 0);
    RunFor(handler->BlackBoxFadeDuration + 0.05f);
    EXPECT_NEAR(box->material().color.a, full, 1e-3);
    ASSERT_TRUE(handler->MyEye);
    ASSERT_TRUE(handler->OpponentEye);
    EXPECT_EQ(handler->MyEye->transform.parent(), &user->transform());
    EXPECT_EQ(handler->OpponentEye->transform.parent(), &enemy->transform());
    // This lands about 0.55 s into the closing fade, where the alpha must be below 0.86 * 0.6 =
    // 0.516.
    RunFor(10 - 2 * handler->BlackBoxFadeDuration + 0.5f);
    EXPECT_LT(box->material().color.a, full * 0.6f);
    EXPECT_FALSE(handler->MoonAndSun);
}

TEST_F(OwlNight, AnOpponentBrokenInTheNightKeepsNoStartledEyes) {
    MakeBothEggs(4, -4);
    Night(10);
    RunFor(1);
    // A separate reference, because the handler clears its own when the egg breaks. With it the
    // test can tell that the eyes themselves are destroyed or hidden, not merely forgotten.
    Ref<GameObject> eyes = handler->OpponentEye;
    ASSERT_TRUE(eyes);
    EXPECT_TRUE(eyes->activeInHierarchy());
    enemy->SetReducedHealth(0);
    ASSERT_TRUE(enemy->isBroken());
    Frames(2);
    EXPECT_FALSE(handler->OpponentEye);
    EXPECT_FALSE(eyes && eyes->activeInHierarchy());
    EXPECT_TRUE(handler->MyEye);  // the owl's own stay until the night ends
    RunFor(10);
    EXPECT_EQ(done, 1);
}

// Regression: the eyes appeared anywhere in a fixed part of the arena, under
// the HUD's bars or off the screen when the camera had zoomed in elsewhere.
TEST_F(OwlNight, EyesAppearInsideTheViewBelowTheHudBars) {
    MakeBothEggs(10, 6);
    // The screen size is static and outlives the test, so the old values are kept and put back at
    // the end.
    const int oldWidth = Camera::screenWidth, oldHeight = Camera::screenHeight;
    Camera::screenWidth = 1280;
    Camera::screenHeight = 720;
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->transform.SetPosition({8, -3, 10});
    auto* cam = camObject->AddComponent<Camera>();
    // Half the view's height: the camera at (8, -3) sees y from -7 to 1 and, at 16:9, x within
    // about 7.11 of 8.
    cam->orthographicSize = 4;
    ASSERT_EQ(Camera::main(), cam);
    Night(10);
    RunFor(7);
    // Without this the loop below would pass on an empty list.
    ASSERT_GT(handler->StartingPoses.size(), 3u);
    const float ratio = 1280.f / 720.f, h = 4;
    for (const Vector3& at : handler->StartingPoses) {
        EXPECT_LE(std::fabs(at.x - 8), h * ratio - OwlSuperPowerHandler::EYE_VIEW_MARGIN + 1e-3f) << at.x;
        EXPECT_GE(at.y, -3 - h + OwlSuperPowerHandler::EYE_VIEW_MARGIN - 1e-3f) << at.y;
        EXPECT_LE(at.y, -3 + h * (1 - OwlSuperPowerHandler::HUD_SHARE) - OwlSuperPowerHandler::EYE_VIEW_MARGIN + 1e-3f)
            << at.y;
    }
    Camera::screenWidth = oldWidth;
    Camera::screenHeight = oldHeight;
}

}  // namespace
}  // namespace kav::test
