// Buying eggs and races with gold: the checks, the question, the store's
// gold page for a shortfall, and what is written and saved.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "core/EggPurchaseReport.h"
#include "core/GameClock.h"
#include "core/PurchaseQuestions.h"
#include "core/StoreOpener.h"
#include "core/UserManager.h"
#include "platform/sdk/RecordingAnalytics.h"

namespace kav::test {
namespace {

// Checks purchases of eggs and races with gold, from the first check to the saved result.
// RecordingStore and HeldQuestions install themselves as the store page and the question dialog,
// so a shortfall or a question ends in them and the test can look at it or answer it. The fixture
// builds a catalogue of two races, counts the unlock events and records the state at the moment
// the gold changes. The counters, the record and the watched items are shared by the whole file,
// because the event handlers are plain functions, and SetUp resets them.
struct StoreRequest {
    StoreItemType page;
    int needed;
};

// Takes the place of the store page for as long as it lives. As a member of the fixture it covers
// a whole test.
class RecordingStore final : public StoreOpener {
public:
    RecordingStore() { Install(this); }
    ~RecordingStore() override { Uninstall(this); }
    // The Closed callback is dropped, so a buyer's answer seen in these tests did not wait for the
    // page to close.
    void InitWithType(StoreItemType page, Closed, int needed) override { requests.push_back({page, needed}); }
    std::vector<StoreRequest> requests;
};

// Holds the question open until the test answers it.
class HeldQuestions final : public PurchaseQuestions {
public:
    HeldQuestions() { Install(this); }
    ~HeldQuestions() override { Uninstall(this); }
    // One question is held at a time: a second one replaces the callback of the first. A test that
    // needs both has to move the first out of pending before it asks again.
    void AskBuyCardQuestion(EggGuyData* egg, Answer callback) override {
        askedEgg = egg;
        pending = std::move(callback);
    }
    void AskBuyRaceQuestion(EggRaceData* race, Answer callback) override {
        askedRace = race;
        pending = std::move(callback);
    }
    // The callback is moved out before it runs, so it may ask a new question, and answering twice
    // fails instead of calling it again.
    void Answer(bool yes) {
        auto callback = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(callback) << "no question was asked";
        callback(yes);
    }
    EggGuyData* askedEgg = nullptr;
    EggRaceData* askedRace = nullptr;
    // The type is qualified because the method Answer hides its name in this class.
    PurchaseQuestions::Answer pending;
};

int eggUnlocked = 0, raceUnlocked = 0;
// The handlers are named functions so that TearDown can hand the same pointer to Unsubscribe.
void CountEgg() { ++eggUnlocked; }
void CountRace() { ++raceUnlocked; }

// What the wallet listener sees when the gold is taken.
struct AtCharge {
    // Tells a recorded charge from the default values, which are also false.
    bool seen = false;
    bool eggOwned = false;
    bool raceOwned = false;
    // True means the charge was not yet written to disk when the listener ran.
    bool storeDirty = false;
};
AtCharge atCharge;
// Null when a test watches nothing; the owned flag is then recorded as false.
EggGuyData* watchedEgg = nullptr;
EggRaceData* watchedRace = nullptr;
// Each call replaces the whole record, so a test reads the state at the last change of gold.
void RecordCharge() {
    atCharge = {true, watchedEgg && watchedEgg->isBought(), watchedRace && watchedRace->isBought(),
                Prefs::Encrypted().IsDirty()};
}

class EggBuying : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        eggUnlocked = raceUnlocked = 0;
        atCharge = {};
        watchedEgg = nullptr;
        watchedRace = nullptr;
        // The chosen egg can point into a catalogue, so it is forgotten before a new one is built
        // and again before the base class tears down.
        UserManager::ForgetChosenEggForTests();
        catalogue = MakeCatalogue({MakeRace(RaceTypes::Chicken, 3), MakeRace(RaceTypes::Duck, 3)});
        // Prices after the build's ×10: eggs 100, 200, 300; the duck race 500.
        duck().Price = 500;
        EggTypeManager::EggUnlocked.Subscribe(&CountEgg);
        EggTypeManager::RaceUnlocked.Subscribe(&CountRace);
        // The events outlast the fixture, so each Subscribe here has its Unsubscribe in TearDown.
        UserManager::GoldCountChanged.Subscribe(&RecordCharge);
    }
    void TearDown() override {
        UserManager::GoldCountChanged.Unsubscribe(&RecordCharge);
        EggTypeManager::EggUnlocked.Unsubscribe(&CountEgg);
        EggTypeManager::RaceUnlocked.Unsubscribe(&CountRace);
        UserManager::ForgetChosenEggForTests();
        CatalogueTest::TearDown();
    }

    EggRaceData& chicken() { return catalogue->EggRace[0]; }
    EggRaceData& duck() { return catalogue->EggRace[1]; }
    EggGuyData& chickenEgg(int i) { return chicken().GuyList[static_cast<std::size_t>(i)]; }

    EggTypeManager* catalogue = nullptr;
    RecordingStore store;
    RecordingAnalytics analytics;
    // Empty means the buyer has not been told yet, which differs from having been told no.
    std::optional<bool> answer;
    // Gives the purchase a callback that stores the answer and fails on a second call. A test that
    // buys more than once with it must reset the answer in between.
    EggTypeManager::Bought Remember() {
        return [this](bool bought) {
            EXPECT_FALSE(answer.has_value()) << "the buyer heard twice";
            answer = bought;
        };
    }
};

TEST_F(EggBuying, AnEggCostsItsPriceAndNeverMoreThanTheWalletHolds) {
    struct Case {
        int gold;
        bool bought;
        int goldAfter;
        int shortfall;  // -1: the store stays closed
    };
    // The shortfall is the price of 200 less the gold: 199 gold lacks 1, no gold lacks the full
    // 200.
    const Case cases[] = {
        {200, true, 0, -1},   // exactly the price
        {950, true, 750, -1},
        {199, false, 199, 1},
        {0, false, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gold " + std::to_string(c.gold));
        // Closing the store drops the owned flag of the row before, and the assertion below relies
        // on the egg not being owned.
        Prefs::Close();
        store.requests.clear();
        answer.reset();
        EggGuyData& egg = chickenEgg(1);
        ASSERT_EQ(egg.Price, 200);
        ASSERT_FALSE(egg.isBought());
        UserManager::SetGoldCount(c.gold);

        // With false no question is asked, so the answer must be there when the call returns.
        EggTypeManager::BuyEggCard(&egg, false, Remember());

        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.bought);
        EXPECT_EQ(UserManager::GoldCount(), c.goldAfter);
        EXPECT_EQ(egg.isBought(), c.bought);
        // Compares two truths: a bought egg must be the chosen one, and a refused egg must not be.
        EXPECT_EQ(UserManager::ChoosenEggGuy() == &egg, c.bought) << "a bought egg is the one chosen";
        if (c.shortfall < 0) {
            EXPECT_TRUE(store.requests.empty());
        } else {
            ASSERT_EQ(store.requests.size(), 1u);
            EXPECT_EQ(store.requests[0].page, StoreItemType::GoldPack);
            EXPECT_EQ(store.requests[0].needed, c.shortfall);
        }
        // Otherwise the egg chosen in the 950 row would still be chosen in the 199 row, where it
        // must not be.
        UserManager::ForgetChosenEggForTests();
    }
}

TEST_F(EggBuying, ARaceChoosesItsFirstEggAndStartsItsEggChoiceAfresh) {
    UserManager::SetGoldCount(500);
    // Any index but 0 will do; it makes the reset to the first egg visible.
    duck().SetLastChoosenGuyIndex(2);
    UserManager::SetChoosenEggGuy(&chickenEgg(0));

    EggTypeManager::BuyEggRace(&duck(), false, Remember());

    EXPECT_EQ(answer, true);
    EXPECT_TRUE(duck().isBought());
    EXPECT_EQ(UserManager::GoldCount(), 0);
    EXPECT_EQ(duck().LastChoosenGuyIndex(), 0);
    EXPECT_EQ(UserManager::ChoosenEggGuy(), &duck().GuyList.front());
    EXPECT_EQ(raceUnlocked, 1);
    // Choosing the race's first egg is not an egg purchase, so the egg event stays silent.
    EXPECT_EQ(eggUnlocked, 0);
}

TEST_F(EggBuying, AnEggPurchaseIsReportedWithItsGlobalNumberDaysAndSession) {
    Prefs::Encrypted().SetInt(EggPurchaseReport::APP_OPEN_COUNT_KEY, 7);
    // Three days and ten minutes ago. Whole days are counted, so the result is 3, and the extra
    // ten minutes keep it clear of the edge to 2.
    Prefs::Encrypted().SetLong(EggPurchaseReport::FIRST_OPEN_DATE_KEY,
                               GameClock::LocalNow().AddSeconds(-3 * 86400 - 600).ticks);
    UserManager::SetGoldCount(1000);
    EggGuyData& egg = duck().GuyList[2];

    EggTypeManager::HandleBuyNowEgg(&egg);

    const auto sent = analytics.Find(Analytics::CUSTOM, "EggBought:102");
    ASSERT_EQ(sent.size(), 1u) << "indexAll of the third egg of the second race";
    ASSERT_NE(sent[0]->Find("TotalDaysInGame"), nullptr);
    EXPECT_EQ(std::get<std::int64_t>(*sent[0]->Find("TotalDaysInGame")), 3);
    EXPECT_EQ(std::get<std::int64_t>(*sent[0]->Find("Session")), 7);
    EXPECT_EQ(eggUnlocked, 1);
    EXPECT_TRUE(analytics.Find(Analytics::CUSTOM, "EggBought:0").empty());
}

TEST_F(EggBuying, GoldIsTakenBeforeTheItemIsOwnedAndBothAreSavedTogether) {
    UserManager::SetGoldCount(2000);
    // Leaves the store clean, so a dirty store during the charge can only come from the purchase.
    Prefs::Encrypted().Save();
    watchedEgg = &chickenEgg(2);
    EggTypeManager::HandleBuyNowEgg(watchedEgg);
    ASSERT_TRUE(atCharge.seen);
    EXPECT_FALSE(atCharge.eggOwned) << "owned before it was paid for";
    EXPECT_TRUE(atCharge.storeDirty) << "the charge was committed alone";
    EXPECT_FALSE(Prefs::Encrypted().IsDirty()) << "the purchase was left unsaved";

    // Cleared so that the checks below can't pass on the record of the egg purchase.
    atCharge = {};
    watchedRace = &duck();
    EggTypeManager::HandleBuyNowRace(watchedRace);
    ASSERT_TRUE(atCharge.seen);
    EXPECT_FALSE(atCharge.raceOwned);
    EXPECT_TRUE(atCharge.storeDirty);
    EXPECT_FALSE(Prefs::Encrypted().IsDirty());
    // Both prices are gone: 2000 less 300 for the egg and 500 for the race leaves 1200.
    EXPECT_EQ(UserManager::GoldCount(), 2000 - 300 - 500);
}

TEST_F(EggBuying, AQuestionAnsweredNoChargesAndMarksNothing) {
    HeldQuestions questions;
    UserManager::SetGoldCount(1000);
    EggTypeManager::BuyEggCard(&chickenEgg(1), true, Remember());
    EXPECT_EQ(questions.askedEgg, &chickenEgg(1));
    EXPECT_FALSE(answer.has_value()) << "the buyer heard before the player answered";

    questions.Answer(false);

    EXPECT_EQ(answer, false);
    EXPECT_EQ(UserManager::GoldCount(), 1000);
    EXPECT_FALSE(chickenEgg(1).isBought());
    EXPECT_EQ(eggUnlocked, 0);
    // No custom event of any name may be sent for a declined purchase.
    EXPECT_TRUE(analytics.Find(Analytics::CUSTOM).empty());
}

TEST_F(EggBuying, AYesIsCheckedAgainAgainstTheGoldAndTheOwnedFlag) {
    HeldQuestions questions;
    // Gold spent elsewhere while the question was up: the gold page, no purchase.
    UserManager::SetGoldCount(1000);
    EggTypeManager::BuyEggRace(&duck(), true, Remember());
    EXPECT_EQ(questions.askedRace, &duck());
    // The question was asked with enough gold. At the yes, 300 is held against against a price of
    // 500, so the store page opens for 200.
    UserManager::SetGoldCount(300);
    questions.Answer(true);
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(duck().isBought());
    EXPECT_EQ(UserManager::GoldCount(), 300);
    ASSERT_EQ(store.requests.size(), 1u);
    EXPECT_EQ(store.requests[0].needed, 200);

    // Bought meanwhile (a second tap asked twice): paid once.
    answer.reset();
    UserManager::SetGoldCount(1000);
    EggTypeManager::BuyEggCard(&chickenEgg(1), true, nullptr);
    // Keeps the first question's callback, which the next question would overwrite.
    auto first = std::move(questions.pending);
    EggTypeManager::BuyEggCard(&chickenEgg(1), true, Remember());
    // The first yes pays 200 of the 1000. The second finds the egg owned, so it answers true but
    // takes no gold and raises no second event.
    first(true);
    questions.Answer(true);
    EXPECT_EQ(answer, true) << "the egg is the player's";
    EXPECT_EQ(UserManager::GoldCount(), 800) << "charged twice for one egg";
    EXPECT_EQ(eggUnlocked, 1);
}

TEST_F(EggBuying, WithoutADialogToAskAQuestionedPurchaseIsDeclined) {
    UserManager::SetGoldCount(1000);
    // No HeldQuestions is installed in this test. The buyer must still hear a no rather than wait
    // for an answer that can't come.
    EggTypeManager::BuyEggCard(&chickenEgg(1), true, Remember());
    EXPECT_EQ(answer, false);
    EXPECT_EQ(UserManager::GoldCount(), 1000);
}

}  // namespace
}  // namespace kav::test
