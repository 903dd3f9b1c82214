// The arena's supporting cast in a real fight: coins to pick up, cracks on
// the shells, dust and thumps from the floor, the weather and its odds.

#include "fight/CollectableCoinHandler.h"
#include "fight/EggCrackHandler.h"
#include "fight/EggTemplates.h"
#include "fight/FightHarness.h"
#include "fight/GroundColliderController.h"
#include "fight/MapEnviromentEffectPlacer.h"
#include "fight/MapMainHandler.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/Device.h"

namespace kav::test {

// The reach grows with the screen's width: 70 * width / 1024. At 2048 pixels it is 140, so 139 is
// claimed and 141 is not. Both points share the same height, which makes the distance purely
// horizontal.
TEST(Coins, ATouchClaimsACoinWithinSeventyPixelsOfAThousandTwentyFour) {
    struct Case {
        float distance, width;
        bool claimed;
    } cases[] = {{69, 1024, true}, {71, 1024, false}, {0, 1024, true}, {139, 2048, true}, {141, 2048, false}};
    for (auto c : cases)
        EXPECT_EQ(CollectableCoinHandler::WithinReach({100 + c.distance, 300}, {100, 300}, c.width), c.claimed)
            << c.distance << " of " << c.width;
}

namespace {
// Coins come from their pool, as a broken opponent scatters them.
GameObject* SpawnCoin(Vector3 at) {
    // This runs for every coin, so asking again for an existing pool must keep the coins already
    // in it. The reuse check in the next test depends on that.
    Pool::CreatePool(EggTemplates::Coin());
    GameObject* coin = Pool::Spawn(EggTemplates::Coin(), at);
    // Without gravity the coin stays at the point whose screen position the test taps.
    coin->GetComponent<Rigidbody>()->SetUseGravity(false);
    return coin;
}
}  // namespace

TEST(Coins, AClaimedCoinCountsFloatsAwayAndGoesBackToItsPool) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    // The gold count is static, so the test compares with the value found here and not with zero.
    const int before = MatchManager::CollectedGold;
    const Vector3 at{0, 2, 0};
    GameObject* coin = SpawnCoin(at);
    auto* handler = coin->GetComponent<CollectableCoinHandler>();
    ASSERT_NE(handler, nullptr);
    const Vector2 onScreen = h.ScreenFractionOf(at);
    h.input().Tap(onScreen.x, onScreen.y);
    h.Frames(2);
    // The flag reads true while the coin can't be collected yet, so it doesn't prove a claim by
    // itself. The unchanged gold count shows that this tap was ignored.
    EXPECT_TRUE(handler->CoinClaimed);  // too early: collectable 0.2 s after it came out
    EXPECT_EQ(MatchManager::CollectedGold, before);

    h.RunFor(0.25f);
    h.input().Tap(onScreen.x, onScreen.y);
    h.Frames(2);
    EXPECT_TRUE(handler->CoinClaimed);
    EXPECT_EQ(MatchManager::CollectedGold, before + 1);
    // A claimed coin leaves the physics: it floats up without being pushed, and its collider can't
    // be hit again.
    EXPECT_TRUE(coin->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(coin->GetComponent<Collider>()->enabled());
    h.RunFor(0.5f);
    EXPECT_GT(coin->transform.position().y, at.y + 2);
    h.RunFor(0.6f);
    EXPECT_FALSE(coin->activeSelf());  // back in its pool after 1 s

    // Taken again from the pool it is a fresh coin.
    GameObject* again = SpawnCoin(at);
    // The pool hands back the same object, so everything the claim changed must have been undone.
    // The checks below look at the body, the collider and the claimed flag.
    ASSERT_EQ(again, coin);
    EXPECT_FALSE(again->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(again->GetComponent<Collider>()->enabled());
    h.RunFor(0.25f);
    EXPECT_FALSE(again->GetComponent<CollectableCoinHandler>()->CoinClaimed);
}

TEST(Coins, AFingerTooFarAwayClaimsNothingAndTheMatchEndGathersTheRest) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    GameObject* coin = SpawnCoin({0, 2, 0});
    coin->GetComponent<Rigidbody>()->SetKinematic(true);  // it stays where the finger misses it
    // Waiting past the 0.2 s lock makes sure that a refused tap is due to distance and not to the
    // coin being too new.
    h.RunFor(0.3f);
    const Vector2 onScreen = h.ScreenFractionOf(coin->transform.position());
    // 100 pixels to the side on a 1280-pixel screen (the reach is 87.5).
    h.input().Tap(onScreen.x + 100.f / 1280.f, onScreen.y);
    h.Frames(2);
    EXPECT_FALSE(coin->GetComponent<CollectableCoinHandler>()->CoinClaimed);
    // Raising the event puts the unclaimed coin away at once; no frame runs before the check.
    MatchManager::GameEnded.Raise();
    EXPECT_FALSE(coin->activeSelf());
}

// The expected values follow (max - health) / (max - 20), held between 0 and 1. For 60 of 100 that
// is 40 / 80 = 0.5, and 5 of 100 gives 95 / 80, held at 1.
TEST(Cracks, OpacityFollowsHealthDownToTwenty) {
    struct Case {
        // A maximum of 20 or less has no range to fade over. At exactly 20 the overlay jumps from
        // 0 to 1 with the first loss, and below 20 it stays clear, as 3 of 15 shows.
        float health, maxHealth, opacity;
    } cases[] = {{100, 100, 0}, {60, 100, 0.5f}, {20, 100, 1}, {5, 100, 1},  {15, 15, 0},
                 {3, 15, 0},    {20, 20, 0},     {19, 20, 1},  {0, 20, 1},   {21, 21, 0},   {20.5f, 21, 0.5f}};
    for (auto c : cases)
        EXPECT_NEAR(EggCrackHandler::CrackOpacity(c.health, c.maxHealth), c.opacity, 1e-5f)
            << c.health << " of " << c.maxHealth;
}

TEST(Cracks, EveryEggCracksAsItLosesHealthEachInItsOwnWay) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    h.Frames(1);
    EggController* eggs[] = {h.player(), h.opponent()};
    MeshRenderer* overlays[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* crack = eggs[i]->gameObject()->GetComponentInChildren<EggCrackHandler>(true);
        ASSERT_NE(crack, nullptr);
        ASSERT_TRUE(crack->MeshToCrack);
        overlays[i] = crack->CrackEggMaterial.get();
        ASSERT_NE(overlays[i], nullptr);
        EXPECT_EQ(overlays[i]->material().color.a, 0.f);
        EXPECT_EQ(overlays[i]->material().mainTexture, EggCrackHandler::CRACK_TEXTURE);
    }
    // Both overlays use the same picture, so a different offset is what makes the two eggs crack
    // differently.
    EXPECT_NE(overlays[0]->material().textureOffset, overlays[1]->material().textureOffset);

    EggController* egg = h.player();
    // A quarter of the range above 20 is left, so three quarters of the opacity shows. With a
    // maximum of 100 the health is 40, and 60 / 80 = 0.75.
    egg->SetHealth(20 + (egg->MaxHealth - 20) * 0.25f);
    h.Frame();
    EXPECT_NEAR(overlays[0]->material().color.a, 0.75f, 1e-4f);
    egg->SetHealth(0);
    h.Frame();
    EXPECT_NEAR(overlays[0]->material().color.a, 1, 1e-4f);
}

TEST(CracksPicture, HasCracksOnASeeThroughGroundAndRepeatsEveryHalf) {
    RgbaImage img = EggCrackHandler::PaintCracks();
    ASSERT_EQ(img.width, 256);
    int dark = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Only alpha is compared. The loop walks one 128 by 128 quarter and checks it against
            // its neighbours to the side and along y.
            const uint8_t a = img.At(x, y)[3];
            if (a > 128) ++dark;
            EXPECT_EQ(a, img.At(x + 128, y)[3]);
            EXPECT_EQ(a, img.At(x, y + 128)[3]);
        }
    // Of the quarter's 16384 pixels, more than 300 and fewer than 4096 must be dark.
    EXPECT_GT(dark, 300);               // cracks to see
    EXPECT_LT(dark, 128 * 128 / 4);     // and mostly shell between them
}

TEST(ArenaFloor, EggsLandingRaiseDustAndThump) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    auto* arena = Singleton<MapMainHandler>::TryInstance();
    ASSERT_NE(arena, nullptr);
    ASSERT_TRUE(h.RunUntilRoundStarted());
    // The egg is thrown upwards so that it has to land again; a change of `lastPlayed` is the sign
    // that the landing thumped.
    h.player()->body()->SetVelocity({0, 8});
    const int thumps = arena->lastPlayed;
    ASSERT_TRUE(h.RunUntil([&] { return arena->lastPlayed != thumps; }, 3));
    // The thumps go through the arena's clips in turn.
    arena->lastPlayed = 2;
    arena->PlayGroundHitEffect({0, 0, 0});
    // Going from 2 back to 0 shows that the turn wraps after three clips.
    EXPECT_EQ(arena->lastPlayed, 0);
    auto* floor = GameObject::Find("Ground")->GetComponent<GroundColliderController>();
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(floor->smokeInstance(), nullptr);
    ASSERT_NE(floor->hayInstance(), nullptr);  // the farm has hay
    const Vector3 dust = floor->smokeInstance()->transform.position();
    EXPECT_FLOAT_EQ(dust.z, GroundColliderController::EFFECT_DEPTH);
    EXPECT_NEAR(dust.y, -8, 0.5f);  // on the floor's surface
}

TEST(Weather, OneFightInFiveAndNeverOnALowEndDevice) {
    for (bool lowEnd : {false, true}) {
        // The device's memory is set before the harness loads the fight and holds for the whole
        // pass.
        Device::TestScope memory(lowEnd ? 512 : 4096);
        FightHarness h;
        ASSERT_TRUE(h.Load());
        int withWeather = 0;
        const int fights = 300;
        for (int i = 0; i < fights; ++i) {
            // Three hundred placers in one scene stand in for as many fights, which spares a load
            // for each draw.
            auto* placer = GameObject::Create("placer")->AddComponent<MapEnviromentEffectPlacer>();
            // The effect must be named before the next frame, when the placer makes its draw.
            placer->EnviromentEffect = "rain";
            h.Frame();
            if (placer->weather) {
                ++withWeather;
                EXPECT_EQ(placer->weather->transform.parent(), &Camera::main()->transform());
                // The weather came from a pool, so it is handed back there before its placer is
                // destroyed.
                Pool::Recycle(placer->weather.get());
            }
            GameObject::Destroy(placer->gameObject());
        }
        // The draw is random, so the share may stray: 0.2 give or take 0.06 allows about 42 to 78
        // of 300. A low-end device must have none at all.
        if (lowEnd)
            EXPECT_EQ(withWeather, 0);
        else
            EXPECT_NEAR(withWeather / float(fights), 0.2f, 0.06f);
    }
}

}  // namespace kav::test
