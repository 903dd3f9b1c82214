// An objective finished in a fight, seen on the main menu that follows: the
// menu's completion check pays it once, the top bar's level-up card shows it
// with its coins flying, and the unlock announcement offers the race the new
// level reached.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../fight/FightHarness.h"
#include "core/EggTypeManager.h"
#include "core/MenuFacts.h"
#include "core/PlayerLevel.h"
#include "core/UserManager.h"
#include "menus/EggUnlockGUIHelper.h"
#include "menus/MainMenuHandler.h"
#include "menus/MissionCardFiller.h"
#include "menus/TopBarGuiHandler.h"
#include "objectives/ObjManager.h"
#include "platform/ui/UiLookup.h"

namespace kav::test {
namespace {

// Finishes one objective by hand, loads the main menu as if coming back from a fight, and follows
// the payout through timed waits: the tracker's check, the coins with the unlock offer, then the
// closing of the card. `completions` counts how often LevelComplete is raised; it is global
// because the subscriber is a plain function, and the test zeroes it before loading. Gold and
// reward are read before the menu loads, as the check there changes the balance.
int completions = 0;
void CountCompletion(const ObjectiveHolder&) { ++completions; }

class LevelUpFlow : public ::testing::Test {
protected:
    // Also runs when an ASSERT ends the test early, so neither the subscription nor FirstTimeMenu
    // leaks into the next test.
    void TearDown() override {
        ObjManager::LevelComplete.Unsubscribe(&CountCompletion);
        h.reset();
        MainMenuHandler::FirstTimeMenu = true;
    }
    static bool Shows(const std::string& name) {
        const UiLookup::Result r = UiLookup::Find(name);
        return r.widget && UiLookup::HiddenReason(*r.widget).empty();
    }

    std::unique_ptr<FightHarness> h;
};

TEST_F(LevelUpFlow, AnObjectiveDoneInAFightShowsOnTheMenuPaidOnceWithItsUnlock) {
    h = std::make_unique<FightHarness>();
    // One level below the duck's 2, so a single completed objective is just enough to unlock it.
    PlayerLevel::Set(1);
    EggRaceData* duck = EggTypeManager::GetRaceFromType(RaceTypes::Duck);
    ASSERT_EQ(duck->MinLvlRequared, 2) << "the shipped catalogue opens the duck at level 2";
    ASSERT_FALSE(duck->isBought());
    ObjManager* tracker = ObjManager::TryInstance();
    ObjectiveHolder* done = tracker->CurrentObjectiveList[1];
    ASSERT_NE(done, nullptr);
    // What the fight counted: the objective's counter at its target.
    Prefs::Encrypted().SetInt(std::string(ObjectiveHolder::TypeName(done->Type)), 1000000);
    // Stops here if this objective is not measured by the counter written above; otherwise the
    // menu would simply pay nothing and the later checks would mislead.
    ASSERT_GE(tracker->GetObjectiveCurrentValue(*done), tracker->GetObjectiveFullValue(*done))
        << ObjectiveHolder::TypeName(done->Type) << " is not done by its counter";
    const std::int32_t reward = done->Reward();
    const std::int32_t gold = UserManager::GoldCount();
    ObjManager::LevelComplete.Subscribe(&CountCompletion);
    completions = 0;

    MainMenuHandler::FirstTimeMenu = false;  // back from a fight
    ASSERT_TRUE(h->Load(MainMenuHandler::SCENE_NAME));
    // The extra 0.3 s gives the check frames to run in after its delay has passed.
    h->RunFor(ObjManager::MENU_CHECK_DELAY + 0.3f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(PlayerLevel::Current(), 2);
    EXPECT_TRUE(Shows("LevelUpBackGround"));
    TopBarGuiHandler* bar = TopBarGuiHandler::TryInstance();
    ASSERT_NE(bar, nullptr);
    auto* card = bar->LevelUpCard->GetComponent<MissionCardFiller>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ObjInside.Type, done->Type);

    h->RunFor(4);
    EggUnlockGUIHelper* unlocks = EggUnlockGUIHelper::Instance();
    ASSERT_NE(unlocks, nullptr);
    ASSERT_TRUE(unlocks->IsShowing()) << "the level-up announces what level 2 opened";
    EXPECT_EQ(unlocks->RaceInside, duck);
    EXPECT_EQ(card->iconsSent(), MissionCardFiller::IconCount(reward));
    // The unlock offer is answered first; the card's own button is looked for after that.
    h->input().TapNamed("LaterButton");
    h->RunFor(1.5f);
    ASSERT_TRUE(Shows("LevelUpOkButton"));
    h->input().TapNamed("LevelUpOkButton");
    h->RunFor(1.5f);
    EXPECT_FALSE(Shows("LevelUpBackGround"));
    EXPECT_TRUE(bar->ObjectiveIsOpen) << "the tab opens on the new objectives";
    // Read once the coins have flown: had the icons added gold as well, the sum would exceed one
    // reward.
    EXPECT_EQ(UserManager::GoldCount(), gold + reward) << "paid once, by the tracker";
    // Seven more seconds have run since the first count (4 + 1.5 + 1.5), so a repeated check would
    // have shown up.
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace kav::test
