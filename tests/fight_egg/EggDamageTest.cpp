// Contacts, strikes, head blocks, damage, health and breaking.

#include <cmath>

#include "EggFightFixture.h"
#include "fight/MatchManager.h"
#include "powers/EggSuperPowerController.h"

using namespace kav;
using namespace kav::test;

namespace {

using State = EggController::EggState;

// The event takes a plain function, which cannot carry a fixture pointer, so the count lives
// outside the class and SetUp sets it back to 0.
int assKicks = 0;
void CountAssKick() { ++assKicks; }

/// The damage an egg with that damage stat deals from `flown` units away,
/// landing at `angle` on the struck egg.
float Expected(float angle, float flown, float damageStat) {
    // Works the damage out separately from the game code: a zone factor, times half the distance
    // held between 1 and 7, times the stat. With a stat of 4, 6 units flown and a landing at 130
    // degrees, that is 2 · 3 · 4 = 24. Both angle limits belong to the milder zone.
    const float m = angle > 160 ? 3.f : angle > 120 ? 2.f : 1.f;
    return m * std::clamp(flown * 0.5f, 1.f, 7.f) * damageStat;
}

// Fixture for blows between two eggs. Its helpers hang the eggs in the air, give one a speed and
// then report a hand-made contact, so a test picks the exact angle instead of depending on where
// the physics lets the shells meet.
class EggDamage : public EggFight {
protected:
    void SetUp() override {
        EggFight::SetUp();
        assKicks = 0;
        GameEventManager::AssKick.Subscribe(&CountAssKick);
    }
    void TearDown() override {
        GameEventManager::AssKick.Unsubscribe(&CountAssKick);
        EggFight::TearDown();
    }

    /// Two eggs floating apart (no gravity, no contact between them).
    void Float(EggController*& a, EggController*& b) {
        a = MakeEgg(true, player, {8, 6});
        b = MakeEgg(false, opponent, {-8, 6});
        for (EggController* e : {a, b}) e->body()->SetUseGravity(false);
        // Contacts are treated as blows during a round; outside one they make an egg hop, as a
        // later test shows.
        GameManager::GameInProgress = true;
    }

    /// Gives `a` the speed it comes in with (read before the physics step).
    void Speed(EggController* a, Vector2 v) {
        a->body()->SetVelocity(v);
        // The frame lets the egg record this speed as the one it comes in with. It also moves the
        // egg, so tests that need a flight of zero length set the start of the flight after this
        // call.
        Frames(1);
    }

    /// A contact of `a` with `b` at the point at distance 1 along a's up (its
    /// head), with b placed so that the point lies at `angleOnB` from b's up.
    void ContactAt(EggController* a, EggController* b, float angleOnB) {
        const Vector3 p = a->transform().position() + Vector3(a->transform().up()) * 1.f;
        const float t = angleOnB * DEG2RAD;
        b->transform().SetRotationZ(0);
        // Seen from b's centre the point lies in the direction (sin t, cos t). With b upright,
        // that is exactly t degrees from its up. At 180 degrees, b hangs 0.9 above the point and
        // is struck on its bottom.
        b->transform().SetPosition(p - Vector3(std::sin(t), std::cos(t), 0) * 0.9f);
        Collision c;
        c.tag = "Egg";
        c.gameObject = b->gameObject();
        c.contactCount = 1;
        c.contacts[0].point = p.xy();
        a->OnCollisionEnter(c);
        b->transform().SetPosition(Vector3(-8, 6, 0) * (b->isUserEgg ? -1.f : 1.f));  // out of reach again
    }
};

}  // namespace

TEST_F(EggDamage, ZoneFactorsChangeJustPastTheirAngles) {
    struct Case {
        float angle, factor;
    };
    // Each limit is paired with a value a tenth of a degree past it: 120 and 160 themselves still
    // count for the lower zone.
    const Case cases[] = {{46, 1}, {120, 1}, {120.1f, 2}, {160, 2}, {160.1f, 3}, {180, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(EggController::ZoneMultiplier(c.angle), c.factor);
    }
}

TEST_F(EggDamage, DamageGrowsWithTheFlightAndIsCappedAtFourteenUnits) {
    EggController* egg = MakeEgg(true, player, {0, 6});
    egg->body()->SetUseGravity(false);
    struct Case {
        float flown, angle;
    };
    // Distances 0 and 2 both give the smallest factor, 1; 6 gives 3; 14 gives 7, and 30 would give
    // 15 but is held at 7. With the stat of 4 the results are 4, 4, 24, 84 and 84.
    for (Case c : {Case{0, 90}, Case{2, 90}, Case{6, 130}, Case{14, 170}, Case{30, 170}}) {
        SCOPED_TRACE(c.flown);
        // The start of the flight is moved instead of the egg; only the distance between the two
        // counts.
        egg->FlyStartLocation = egg->transform().position() + Vector3(c.flown, 0, 0);
        EXPECT_NEAR(egg->GetHealthReduceAmount(c.angle), Expected(c.angle, c.flown, 4), 1e-4f);
    }
    // The start is still 30 units away from the last case, so this is the largest blow there is:
    // zone factor 3 times distance factor 7.
    EXPECT_NEAR(egg->GetHealthReduceAmount(170), 21 * egg->DamageStatMultiplier, 1e-4f);
}

TEST_F(EggDamage, ContactAngleIsMeasuredFromTheEggsUp) {
    const Vector2 c{1, 1};
    EXPECT_NEAR(EggController::ContactAngle(c + Vector2(0, 2), c, {0, 1}), 0, 1e-3f);
    EXPECT_NEAR(EggController::ContactAngle(c + Vector2(-1, 0), c, {0, 1}), 90, 1e-3f);
    EXPECT_NEAR(EggController::ContactAngle(c + Vector2(0, -1), c, {0, 1}), 180, 1e-3f);
    // The same point that lay at 90 degrees above is at 0 here, because the up direction now
    // points at it.
    EXPECT_NEAR(EggController::ContactAngle(c + Vector2(-1, 0), c, {-1, 0}), 0, 1e-3f);  // tilt 90
}

TEST_F(EggDamage, AStrikeAtExactlySevenDealsNothingAndJustAboveItDeals) {
    // The player's egg lies with its head to the screen's right (world −x)
    // and flies head first into the computer's egg: the blow slows it, so
    // only the speed it came in with can tell the two apart.
    for (float speed : {7.0f, 7.01f}) {
        SCOPED_TRACE(speed);
        EggController* a = MakeEgg(true, player, {3, 6});
        EggController* b = MakeEgg(false, opponent, {0, 6});
        a->body()->SetUseGravity(false);
        // The struck egg cannot be pushed, so it waits in place for the blow in both runs.
        b->body()->SetKinematic(true);
        a->transform().SetRotationZ(90);
        GameManager::GameInProgress = true;
        Frames(1);
        // The flight starts where the egg stands, so it is short and its factor stays at the floor
        // of 1. The blow lands on the side of the upright egg, where the zone factor is also 1,
        // which leaves the bare stat as damage.
        a->FlyStartLocation = a->transform().position();
        a->body()->SetVelocity({-speed, 0});
        const float before = b->Health();
        RunFor(0.4f);
        EXPECT_EQ(a->currentEggState, State::CrashedWithOtherEgg);
        if (speed == 7.0f) {
            EXPECT_EQ(b->Health(), before);
        } else {
            EXPECT_EQ(b->Health(), before - std::trunc(a->DamageStatMultiplier));
            EXPECT_TRUE(Log::CapturedContains("Damage is 4"));
        }
        EXPECT_LT(a->body()->velocity().Magnitude(), 7);  // the speed after the blow
        // Each speed needs an empty arena: the old eggs go, the round flag is taken back, and a
        // frame passes so that the destruction is complete before the next pair is made.
        GameObject::Destroy(a->gameObject());
        GameObject::Destroy(b->gameObject());
        GameManager::GameInProgress = false;
        Frames(1);
    }
}

TEST_F(EggDamage, ABottomHitAndABottomPeakHitAreToldApartAtOneHundredSixty) {
    EggController *a, *b;
    Float(a, b);
    const float damageStat = a->DamageStatMultiplier;
    struct Case {
        float angle;
        int assKicks;
        float factor;
    };
    // A running total, because neither the event counter nor AssKickUsed is reset between cases.
    // After the hit at 160.1 both keep their value, so the last case still expects one kick and a
    // set flag.
    int kicks = 0;
    for (Case c : {Case{159.9f, 0, 2}, Case{160.1f, 1, 3}, Case{100, 0, 1}}) {
        SCOPED_TRACE(c.angle);
        Speed(a, {0, 10});
        // Set after the frame in which the egg moved, so the distance is 0 and its factor 1. The
        // damage is then the zone factor times the stat: 8, 12 and 4 for a stat of 4.
        a->FlyStartLocation = a->transform().position();
        const float before = b->Health();
        ContactAt(a, b, c.angle);
        kicks += c.assKicks;
        EXPECT_EQ(assKicks, kicks);
        EXPECT_EQ(a->AssKickUsed, kicks > 0);
        EXPECT_NEAR(a->healtReduceMessage.amountOfHealthReduce, c.factor * damageStat, 1e-4f);
        EXPECT_EQ(b->Health(), before - std::trunc(c.factor * damageStat));
        EXPECT_EQ(a->FlyStartLocation, a->transform().position());
    }
}

TEST_F(EggDamage, HeadAgainstHeadIsABlockThatOnlyThePlayersEggReactsTo) {
    EggController *a, *b;
    Float(a, b);
    RunFor(1.1f);  // more than a second since the last head-block effect (none yet)
    // A speed of 20 is far above the limit of 7 for a strike, so missing damage can be put down to
    // the block and not to a weak blow.
    Speed(a, {0, 20});
    ContactAt(a, b, 20);  // b's head is at the point too
    EXPECT_EQ(b->Health(), b->MaxHealth);
    EXPECT_TRUE(a->HeadBlockUsed);
    ASSERT_EQ(haptics.requests.size(), 1u);
    EXPECT_EQ(haptics.requests[0].milliseconds, HapticManager::LightDuration);
    const float shown = EggController::LastHeadBlockTime;
    EXPECT_EQ(shown, Time::time);

    RunFor(0.5f);
    Speed(a, {0, 20});
    ContactAt(a, b, 20);
    EXPECT_EQ(EggController::LastHeadBlockTime, shown);  // at most one effect a second
    // With the half second above, more than a second has now passed since the first effect, so the
    // next block may show one again.
    RunFor(0.6f);
    Speed(a, {0, 20});
    ContactAt(a, b, 20);
    EXPECT_GT(EggController::LastHeadBlockTime, shown);

    haptics.requests.clear();
    Speed(b, {0, 20});
    // ContactAt takes the contact point along the first egg's up and straightens only the second
    // egg, so the striker has to be upright beforehand.
    b->transform().SetRotationZ(0);
    ContactAt(b, a, 20);
    EXPECT_FALSE(b->HeadBlockUsed);
    EXPECT_TRUE(haptics.requests.empty());
    EXPECT_EQ(a->Health(), a->MaxHealth);
}

TEST_F(EggDamage, AnEggWhoseHeadIsNotAtTheContactDealsNothing) {
    EggController *a, *b;
    Float(a, b);
    Speed(a, {0, 20});
    // ContactAt would put the point at the striker's head wherever it is turned, so this contact
    // is built by hand.
    a->transform().SetRotationZ(60);  // the point one unit above its centre is 60 degrees off its head
    const Vector3 p = a->transform().position() + Vector3(0, 1, 0);
    // The point lies at 90 degrees on b, a place where a head strike would do damage. Only the
    // tilt of the striking egg prevents it, yet the contact still counts as a crash between eggs.
    b->transform().SetPosition(p + Vector3(0.9f, 0, 0));
    Collision c;
    c.tag = "Egg";
    c.gameObject = b->gameObject();
    c.contactCount = 1;
    c.contacts[0].point = p.xy();
    a->OnCollisionEnter(c);
    EXPECT_EQ(b->Health(), b->MaxHealth);
    EXPECT_EQ(a->currentEggState, State::CrashedWithOtherEgg);
}

TEST_F(EggDamage, BlowsAskForVibrationsByTheirDamage) {
    struct Case {
        float damage;
        int milliseconds;
    };
    // The limits are exclusive: above 5 gives 50 ms, above 3 gives 35 ms and the rest 20 ms, so
    // exactly 5 and exactly 3 fall into the weaker step.
    const Case cases[] = {{5.01f, 50}, {5, 35}, {3.01f, 35}, {3, 20}, {0.5f, 20}};
    EggController* egg = MakeEgg(true, player, {0, 6});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        haptics.requests.clear();
        egg->DoHapticFeedback(c.damage);
        ASSERT_EQ(haptics.requests.size(), 1u);
        EXPECT_EQ(haptics.requests[0].milliseconds, c.milliseconds);
    }
    HapticManager::SetIsDisabled(true);
    haptics.requests.clear();
    egg->DoHapticFeedback(10);
    EXPECT_TRUE(haptics.requests.empty());
    // The stored value is 0 when vibrations are off, the reverse of what the key suggests. The
    // default of 1 proves that a value was really written.
    EXPECT_EQ(Prefs::Plain().GetInt(HapticManager::DISABLED_KEY, 1), 0);
}

TEST_F(EggDamage, MaximumHealthComesFromTheArmourAndSoftensTheComputerEarlyOn) {
    struct Case {
        int armor;
        bool user, endless;
        int level;
        float health;
    };
    // With 45 armour the full value is 100, or 20 in endless mode. The player gets all of it; the
    // computer gets half plus a fourteenth per level, so level 1 gives 50 + 7.14 = 57.14, level 6
    // gives 92.86 and level 7 reaches the full 100.
    const Case cases[] = {
        {45, true, false, 1, 100},       {45, false, false, 7, 100},
        {45, false, false, 1, 50 + 100 / 14.f}, {45, false, false, 6, 50 + 600 / 14.f},
        {45, false, true, 7, 20},        {45, false, true, 1, 10 + 20 / 14.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << c.endless << c.level);
        EXPECT_NEAR(EggController::MaxHealthFor(c.armor, c.user, c.endless, c.level), c.health, 1e-4f);
    }
}

TEST_F(EggDamage, OnlyWholePointsComeOffAndABlowBelowOneStillFlashes) {
    EggController* egg = MakeEgg(true, player, {0, 6});
    egg->body()->SetUseGravity(false);
    // The fraction is cut off, not rounded: 0.9 takes no points, although it still starts the
    // flash, and 2.99 further down takes 2. Fractions are not saved up either, or the two blows
    // together would take 3.
    egg->healthReduce({0.9f, {0, 6, 0}});
    EXPECT_EQ(egg->Health(), egg->MaxHealth);
    EXPECT_TRUE(egg->shouldChangeColorAsHit);
    egg->healthReduce({2.99f, {0, 6, 0}});
    EXPECT_EQ(egg->Health(), egg->MaxHealth - 2);
}

TEST_F(EggDamage, TheHitFlashGoesToTheFlashColourAndBack) {
    EggController* egg = MakeEgg(true, player, {0, 6});
    egg->body()->SetUseGravity(false);
    MeshRenderer* shell = egg->transformEggForMaterial.get();
    ASSERT_NE(shell, nullptr);
    // One assignment sets both the shell's colour and the colour the flash returns to. The low red
    // value makes the flash easy to see as a rise in red.
    egg->colorInitial = shell->material().color = Color(0.4f, 0.6f, 1.0f);
    egg->healthReduce({3, {0, 6, 0}});
    Frames(2);
    EXPECT_GT(shell->material().color.r, 0.6f);
    RunFor(1);
    EXPECT_FALSE(egg->shouldChangeColorAsHit);
    EXPECT_FALSE(egg->shouldChangeColorToDefault);
    EXPECT_NEAR(shell->material().color.r, 0.4f, 0.05f);
    EXPECT_NEAR(shell->material().color.g, 0.6f, 0.05f);
}

TEST_F(EggDamage, ABlowOfMoreThanAThirdMakesTheEggDizzy) {
    EggController* egg = MakeEgg(true, player, {0, 6});
    egg->body()->SetUseGravity(false);
    auto* powers = egg->gameObject()->GetComponent<EggSuperPowerController>();
    ASSERT_NE(powers, nullptr);
    // With a maximum of 30, a third is 10 points, which makes the limit easy to hit exactly.
    egg->MaxHealth = 30;
    egg->SetHealth(30);
    // SetReducedHealth takes the health that remains, while healthReduce takes the loss. Going
    // from 30 to 20 loses 10, which is not yet more than a third; going from 20 to 9 loses 11 and
    // is.
    egg->SetReducedHealth(20);  // exactly a third
    EXPECT_FALSE(powers->FrozenFromDizzy);
    egg->SetReducedHealth(9);
    EXPECT_TRUE(powers->FrozenFromDizzy);
    // A round has to be running, otherwise the jump could be refused for that reason instead of
    // the dizziness.
    GameManager::GameInProgress = true;
    egg->makeJumpForDiveKick(0);  // a dizzy egg cannot act
    EXPECT_EQ(egg->CurrentFlyState, EggController::FlyState::WillJump);
    RunFor(3.1f);
    EXPECT_FALSE(powers->FrozenFromDizzy);
}

TEST_F(EggDamage, AnImmuneEggTakesNothing) {
    EggController* egg = MakeEgg(true, player, {0, 6});
    egg->body()->SetUseGravity(false);
    auto* powers = egg->gameObject()->GetComponent<EggSuperPowerController>();
    powers->PowerImmunityOn = true;
    egg->healthReduce({50, {0, 6, 0}});
    EXPECT_EQ(egg->Health(), egg->MaxHealth);
    // Immunity stops the blow before the flash as well, unlike a blow of less than one point,
    // which flashes without taking health.
    EXPECT_FALSE(egg->shouldChangeColorAsHit);
}

TEST_F(EggDamage, TheTutorialNeverLetsHealthDropBelowFive) {
    TutorialManager::TutorialInAction = true;
    EggController* egg = MakeEgg(true, player, {0, 6});
    egg->body()->SetUseGravity(false);
    // A blow as large as the whole health would leave 0 and break the egg; in the tutorial it
    // stops at 5.
    egg->healthReduce({egg->MaxHealth, {0, 6, 0}});
    EXPECT_EQ(egg->Health(), 5);
    EXPECT_FALSE(egg->isBroken());
}

TEST_F(EggDamage, AnEggLeftWithOneHealthBreaksIntoThrownPieces) {
    EggController* egg = MakeEgg(false, opponent, {0, 6});
    int healthChanges = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&healthChanges};
    egg->HealthChanged.Subscribe(&counter, &Counter::On);
    GameObject* full = egg->EggFullObject.get();
    GameObject* broken = egg->EggBrokenObject.get();
    // One point left is already enough to break: the health is first reported as 1 and then set to
    // 0.
    egg->SetReducedHealth(1);
    EXPECT_TRUE(egg->isBroken());
    EXPECT_EQ(egg->Health(), 0);
    EXPECT_EQ(healthChanges, 2);  // the blow, then 0 on breaking
    EXPECT_TRUE(egg->body()->isKinematic());
    EXPECT_FALSE(full->activeSelf());
    EXPECT_TRUE(broken->activeInHierarchy());
    EXPECT_EQ(broken->transform.parent(), nullptr);  // stays in the arena when the egg goes
    ASSERT_EQ(EggController::BrokenEggPieces.size(), static_cast<size_t>(EggTemplates::SHELL_PIECES));
    for (auto& piece : EggController::BrokenEggPieces)
        EXPECT_EQ(piece->GetComponent<Collider>()->layer(), EggTemplates::SHELL_PIECE_LAYER);
    // The pieces get their speed from the blast in the physics, so a frame has to pass before it
    // can be read.
    Frames(1);
    // The blast throws every piece away from where the egg was.
    for (auto& piece : EggController::BrokenEggPieces) {
        ASSERT_TRUE(piece);
        const Vector2 away = (piece->transform.position() - egg->transform().position()).xy().Normalized();
        const Vector2 v = piece->GetComponent<Rigidbody>()->velocity();
        // The speed is projected on the direction away from the egg, so a piece that flies fast
        // but sideways or inwards fails.
        EXPECT_GT(Vector2::Dot(v, away), 3);
    }
    // The counter is a local object and the egg is still alive, so the event must let go of it
    // before the test returns.
    egg->HealthChanged.Unsubscribe(&counter, &Counter::On);
}

TEST_F(EggDamage, ABrokenOpponentScattersTwentyCoinsInAFountainAndThePlayersEggNone) {
    EggController* mine = MakeEgg(true, player, {5, 6});
    // The player's egg breaks first, while there are no coins at all; in the other order the
    // opponent's coins would spoil the check.
    mine->SetReducedHealth(0);
    Frames(1);
    EXPECT_TRUE(GameObject::FindAllWithTag("Coin").empty());

    EggController* cpu = MakeEgg(false, opponent, {0, 6});
    cpu->SetReducedHealth(0);
    Frames(3);
    auto coins = GameObject::FindAllWithTag("Coin");
    ASSERT_EQ(coins.size(), 20u);
    int toScreenLeft = 0, toScreenRight = 0;
    for (GameObject* coin : coins) {
        const Vector2 v = coin->GetComponent<Rigidbody>()->velocity();
        // World and screen run in opposite directions sideways, so the sign of the velocity alone
        // would mislead. Projecting the coin's place and a point slightly ahead on its path gives
        // the direction the viewer sees.
        const Vector2 onScreen = OnScreen(coin->transform.position() + Vector3(v.x, v.y, 0) * 0.01f) -
                                 OnScreen(coin->transform.position());
        // The margin of 0.1 keeps the coin that rises straight up out of both counts, which is why
        // they add up to 19 and not 20.
        if (onScreen.x < -0.1f) ++toScreenLeft;
        if (onScreen.x > 0.1f) ++toScreenRight;
    }
    EXPECT_EQ(toScreenLeft, 10);  // x = −10 … −1
    EXPECT_EQ(toScreenRight, 9);  // x = 1 … 9 (x = 0 goes straight up)
    EXPECT_EQ(Pool::CountSpawned(EggTemplates::COIN), 20);  // taken from their pool
}

TEST_F(EggDamage, TheHundredAndFirstShellPieceRemovesTheOldest) {
    // A Ref turns false once its object is destroyed, so these show which pieces were removed; a
    // plain pointer could not.
    std::vector<Ref<GameObject>> old;
    // One more than leaves room for a whole shell: 100 − 8 + 1 = 93, and the 8 new pieces make
    // 101, so exactly one old piece has to go.
    const int fill = EggController::MaxNumberOfEggSchells - EggTemplates::SHELL_PIECES + 1;  // 93
    for (int i = 0; i < fill; ++i) {
        GameObject* piece = GameObject::Create("Old piece " + std::to_string(i));
        old.emplace_back(piece);
        EggController::BrokenEggPieces.emplace_back(piece);
    }
    EggController* egg = MakeEgg(false, opponent, {0, 6});
    egg->SetReducedHealth(0);
    Frames(1);
    EXPECT_EQ(EggController::BrokenEggPieces.size(), 100u);
    EXPECT_FALSE(old[0]);  // destroyed
    EXPECT_TRUE(old[1]);
    // The list is ordered by age, so the second-oldest piece has moved to the front.
    EXPECT_EQ(EggController::BrokenEggPieces.front().get(), old[1].get());
}

TEST_F(EggDamage, OutsideARoundAContactMakesTheEggHopUnlessItIsKinematic) {
    EggController* egg = MakeEgg(true, player, {0, 6});
    Collision ground;
    ground.tag = "Ground";
    egg->OnCollisionEnter(ground);
    EXPECT_EQ(egg->currentEggState, State::OnAirAfterFirstJump);
    EXPECT_FALSE(egg->EggOnGround);  // no ground arrival outside a round

    EggController* rising = MakeEgg(false, opponent, {4, 6});
    rising->body()->SetKinematic(true);
    rising->OnCollisionEnter(ground);
    // NaN is a value of the state enum here, not a number: the contact left the kinematic egg's
    // state untouched.
    EXPECT_EQ(rising->currentEggState, State::NaN);
}

TEST_F(EggDamage, DamageAndHeadBlockSoundsShareAHalfSecondGate) {
    EggController* egg = MakeEgg(true, player, {0, 6});
    egg->PlayDamageSound();
    EXPECT_EQ(egg->lastDamageSoundIndex, 1);
    egg->PlayDamageSound();
    // Refused as well, since the damage sound closed the gate for both kinds. No time has passed,
    // so the gate still opens half a second after that first sound.
    egg->PlayHeadBlockSound();
    EXPECT_EQ(egg->lastDamageSoundIndex, 1);
    EXPECT_NEAR(egg->HeadBlockPlayNextTime, Time::time + 0.5f, 1e-5f);
    RunFor(0.55f);
    // Each wait of 0.55 s is just longer than the gate, so all four calls play and the index runs
    // once round the four clips.
    for (int i = 0; i < 4; ++i) {
        egg->PlayDamageSound();
        RunFor(0.55f);
    }
    EXPECT_EQ(egg->lastDamageSoundIndex, 1);  // four clips: 1, 2, 3, 0, 1
}

TEST_F(EggDamage, AnEndlessOpponentBreaksWithoutCoinsAndIsGoneFourSecondsLater) {
    // The mode has to be set before the egg is made, because its maximum health depends on it.
    MatchManager::CurrentGameMode = MatchManager::GameType::Endless;
    EggController* cpu = MakeEgg(false, opponent, {0, 6});
    EXPECT_NEAR(cpu->MaxHealth, EggController::MaxHealthFor(opponent.Armor, false, true, 1), 1e-4f);
    // Watches the object's life; the plain cpu pointer is not to be used once the egg has been
    // removed.
    Ref<GameObject> egg(cpu->gameObject());
    cpu->SetReducedHealth(0);
    EXPECT_TRUE(cpu->isBroken());
    EXPECT_TRUE(cpu->gameObject()->GetComponent<EggSuperPowerController>()->PowerImmunityOn);
    Frames(2);
    EXPECT_TRUE(GameObject::FindAllWithTag("Coin").empty());
    // Together with the two frames this stays just under four seconds, and the 0.3 s that follow
    // go past them, so the removal is pinned down from both sides.
    RunFor(3.8f);
    EXPECT_TRUE(egg);
    RunFor(0.3f);
    EXPECT_FALSE(egg);
    EXPECT_EQ(EggController::BrokenEggPieces.size(), static_cast<size_t>(EggTemplates::SHELL_PIECES));  // the pieces stay
    // The mode is a static value and would carry over into whichever test runs next.
    MatchManager::CurrentGameMode = MatchManager::GameType::Single;
}
