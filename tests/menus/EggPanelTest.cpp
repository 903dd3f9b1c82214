// The egg panel and the cool-down button: the four cards of an opened race
// with their facts, choosing and buying eggs, the locked eggs, backing out
// early, and paying energy to cool a tired egg.

#include "RaceSelectionFixture.h"

#include "core/Localization.h"
#include "menus/CoolDownClicked.h"
#include "menus/DragPanelScaler.h"
#include "menus/EggCardHandler.h"
#include "menus/MainMenuHandler.h"
#include "menus/TopBarGuiHandler.h"
#include "menus/YesNoHandle.h"
#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/ui/UiButton.h"

namespace kav::test {
namespace {

// Clicks are raised on the cards or tapped by widget name, and the outcome is read back from
// shared game data: ownership, gold, energy, heat and the chosen egg. Opening a race rebuilds the
// carousel, selects the race and waits out the panel's delay, after which the remembered egg is
// taken over. That take-over raises the cool-down tab event, and the recorder below counts it in
// these variables. A count of 0 thus shows that no take-over happened, and the last value tells
// whether the tab was opened or closed.
int coolDownTabCalls = 0;
bool lastCoolDownTab = false;
// A free function can be named again to unsubscribe it, which a lambda written in place could not.
void RecordCoolDownTab(bool open) {
    ++coolDownTabCalls;
    lastCoolDownTab = open;
}

class EggPanel : public RaceSelectionTest {
protected:
    void SetUp() override {
        RaceSelectionTest::SetUp();
        // Cleared after the base set-up and before subscribing, so each test counts from zero.
        coolDownTabCalls = 0;
        MainMenuHandler::SetCoolDownActive.Subscribe(&RecordCoolDownTab);
    }
    void TearDown() override {
        // The event is static and outlives the fixture, so the recorder must leave it before the
        // scene is taken down.
        MainMenuHandler::SetCoolDownActive.Unsubscribe(&RecordCoolDownTab);
        RaceSelectionTest::TearDown();
    }
    /// Opens race `index` from the rebuilt carousel and waits until its cards take taps.
    void Open(int index) {
        // Rebuilding comes first so that the carousel reflects the ownership, level or gold a test
        // has just set.
        Rebuild();
        carousel()->SelectCharacter(index);
        h->RunFor(ManuEggCreationHelper::LISTEN_DELAY + 0.1f);
    }
    // The list is emptied when the panel is hidden, so ask for a card only while a race is open.
    static EggCardHandler* eggCard(int place) { return eggPanel()->EggCardHandlerList[static_cast<std::size_t>(place)].get(); }
    // Raises the button's event directly, without a hit test, so neither position nor a widget on
    // top matters. A failed ASSERT returns from this helper only; the calling test goes on.
    static void Click(int place) {
        EggCardHandler* card = eggCard(place);
        ASSERT_NE(card, nullptr);
        card->Button->onClick.Raise(card->Button.get());
    }
    static std::string Fact(int place) {
        GameObject* board = eggPanel()->EggBackgroundList[static_cast<std::size_t>(place)].get();
        // A missing board yields a text that fails the comparison readably instead of a null
        // access.
        return board ? board->GetComponentInChildren<UiLabel>()->text() : "<no board>";
    }
    static int SoundsStarted(const std::string& clip) {
        auto* backend = dynamic_cast<HeadlessAudioBackend*>(&Audio::Backend());
        // -1 stands for a backend that cannot count. It stays -1 on the next call, so a check for
        // one more start fails.
        return backend ? backend->StartedCount(Audio::Clip(clip)) : -1;
    }
};

TEST_F(EggPanel, AnOpenedRaceShowsItsFourEggsOverTheirFactsAndTakesOverTheRememberedOne) {
    race(1).SetIsBought(true);
    // Set before opening, because the panel takes over the egg remembered at that time.
    race(1).SetLastChoosenGuyIndex(2);
    Open(1);
    ASSERT_EQ(eggPanel()->EggCardHandlerList.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(eggCard(i), nullptr);
        // Addresses are compared: the card must point at the catalogue's own egg, as changes to a
        // copy would be lost.
        EXPECT_EQ(eggCard(i)->EggGuyInside, &race(1).GuyList[static_cast<std::size_t>(i)]);
        EXPECT_EQ(eggCard(i)->EggCardIndex, i);
        EXPECT_EQ(eggCard(i)->transform().parent(), &eggPanel()->EggPlaceList[static_cast<std::size_t>(i)]->transform);
        // Facts are numbered on across races, four to a race from 1, so race 1 shows EggFact5 to
        // EggFact8.
        EXPECT_EQ(Fact(i), Localization::Get("EggFact" + std::to_string(4 + i + 1)));
    }
    EXPECT_EQ(eggPanel()->SelectedCard.get(), eggCard(2));
    EXPECT_EQ(UserManager::ChoosenEggGuy(), &race(1).GuyList[2]);
    EXPECT_EQ(coolDownTabCalls, 1);
    EXPECT_FALSE(lastCoolDownTab) << "a cool egg hides the cool-down tab";

    // A change of language refills each fact on its own place.
    Localization::SetLanguage(Localization::Language::Turkish);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Fact(i), Localization::GetIn("EggFact" + std::to_string(4 + i + 1), Localization::Language::Turkish));
    // Guards the loop above, which would also pass if the Turkish lookup gave back the English
    // text.
    EXPECT_NE(Fact(0), Localization::GetIn("EggFact5", Localization::Language::English));

    // Hiding the panel takes the cards and facts away.
    eggPanel()->gameObject()->SetActive(false);
    h->Frame();
    EXPECT_TRUE(eggPanel()->EggCardHandlerList.empty());
    EXPECT_TRUE(eggPanel()->EggBackgroundList.empty());
}

TEST_F(EggPanel, BuyingAnEggAsksChargesAndChoosesIt) {
    // 40 more than the price, so the balance left shows that the price was charged exactly once.
    UserManager::SetGoldCount(race(0).GuyList[1].Price + 40);
    Open(0);
    Click(1);
    h->Frame();
    ASSERT_TRUE(YesNoHandle::PopUpActive);
    h->input().TapNamed("YesButton");
    // The purchase is not finished on the tap itself, so the test waits up to 3 s for the card to
    // become the selected one.
    ASSERT_TRUE(h->RunUntil([] { return eggPanel()->SelectedCard.get() == eggCard(1); }, 3));
    EXPECT_TRUE(race(0).GuyList[1].isBought());
    EXPECT_EQ(UserManager::GoldCount(), 40);
    EXPECT_EQ(UserManager::ChoosenEggGuy(), &race(0).GuyList[1]);
    EXPECT_TRUE(store.requests.empty());
}

TEST_F(EggPanel, TheSelectedEggOnlyPlaysItsSound) {
    Open(0);
    ASSERT_EQ(eggPanel()->SelectedCard.get(), eggCard(0));
    const int before = SoundsStarted(race(0).SoundList[0]);
    // Opening the race has already raised the tab event, so the click is measured against this
    // count and not against 0.
    const int calls = coolDownTabCalls;
    Click(0);
    h->Frames(3);
    EXPECT_EQ(SoundsStarted(race(0).SoundList[0]), before + 1);
    EXPECT_FALSE(YesNoHandle::PopUpActive);
    EXPECT_EQ(coolDownTabCalls, calls);
    EXPECT_EQ(UserManager::ChoosenEggGuy(), &race(0).GuyList[0]);
}

TEST_F(EggPanel, ALockedEggOfTheFirstRacePointsToTheObjectives) {
    PlayerLevel::Set(0);
    Open(0);
    Click(2);
    h->Frames(3);
    EXPECT_FALSE(YesNoHandle::PopUpActive);
    EXPECT_TRUE(store.requests.empty());
    EXPECT_TRUE(Log::CapturedContains("Level not there yet!"));
    TopBarGuiHandler* bar = TopBarGuiHandler::TryInstance();
    ASSERT_NE(bar, nullptr);
    // The tap opens the objectives in place of a purchase question or a store page.
    EXPECT_TRUE(bar->ObjectiveIsOpen);
    EXPECT_EQ(UserManager::ChoosenEggGuy(), &race(0).GuyList[0]);
}

TEST_F(EggPanel, BackingOutBeforeTheTakeOverLeavesTheCardAlone) {
    Rebuild();
    carousel()->SelectCharacter(0);
    GameObject* shown = card(0)->ShownEggCard();
    ASSERT_NE(shown, nullptr);
    // Stops inside the panel's listen delay, before the take-over is due.
    h->RunFor(0.5f);
    eggPanel()->gameObject()->SetActive(false);
    // Leaves time for a take-over that was still scheduled to show itself after the panel was
    // hidden.
    h->RunFor(1.5f);
    EXPECT_EQ(coolDownTabCalls, 0);
    EXPECT_FALSE(eggPanel()->SelectedCard);
    // The card still hangs in its carousel place, so it was never moved over to the panel.
    EXPECT_EQ(shown->transform.parent(), &card(0)->EggGuyCardLoadingPlace->transform);
}

TEST_F(EggPanel, CoolingATiredEggWithJustEnoughEnergy) {
    EggGuyData& egg = race(0).GuyList[0];
    egg.SetCurrentHeat(1);
    // Exactly the price: an energy count equal to the cost must be enough and leave 0.
    UserManager::SetEnergyCount(race(0).EnergyNeededToClean);
    Rebuild();
    h->input().TapNamed("CleanUpPriceLabel");  // the strip of the tab that shows under the card
    h->Frames(3);
    EXPECT_EQ(UserManager::EnergyCount(), 0);
    EXPECT_FLOAT_EQ(egg.CurrentHeat(), 0);
    EXPECT_EQ(coolDownTabCalls, 1);
    EXPECT_FALSE(lastCoolDownTab);
    ASSERT_NE(menu(), nullptr);
    EXPECT_TRUE(menu()->FightButtonIsOpen);
    EXPECT_FALSE(card(0)->dragPanelScaler->CoolDownNeeded);
}

TEST_F(EggPanel, CoolingCostsNothingForACoolEggAndShortEnergyOpensTheEnergyPage) {
    EggGuyData& egg = race(3).GuyList[0];
    race(3).SetIsBought(true);
    // OnClick is given no egg; it works on the chosen one, so the choice has to be made first.
    UserManager::SetChoosenEggGuy(&egg);
    CoolDownClicked& button = *GameObject::Create("CoolDown")->AddComponent<CoolDownClicked>();
    UserManager::SetEnergyCount(5);
    button.OnClick();
    EXPECT_EQ(UserManager::EnergyCount(), 5);
    EXPECT_EQ(coolDownTabCalls, 0);

    // Two steps of heat, so this time there is something to pay for.
    egg.SetCurrentHeat(egg.HeatPerEnergy * 2);
    UserManager::SetEnergyCount(race(3).EnergyNeededToClean - 1);
    button.OnClick();
    ASSERT_EQ(store.requests.size(), 1u);
    EXPECT_EQ(store.requests[0].page, StoreItemType::EnergyPack);
    // The store is asked for the missing amount, here 1, and not for the whole price.
    EXPECT_EQ(store.requests[0].amountNeeded, 1);
    EXPECT_EQ(UserManager::EnergyCount(), race(3).EnergyNeededToClean - 1);
    EXPECT_GT(egg.CurrentHeat(), 0);
}

}  // namespace
}  // namespace kav::test
