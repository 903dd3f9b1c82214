// The unlock announcement of a level-up: which race or egg it announces for
// a level and an objective, and what its two buttons do, driven by widget
// name through the fight harness on the shipped catalogue (races at levels
// 0, 2, 6, 14, …; eggs of the duck at 1, 4, 8, 12).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../fight/FightHarness.h"
#include "core/EggTypeManager.h"
#include "core/PlayerLevel.h"
#include "core/UserManager.h"
#include "menus/EggUnlockGUIHelper.h"
#include "menus/PopUpWidgets.h"
#include "objectives/ObjectiveHolder.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiRoot.h"

namespace kav::test {
namespace {

// Each test sets a player level, lets the pop-up look for something to announce and reads which
// race or egg it picked. CheckAndAwardUnlocks either finds nothing and runs the callback at once,
// or shows an offer and holds the callback back until the pop-up has closed, so a count of 1 or 0
// right after the check tells the two apart. A daily objective also looks at earlier levels, a
// main one at the current level only. What is already owned is passed over, so ownership is
// arranged before the check.
class EggUnlock : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<FightHarness>();
        ASSERT_TRUE(h->Load("Sandbox"));
        popUp = EggUnlockGUIHelper::AddToScene();
        ASSERT_NE(popUp, nullptr);
        // The two objectives differ only in their group, so any difference in the result comes
        // from that.
        daily.ObjectiveType = ObjectiveHolder::ObjectiveGroupType::Daily;
        main.ObjectiveType = ObjectiveHolder::ObjectiveGroupType::Main;
    }
    void TearDown() override { h.reset(); }

    static EggRaceData& Race(RaceTypes type) { return *EggTypeManager::GetRaceFromType(type); }
    // Owns the race and its eggs together, since eggs still for sale would be announced in their
    // own right.
    static void Own(RaceTypes type) {
        Race(type).SetIsBought(true);
        for (EggGuyData& egg : Race(type).GuyList) egg.SetIsBought(true);
    }
    // Runs the check; returns how often the callback has run by then.
    int Check(int level, const ObjectiveHolder& objective) {
        PlayerLevel::Set(level);
        calls = 0;
        // The callback may run long after Check has returned, when the pop-up closes, so it counts
        // in a member and not in a local variable.
        popUp->CheckAndAwardUnlocks(&objective, [this] { ++calls; });
        return calls;
    }
    static bool Shows(const char* name) {
        const UiLookup::Result r = UiLookup::Find(name);
        // The widget is tested before it is dereferenced; a name that is not found counts as not
        // shown.
        return r.widget && UiLookup::HiddenReason(*r.widget).empty();
    }
    void Tap(const char* name) {
        h->input().TapNamed(name);
        h->Frames(3);
    }

    std::unique_ptr<FightHarness> h;
    EggUnlockGUIHelper* popUp = nullptr;
    ObjectiveHolder daily, main;
    int calls = 0;
};

TEST_F(EggUnlock, ARaceReachedTwoLevelsAgoIsAnnouncedOnlyForADailyObjective) {
    Own(RaceTypes::Duck);  // nothing of the duck stands in the way
    // The duck's egg for level 8 is owned, and no race starts at 8, so the callback runs at once.
    EXPECT_EQ(Check(8, main), 1) << "a main objective looks at level 8 only: nothing there";
    EXPECT_FALSE(popUp->IsShowing());
    // The same level, but the daily objective reaches back to level 6, where the chameleon race
    // opens.
    EXPECT_EQ(Check(8, daily), 0);
    EXPECT_TRUE(popUp->IsShowing());
    EXPECT_TRUE(popUp->InsideIsRace);
    EXPECT_EQ(popUp->RaceInside, &Race(RaceTypes::Chameleon));
}

TEST_F(EggUnlock, ARaceAndItsEggReachedTogetherAnnounceTheRaceFirst) {
    EggRaceData& parrot = Race(RaceTypes::Parrot);
    // Both the race and its first egg are now due at one level, which forces the pop-up to choose.
    parrot.GuyList[0].SetIsBought(false);
    EXPECT_EQ(Check(parrot.MinLvlRequared, main), 0);
    EXPECT_TRUE(popUp->InsideIsRace);
    EXPECT_EQ(popUp->RaceInside, &parrot);
    EXPECT_NE(popUp->Text->text().find("Parrot"), std::string::npos) << popUp->Text->text();

    parrot.SetIsBought(true);
    EggUnlockGUIHelper* second = popUp;
    // Called directly on the open pop-up with the level unchanged, so the race's new ownership
    // alone makes the difference.
    second->CheckAndAwardUnlocks(&main, [] {});
    EXPECT_FALSE(second->InsideIsRace);
    EXPECT_EQ(second->EggInside, &parrot.GuyList[0]) << "with the race owned, its egg comes next";
}

TEST_F(EggUnlock, AnEggOfARaceNotOwnedCanOnlyBeAcknowledged) {
    EggRaceData& duck = Race(RaceTypes::Duck);
    ASSERT_FALSE(duck.isBought());
    const int gold = UserManager::GoldCount();
    // Level 4 brings the duck's second egg, while the duck race itself opened at level 2 and is
    // not owned.
    EXPECT_EQ(Check(duck.GuyList[1].MinLvlRequared, main), 0);
    EXPECT_FALSE(popUp->InsideIsRace);
    EXPECT_EQ(popUp->EggInside, &duck.GuyList[1]);
    EXPECT_FALSE(popUp->CanBuyEgg);
    EXPECT_NE(popUp->Text->text().find("Buy the Duck race"), std::string::npos) << popUp->Text->text();
    h->RunFor(1);
    EXPECT_TRUE(Shows("BuyNowButton"));
    EXPECT_FALSE(Shows("LaterButton"));
    // The buy button doubles as the acknowledgement: it stays visible with another text, and only
    // the later button goes.
    EXPECT_EQ(popUp->BuyNowLabel->text(), "OK");
    Tap("BuyNowButton");
    // Closing takes a moment, and the callback is due only after it.
    h->RunFor(0.6f);
    EXPECT_FALSE(popUp->IsShowing());
    EXPECT_EQ(calls, 1) << "the callback runs once the pop-up has closed";
    EXPECT_FALSE(duck.GuyList[1].isBought());
    EXPECT_EQ(UserManager::GoldCount(), gold);
}

TEST_F(EggUnlock, NothingNewRunsTheCallbackAtOnce) {
    // Level 3 lies between the duck race at 2 and its second egg at 4, so there is nothing to
    // announce.
    EXPECT_EQ(Check(3, main), 1);
    EXPECT_FALSE(popUp->IsShowing());
}

TEST_F(EggUnlock, BuyNowBuysTheRaceWithoutAQuestionOnlyWithEnoughGold) {
    EggRaceData& duck = Race(RaceTypes::Duck);
    EXPECT_EQ(Check(duck.MinLvlRequared, main), 0);
    ASSERT_TRUE(popUp->InsideIsRace);
    h->RunFor(1);
    EXPECT_TRUE(Shows("LaterButton"));
    EXPECT_EQ(popUp->BuyNowLabel->text(), "Buy Now");

    // One gold short, the closest case that must be refused.
    UserManager::SetGoldCount(duck.Price - 1);
    Tap("BuyNowButton");
    h->RunFor(0.6f);
    EXPECT_TRUE(popUp->IsShowing()) << "short of gold the offer stays";
    EXPECT_FALSE(duck.isBought());
    EXPECT_EQ(calls, 0);
    // ... and the store opened on its gold page over it; the player closes it.
    ASSERT_TRUE(Shows("StoreCloseButton")) << "the gold page opens for the missing gold";
    // The store lies over the pop-up and has to be closed before the buy button can be tapped
    // again.
    Tap("StoreCloseButton");
    h->RunFor(0.6f);

    UserManager::SetGoldCount(duck.Price + 5);
    Tap("BuyNowButton");
    h->RunFor(0.6f);
    EXPECT_TRUE(duck.isBought());
    EXPECT_EQ(UserManager::GoldCount(), 5);
    // Buying the race also makes its first egg the chosen one.
    EXPECT_EQ(UserManager::ChoosenEggGuy(), &duck.GuyList[0]);
    EXPECT_FALSE(popUp->IsShowing());
    EXPECT_EQ(calls, 1);
}

TEST_F(EggUnlock, LaterClosesWithoutBuyingAndTapsBehindThePopUpAreTaken) {
    GameObject* screen = GameObject::Create("ScreenBehind");
    screen->AddComponent<UiRoot>();
    PopUpWidgets::Button(screen, "BehindButton", nullptr, {0, 0}, {300, 200}, 0);
    h->Frame();
    // The button must be reachable beforehand, or finding it hidden later would say nothing about
    // the pop-up.
    ASSERT_EQ(UiLookup::Find("BehindButton").status, UiLookup::Status::Found);
    EXPECT_EQ(Check(Race(RaceTypes::Duck).MinLvlRequared, main), 0);
    h->RunFor(1);
    EXPECT_EQ(UiLookup::Find("BehindButton").status, UiLookup::Status::Hidden) << "the pop-up is not modal";
    Tap("LaterButton");
    h->RunFor(0.6f);
    EXPECT_FALSE(popUp->IsShowing());
    EXPECT_FALSE(Race(RaceTypes::Duck).isBought());
    // Declining still runs the callback, once, so whoever waits for the pop-up can go on.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kav::test
