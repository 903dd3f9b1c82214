// The wallet, the chosen egg, a fight's heat and the profile record.

#include "CatalogueFixture.h"

#include "app/GameContent.h"
#include "core/UserManager.h"
#include "fight/MatchManager.h"
#include "menus/TutorialManager.h"
#include "objectives/ObjManager.h"
#include "platform/engine/Singleton.h"
#include "platform/sdk/FakeGameBackend.h"
#include "services/FacebookManager.h"

using namespace kav;
using namespace kav::test;

namespace {

// Counts raises of events that carry no value, for checking both that an event came and that it
// didn't come twice.
struct Counter {
    int n = 0;
    void On() { ++n; }
};

// These tests change static state in three classes, which would leak into the next test. TearDown
// clears it before the base fixture is taken down.
class Wallet : public CatalogueTest {
protected:
    void TearDown() override {
        UserManager::ForgetChosenEggForTests();
        TutorialManager::TutorialInAction = false;
        FacebookManager::FacebookInfoReceiveComplete = false;
        FacebookManager::ID.clear();
        FacebookManager::FullName = FacebookManager::DEFAULT_FULL_NAME;
        CatalogueTest::TearDown();
    }
};

TEST_F(Wallet, AFreshInstallationStartsWithTheDefaults) {
    // Uses the game's real content instead of MakeCatalogue, so this test also fails when the
    // shipped catalogue reports a problem.
    GameContent::CreateLongLivedManagers();
    EggTypeManager* catalogue = EggTypeManager::TryInstance();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_NE(Singleton<UserManager>::TryInstance(), nullptr);
    // The managers must live in the persistent scene, or the first scene change would destroy
    // them.
    EXPECT_EQ(catalogue->gameObject()->scene(), SceneManager::GetPersistentScene());
    EXPECT_TRUE(catalogue->contentProblems.empty());

    EXPECT_EQ(UserManager::GoldCount(), 1000);
    EXPECT_EQ(UserManager::EnergyCount(), 3);
    EXPECT_EQ(ObjManager::CurrentLevel(), 1);
    EXPECT_EQ(UserManager::ChoosenEggGuy(), &catalogue->EggRace[0].GuyList[0]);
    for (const EggRaceData& race : catalogue->EggRace) {
        // Only race 0 is owned, yet the first egg of each race is. Nothing has been chosen so far,
        // and the chosen egg falls back to 0-0.
        EXPECT_EQ(race.isBought(), race.Index == 0) << race.Index;
        for (const EggGuyData& egg : race.GuyList) EXPECT_EQ(egg.isBought(), egg.indexInRace == 0);
    }
    // A second call keeps the same managers.
    GameContent::CreateLongLivedManagers();
    EXPECT_EQ(EggTypeManager::TryInstance(), catalogue);
}

TEST_F(Wallet, BalancesStoreWhatTheyAreGivenAndRaiseWithoutFlushing) {
    Counter gold, energy;
    UserManager::GoldCountChanged.Subscribe(&gold, &Counter::On);
    UserManager::EnergyChanged.Subscribe(&energy, &Counter::On);
    UserManager::SetGoldCount(UserManager::GoldCount() + 250);
    UserManager::SetEnergyCount(UserManager::EnergyCount() - 5);  // charged without a check: negative
    UserManager::GoldCountChanged.Unsubscribe(&gold, &Counter::On);
    UserManager::EnergyChanged.Unsubscribe(&energy, &Counter::On);
    EXPECT_EQ(UserManager::GoldCount(), 1250);
    EXPECT_EQ(UserManager::EnergyCount(), -2);
    // Reads the raw key to show that the balance is in the store and not just held by UserManager.
    EXPECT_EQ(Prefs::Encrypted().GetInt("Gold", 0), 1250);
    EXPECT_EQ(gold.n, 1);
    EXPECT_EQ(energy.n, 1);
    // Setting a balance leaves the store with unsaved changes, unlike the ownership flags, which
    // are written out at once. Saving is left to someone else.
    EXPECT_TRUE(Prefs::Encrypted().IsDirty());
}

TEST_F(Wallet, ChoosingAnEggStoresItAndMakesItItsRacesLastChoice) {
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 3), MakeRace(RaceTypes::Duck, 3)});
    Counter changed;
    UserManager::ChoosenEggChanged.Subscribe(&changed, &Counter::On);

    // Nothing is stored yet, so 0-0 is the chosen egg by default. Choosing it again must return
    // before anything is written, which is why the keys are still absent below.
    UserManager::SetChoosenEggGuy(&m->EggRace[0].GuyList[0]);  // already the chosen one
    EXPECT_EQ(changed.n, 0);
    EXPECT_FALSE(Prefs::Encrypted().HasKey("SRaceI"));
    EXPECT_FALSE(Prefs::Encrypted().HasKey("RaceLastEggI0"));

    EggGuyData* duck2 = &m->EggRace[1].GuyList[2];
    UserManager::SetChoosenEggGuy(duck2);
    EXPECT_EQ(changed.n, 1);
    EXPECT_EQ(UserManager::ChoosenEggGuy(), duck2);
    EXPECT_EQ(Prefs::Encrypted().GetInt("SRaceI", -1), 1);
    EXPECT_EQ(Prefs::Encrypted().GetInt("SEggI", -1), 2);
    // The choice is stored twice: as the player's egg, and as the last choice within its race,
    // which is what this lookup reads.
    EXPECT_EQ(EggTypeManager::GetSelectedEggOfRace(&m->EggRace[1]), duck2);
    UserManager::SetChoosenEggGuy(duck2);
    EXPECT_EQ(changed.n, 1);
    UserManager::ChoosenEggChanged.Unsubscribe(&changed, &Counter::On);
}

TEST_F(Wallet, WithoutAChoiceInThisProcessTheStoredEggIsReadEveryTime) {
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 2), MakeRace(RaceTypes::Duck, 3)});
    struct Case {
        int race, egg;
        EggGuyData* expected;
    };
    // The catalogue has a race of two eggs and a race of three. A pair that names no existing egg
    // gives 0-0, even when its race exists: for {0, 2} the race is found but its indexes end at 1.
    const Case cases[] = {
        {1, 2, &m->EggRace[1].GuyList[2]},
        {0, 1, &m->EggRace[0].GuyList[1]},
        {2, 0, &m->EggRace[0].GuyList[0]},   // no such race
        {0, 2, &m->EggRace[0].GuyList[0]},   // no such egg in that race
        {-1, -1, &m->EggRace[0].GuyList[0]},
    };
    for (const Case& c : cases) {
        Prefs::Encrypted().SetInt("SRaceI", c.race);
        Prefs::Encrypted().SetInt("SEggI", c.egg);
        // The store changes between rounds and the result has to follow, so an egg read from the
        // store must not be remembered as if it had been chosen.
        EXPECT_EQ(UserManager::ChoosenEggGuy(), c.expected) << c.race << "-" << c.egg;
    }
}

TEST_F(Wallet, AChosenEggIsForgottenWithItsCatalogue) {
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 2)});
    UserManager::SetChoosenEggGuy(&m->EggRace[0].GuyList[1]);
    GameObject::Destroy(m->gameObject());
    Frames(1);
    // Egg records belong to the catalogue. Once it is destroyed, the remembered pointer must be
    // given up, or it would point to freed memory.
    EXPECT_EQ(UserManager::ChoosenEggGuy(), nullptr);
    EggTypeManager* again = MakeCatalogue({MakeRace(RaceTypes::Chicken, 2)});
    EXPECT_EQ(UserManager::ChoosenEggGuy(), &again->EggRace[0].GuyList[1]);  // from the store
}

// Adds a fake backend that keeps each request until the test answers it with Succeed or Fail, so
// the order of sign-in, events and answers is under the test's control.
class Profile : public Wallet {
protected:
    UserManager* StartUserManager() {
        // The catalogue is built first, because the chosen egg that the manager works with is
        // looked up in it.
        MakeCatalogue({MakeRace(RaceTypes::Chicken, 2), MakeRace(RaceTypes::Duck, 2)});
        auto* user = GameObject::Create("User")->AddComponent<UserManager>();
        return user;
    }
    std::vector<const FakeGameBackend::Request*> Records() const {
        // Filters out the sign-in request, so indexes into this list differ from those that
        // Succeed and Fail take.
        return backend.RequestsOf(FakeGameBackend::Kind::LogEvent);
    }
    // It is never handed to anything here: being alive is enough for the manager's requests to
    // arrive in it.
    FakeGameBackend backend;
};

TEST_F(Profile, AFightHeatsTheChosenEggExceptInTheTutorial) {
    StartUserManager();
    Frames(1);
    EggGuyData* egg = UserManager::ChoosenEggGuy();
    TutorialManager::TutorialInAction = true;
    // Raising the event stands in for a real fight; the manager's own subscription does the
    // heating.
    MatchManager::GameStarted.Raise();
    EXPECT_EQ(egg->CurrentHeat(), 0.f);
    TutorialManager::TutorialInAction = false;
    MatchManager::GameStarted.Raise();
    EXPECT_FLOAT_EQ(egg->CurrentHeat(), 0.33333334f);
    // One fight adds a third. Four would make 1.33, so the exact comparison with 1 shows that heat
    // is capped.
    for (int k = 0; k < 3; ++k) MatchManager::GameStarted.Raise();
    EXPECT_EQ(egg->CurrentHeat(), 1.f);
}

TEST_F(Profile, SignsInAfterATenthOfASecond) {
    StartUserManager();
    Frames(1);
    // Three frames of 0.02 seconds make 0.06, still short of the tenth. Three more make 0.12 and
    // pass it.
    Frames(3, 0.02f);
    EXPECT_TRUE(backend.requests().empty());
    Frames(3, 0.02f);
    ASSERT_EQ(backend.requests().size(), 1u);
    EXPECT_EQ(backend.requests()[0].kind, FakeGameBackend::Kind::DeviceAuthentication);
}

TEST_F(Profile, AFailedSignInFallsBackAndNeverSendsTheRecord) {
    Counter failed, signedIn;
    UserManager::BackendSignInFailed.Subscribe(&failed, &Counter::On);
    UserManager::BackendSignedIn.Subscribe(&signedIn, &Counter::On);
    StartUserManager();
    RunFor(0.2f);
    // Request 0 is the sign-in, the only one made so far.
    backend.Fail(0, "{\"DETAILS\":\"down\"}");
    EXPECT_EQ(failed.n, 1);
    EXPECT_EQ(signedIn.n, 0);
    EXPECT_TRUE(Log::CapturedContains("{\"DETAILS\":\"down\"}"));
    // After a successful sign-in, both the level change and the Facebook event would send the
    // record. Neither may do so here.
    ObjManager::SetCurrentLevel(4);
    FacebookManager::FacebookInfoReceived.Raise();
    EXPECT_TRUE(Records().empty());
    UserManager::BackendSignInFailed.Unsubscribe(&failed, &Counter::On);
    UserManager::BackendSignedIn.Unsubscribe(&signedIn, &Counter::On);
}

TEST_F(Profile, AfterSigningInTheRecordFollowsLevelFacebookAndEgg) {
    Counter signedIn;
    UserManager::BackendSignedIn.Subscribe(&signedIn, &Counter::On);
    StartUserManager();
    RunFor(0.2f);
    backend.Succeed(0);
    EXPECT_EQ(signedIn.n, 1);
    EXPECT_TRUE(Records().empty());  // no Facebook profile yet: nothing sent at once

    // The first record is sent by the level change itself, with no frame in between. The Facebook
    // fields still hold their defaults: an empty id and the default name.
    ObjManager::SetCurrentLevel(6);
    ASSERT_EQ(Records().size(), 1u);
    const GameBackendEvent& record = Records()[0]->event;
    EXPECT_EQ(record.eventKey, "UserData");
    EXPECT_EQ(record.ToText(),
              "{\"eventKey\":\"UserData\",\"userId\":\"\",\"name\":\"Rez Idodar\",\"level\":6,\"RaceIndex\":0,"
              "\"EggIndex\":0}");

    FacebookManager::ID = "1234";
    // The name has letters outside ASCII and must come through unchanged.
    FacebookManager::FullName = "Ayşe Yılmaz";
    FacebookManager::FacebookInfoReceived.Raise();
    UserManager::SetChoosenEggGuy(&EggTypeManager::TryInstance()->EggRace[1].GuyList[1]);
    // The level, the Facebook event and the new egg have sent one full record each. Setting ID and
    // FullName alone sends nothing.
    ASSERT_EQ(Records().size(), 3u);
    const GameBackendEvent& last = Records()[2]->event;
    EXPECT_EQ(std::get<std::string>(*last.Find("userId")), "1234");
    EXPECT_EQ(std::get<std::string>(*last.Find("name")), "Ayşe Yılmaz");
    EXPECT_EQ(std::get<std::int64_t>(*last.Find("RaceIndex")), 1);
    EXPECT_EQ(std::get<std::int64_t>(*last.Find("EggIndex")), 1);

    // Counted over all requests: 0 is the sign-in and 1 to 3 are the records, so this fails the
    // last one. The failure is logged.
    backend.Fail(3, "\"nope\"");
    EXPECT_TRUE(Log::CapturedContains("UpdateFullData error:"));
    UserManager::BackendSignedIn.Unsubscribe(&signedIn, &Counter::On);
}

TEST_F(Profile, AFacebookProfileThatArrivedFirstIsSentRightAfterSigningIn) {
    // Set before the manager exists and without raising the event, so the manager has to look at
    // the flag when the sign-in succeeds.
    FacebookManager::FacebookInfoReceiveComplete = true;
    StartUserManager();
    RunFor(0.2f);
    backend.Succeed(0);
    EXPECT_EQ(Records().size(), 1u);
}

TEST_F(Profile, AnAnswerAfterTheManagerIsGoneIsDropped) {
    UserManager* user = StartUserManager();
    RunFor(0.2f);
    // The sign-in is still waiting for its answer when the manager goes. The answer must not reach
    // the destroyed object, and the later level change must find no subscriber that sends a
    // record.
    GameObject::Destroy(user->gameObject());
    Frames(1);
    backend.Succeed(0);
    ObjManager::SetCurrentLevel(3);
    EXPECT_TRUE(Records().empty());
}

TEST(OfflineBackend, FailsEveryRequestAtOnce) {
    bool answered = false;
    // No fake is in place here. The callback writes to a local by reference and the flag is read
    // right after the call, so the answer has to come before the call returns.
    GameBackend::Current().DeviceAuthentication([&](const GameBackendResponse& r) {
        answered = true;
        EXPECT_TRUE(r.hasErrors);
    });
    EXPECT_TRUE(answered);
}

}  // namespace
