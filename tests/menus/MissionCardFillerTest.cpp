// The level-up card: the reward icons it flies, the top bar's tab it closes
// and reopens, the unlock announcement it waits for, and level-ups that come
// while one is showing. Driven through the fight harness by widget name,
// with a recording stand-in for the top bar.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../fight/FightHarness.h"
#include "core/EggTypeManager.h"
#include "core/PlayerLevel.h"
#include "core/UserManager.h"
#include "menus/EggUnlockGUIHelper.h"
#include "menus/EndGameGuiHandler.h"
#include "menus/MissionCardFiller.h"
#include "menus/ObjectiveCardLayout.h"
#include "menus/ObjectivesTabHost.h"
#include "objectives/ObjManager.h"
#include "platform/engine/Pool.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSprite.h"

namespace kav::test {
namespace {

using Group = ObjectiveHolder::ObjectiveGroupType;

// Stands in for the top bar as the card's host. It is also a component, so it lives on the canvas
// and goes with the scene. It keeps the order of open and close requests, which the tests compare
// as a whole, and gives gold and energy different landing points.
class RecordingBar final : public Behaviour, public ObjectivesTabHost {
public:
    void OpenObjectivesTab(bool open, float) override { tabCalls.push_back(open); }
    void ShakeObjectiveTap() override {}
    Vector2 FlyEndPos(bool energy) const override { return energy ? Vector2{500, 340} : Vector2{300, 340}; }
    std::vector<bool> tabCalls;
};

// Only the group and the starting level are filled in, because the card tests need no more: the
// reward is worked out from them.
ObjectiveHolder Finished(Group group, int levelStarted) {
    ObjectiveHolder o;
    o.ObjectiveType = group;
    o.LevelStarted = levelStarted;
    return o;
}

// Builds the level-up card alone on a test canvas, with a recording bar beside it. A test starts a
// sequence, lets harness time run until the OK button shows, and taps it by name. The bar, the
// icon count and the card's queue then tell what happened.
class LevelUpCard : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<FightHarness>();
        ASSERT_TRUE(h->Load("Sandbox"));
        GameObject* root = GameObject::Create("TestCanvas");
        root->AddComponent<UiRoot>();
        bar = root->AddComponent<RecordingBar>();
        card = ObjectiveCardLayout::BuildLevelUpCard(root);
        // Every unlock reached so far is owned: the announcement stays quiet
        // unless a test raises the level into a new race.
        for (EggRaceData& race : EggTypeManager::TryInstance()->EggRace) {
            race.SetIsBought(true);
            // Race and eggs are taken by reference, so the setters change the manager's own
            // records and not copies.
            for (EggGuyData& egg : race.GuyList) egg.SetIsBought(true);
        }
    }
    void TearDown() override { h.reset(); }

    // False covers both a widget that does not exist and one that exists but is hidden for some
    // reason.
    static bool Shows(const std::string& name) {
        const UiLookup::Result r = UiLookup::Find(name);
        return r.widget && UiLookup::HiddenReason(*r.widget).empty();
    }
    // The frames after the tap let the press and what it sets off take effect before a test looks
    // at the result.
    void Tap(const std::string& name) {
        h->input().TapNamed(name);
        h->Frames(3);
    }
    // Runs until the OK button is up (at most `limit` seconds).
    bool RunUntilOk(float limit = 6) {
        // The button is looked for before time is run, so nothing passes if it is already up.
        // Running out of the limit returns false, which a test can also use to show that OK is
        // being held back.
        for (float t = 0; t < limit; t += 0.1f) {
            if (Shows("LevelUpOkButton")) return true;
            h->RunFor(0.1f);
        }
        return false;
    }

    std::unique_ptr<FightHarness> h;
    RecordingBar* bar = nullptr;
    MissionCardFiller* card = nullptr;
};

// The count is the reward divided by 100, rounded down and then held to 10 through 20: 999 gives 9
// and is raised to 10, 1500 gives 15, and 2200 gives 22 and is cut to 20. The last value checks
// that a huge reward still ends at the cap.
TEST_F(LevelUpCard, IconsAreOnePerHundredOfTheRewardBetweenTenAndTwenty) {
    for (const auto& [reward, icons] : {std::pair{5, 10}, {999, 10}, {1500, 15}, {2000, 20}, {2200, 20}, {1 << 30, 20}})
        EXPECT_EQ(MissionCardFiller::IconCount(reward), icons) << reward;
}

// Both cases use the same card and bar one after the other, so the second also shows that a closed
// card can be played again. The balances are read before the sequence and must be unchanged after
// it, because the icons are display only.
TEST_F(LevelUpCard, ARewardFliesItsIconsToItsCounterThenOkClosesAndReopensTheTab) {
    struct Case {
        const char* what;
        ObjectiveHolder obj;
        int icons;
        const char* icon;
    };
    // (19 + 1) / 10 × 200 + 2000 = 2400 gold; a daily at 0 pays 5 energy.
    for (const Case& c : {Case{"2400 gold", Finished(Group::Main, 19), 20, "01IconCoin"},
                          Case{"5 energy", Finished(Group::Daily, 0), 10, "01IconEnergy"}}) {
        SCOPED_TRACE(c.what);
        bar->tabCalls.clear();
        const int gold = UserManager::GoldCount(), energy = UserManager::EnergyCount();
        card->PlayLevelUpSequence(c.obj, bar);
        EXPECT_TRUE(Shows("LevelUpBackGround"));
        EXPECT_FALSE(Shows("LevelUpOkButton")) << "OK waits for the icons";
        EXPECT_EQ(card->AwardTexture->textureName, c.icon);
        EXPECT_EQ(card->AwardAmonthLabel->text(), std::to_string(c.obj.Reward()));
        EXPECT_EQ(card->BackGroundMain->color,
                  c.obj.ObjectiveType == Group::Daily ? card->GreenColor : card->BlueColor);
        h->RunFor(1.0f);
        // One side has to be a std::string: comparing two `const char*` would compare addresses,
        // not text.
        const std::string pool = c.icon == std::string("01IconCoin") ? "GoldFlyPref" : "EnergyFlyPref";
        EXPECT_GT(Pool::CountSpawned(pool), 0) << "icons are in the air mid-sequence";
        ASSERT_TRUE(RunUntilOk());
        EXPECT_EQ(card->iconsSent(), c.icons);
        EXPECT_EQ(UserManager::GoldCount(), gold) << "the tracker paid; the card only shows it";
        EXPECT_EQ(UserManager::EnergyCount(), energy);
        Tap("LevelUpOkButton");
        h->RunFor(1);
        EXPECT_FALSE(Shows("LevelUpBackGround"));
        EXPECT_FALSE(card->IsShowing());
        EXPECT_EQ(bar->tabCalls, (std::vector<bool>{false, true})) << "closed for the card, opened after it";
    }
}

// The second call comes 0.3 s into the first sequence, so it must join the queue without touching
// the objective on display. Each card asks for the tab to be closed when it begins, but only an
// empty queue lets it open again, which gives close, close, open.
TEST_F(LevelUpCard, ALevelUpArrivingWhileOneShowsWaitsItsTurn) {
    const ObjectiveHolder first = Finished(Group::Main, 3), second = Finished(Group::Daily, 4);
    card->PlayLevelUpSequence(first, bar);
    h->RunFor(0.3f);
    card->PlayLevelUpSequence(second, bar);
    EXPECT_EQ(card->queued(), 1);
    EXPECT_EQ(card->ObjInside.ObjectiveType, Group::Main) << "the first stays on the card";
    ASSERT_TRUE(RunUntilOk());
    Tap("LevelUpOkButton");
    h->RunFor(0.7f);
    EXPECT_TRUE(card->IsShowing()) << "the second follows the first";
    EXPECT_EQ(card->queued(), 0);
    EXPECT_EQ(card->ObjInside.ObjectiveType, Group::Daily);
    ASSERT_TRUE(RunUntilOk());
    // The count belongs to the card now showing. The first reward is at least 2000 and sent 20
    // icons, so a count carried over would read 30.
    EXPECT_EQ(card->iconsSent(), 10);
    Tap("LevelUpOkButton");
    h->RunFor(1);
    EXPECT_FALSE(card->IsShowing());
    EXPECT_EQ(bar->tabCalls, (std::vector<bool>{false, false, true})) << "the tab opens once, after the last";
}

// The duck race is made unowned again and the level is raised to exactly the one it needs, which
// gives the card something to announce. The finished objective was started one level lower, so the
// level it leads to is the unlocking one.
TEST_F(LevelUpCard, TheNewLevelsUnlockIsAnnouncedBeforeOk) {
    EggUnlockGUIHelper* unlocks = EggUnlockGUIHelper::AddToScene();
    ASSERT_NE(unlocks, nullptr);
    EggRaceData* duck = EggTypeManager::GetRaceFromType(RaceTypes::Duck);
    duck->SetIsBought(false);
    PlayerLevel::Set(duck->MinLvlRequared);
    card->PlayLevelUpSequence(Finished(Group::Main, duck->MinLvlRequared - 1), bar);
    // This uses up the whole time limit, so OK is missing because of the announcement and not
    // because the icons are still flying.
    EXPECT_FALSE(RunUntilOk()) << "OK waits while the announcement is up";
    ASSERT_TRUE(unlocks->IsShowing());
    EXPECT_EQ(unlocks->RaceInside, duck);
    // Putting off the purchase is enough to release the OK button; the race need not be bought.
    Tap("LaterButton");
    ASSERT_TRUE(RunUntilOk());
}

// Here the level-up is neither shown nor dropped: it is kept in the static `Deferred` list. Each
// raise of MissionDataChanged makes the card try again, and it succeeds only once the end panel is
// inactive.
TEST_F(LevelUpCard, ALevelUpUnderTheEndScreenWaitsForTheNextScreen) {
    auto* end = GameObject::Create("EndScreen")->AddComponent<EndGameGuiHandler>();
    ASSERT_TRUE(end->EndGamePanel);
    end->EndGamePanel->SetActive(true);
    // The list is static, so it is emptied first to be sure that it holds only this test's
    // level-up.
    MissionCardFiller::Deferred.clear();
    card->PlayLevelUpSequence(Finished(Group::Main, 19), bar);
    EXPECT_FALSE(card->IsShowing()) << "the end screen's payout stays in view";
    EXPECT_FALSE(Shows("LevelUpBackGround"));
    ObjManager::MissionDataChanged.Raise();
    EXPECT_FALSE(card->IsShowing()) << "still under the end screen";

    // The screen goes (the menu comes); its completion check tells the card.
    end->EndGamePanel->SetActive(false);
    ObjManager::MissionDataChanged.Raise();
    EXPECT_TRUE(card->IsShowing());
    EXPECT_EQ(card->ObjInside.LevelStarted, 19);
    EXPECT_TRUE(MissionCardFiller::Deferred.empty());
    ASSERT_TRUE(RunUntilOk());
    // The starting level of 19 is kept through the wait, so the reward is 2400 gold: 24 icons, cut
    // to 20.
    EXPECT_EQ(card->iconsSent(), 20) << "shown once";
    // One more raise shows that the level-up left the list when it was shown; otherwise it would
    // now be queued behind itself.
    ObjManager::MissionDataChanged.Raise();
    EXPECT_EQ(card->queued(), 0) << "nothing left to show again";
}

}  // namespace
}  // namespace kav::test
