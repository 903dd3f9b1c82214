// The race carousel: where a drag settles, how the cards grow toward the
// middle, what each race's card shows, and what choosing a race does.

#include "RaceSelectionFixture.h"

#include <algorithm>

#include "core/EggCatalogueReader.h"
#include "core/Localization.h"
#include "fight/EggPicturePainter.h"
#include "fight/EggSkinPainter.h"
#include "menus/DragPanelScaler.h"
#include "menus/SnapPanel.h"
#include "menus/YesNoHandle.h"
#include "platform/ui/UiSprite.h"
#include "store/StorePalette.h"

namespace kav::test {
namespace {

TEST(SnapPanelCells, ANearCardOrAFlickPastItIsChosenAndTheEndsHold) {
    struct Case {
        float panelX, speed;
        int cards, cell;
    };
    const Case cases[] = {
        {-70, 0, 8, 0},       // at rest on the first card
        {-299, 0, 8, 0},      // just short of half-way to the second
        {-301, 0, 8, 1},      // just past half-way (|x| / 600 + 0.5 = 1.0017)
        {-670, 499, 8, 1},    // a slow drag is no flick
        {-670, 501, 8, 2},    // a flick toward the later cards passes one
        {-670, -501, 8, 0},   // and toward the earlier ones
        {-70, -2000, 8, 0},   // the first card cannot be passed
        {-4270, 2000, 8, 7},  // nor the last
        {-4270, 2000, 9, 8},  // a ninth race is reachable
        {-4870, 0, 9, 8},
        {-9000, 0, 8, 7},     // dragged far past the end
        {400, 0, 8, 0},       // pulled right of the first card: the first, not the second
        {-70, 0, 1, 0},       // one race
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapPanel::CellFor(c.panelX, c.speed, 600, c.cards), c.cell)
            << "x " << c.panelX << ", speed " << c.speed << ", " << c.cards << " cards";
    EXPECT_FLOAT_EQ(SnapPanel::TargetX(3, 600, -70), -1870);
}

class RaceCarousel : public RaceSelectionTest {};

TEST_F(RaceCarousel, TheRebuiltCarouselShowsEveryRaceAndSettlesOnTheChosenEggsRace) {
    UserManager::SetChoosenEggGuy(&race(0).GuyList[0]);
    race(2).SetIsBought(true);
    UserManager::SetChoosenEggGuy(&race(2).GuyList[1]);
    Rebuild();
    ASSERT_EQ(carousel()->CardCount(), static_cast<int>(races().size()));
    for (int i = 0; i < carousel()->CardCount(); ++i) {
        ASSERT_NE(card(i), nullptr);
        EXPECT_EQ(card(i)->EggRace, &race(i));
        EXPECT_FLOAT_EQ(card(i)->transform().localPosition().x, 600.f * static_cast<float>(i));
    }
    EXPECT_NEAR(PanelX(), -70 - 600 * 2, 0.05f);
    // The card in the middle is full size, its neighbours shrink with distance.
    EXPECT_NEAR(card(2)->transform().localScale().x, 1.15f, 1e-3f);
    EXPECT_NEAR(card(3)->transform().localScale().x, 1.15f * 240 / 530, 1e-3f);
    EXPECT_NEAR(card(1)->transform().localScale().x, 1.15f * 240 / 670, 1e-3f);

    // A second rebuild reuses the same cards.
    std::vector<RaceCard*> before;
    for (int i = 0; i < carousel()->CardCount(); ++i) before.push_back(card(i));
    Rebuild();
    std::vector<RaceCard*> after;
    for (int i = 0; i < carousel()->CardCount(); ++i) after.push_back(card(i));
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

TEST_F(RaceCarousel, AFastDragPassesOneCardAndASlowOneSettlesOnTheNearest) {
    Rebuild();
    ASSERT_NEAR(PanelX(), -70, 0.05f);
    // The canvas is 768 high: at 1280×720 a screen fraction of x is 1365.3 canvas units.
    auto drag = [&](float fromX, float toX, int frames) {
        h->input().Down(fromX, 0.5f);
        h->Frame();
        for (int i = 1; i <= frames; ++i) {
            h->input().Move(fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(frames), 0.5f);
            h->Frame();
        }
        h->input().Up();
        h->RunFor(4);
    };
    drag(0.5f, 0.3f, 6);  // 273 units in a tenth of a second: a flick
    EXPECT_NEAR(PanelX(), -70 - 600 * 2, 0.05f);
    drag(0.5f, 0.6f, 60);  // 137 units back in a second: the nearest card
    EXPECT_NEAR(PanelX(), -70 - 600 * 2, 0.05f);
    drag(0.5f, 0.8f, 60);  // 410 units back: past half a card
    EXPECT_NEAR(PanelX(), -70 - 600 * 1, 0.05f);
}

TEST_F(RaceCarousel, EachCardShowsItsRacesStatus) {
    PlayerLevel::Set(7);  // Duck (2) and Chameleon (6) are on sale, Parrot (14) is not
    race(2).SetIsBought(true);
    race(3).SetIsBought(false);
    Prefs::Encrypted().SetInt(race(2).LastEggKey(), -1);
    Rebuild();
    struct Case {
        int race;
        EggItemStatus status;
        bool eggSelect, buy, locked, background, eggCard;
    };
    const Case cases[] = {
        {0, EggItemStatus::CharacterSelectionSelected, false, false, false, false, true},
        {1, EggItemStatus::UnlockedNotBought, false, true, false, true, false},
        {2, EggItemStatus::CharacterSelectionNothingSelected, true, false, false, true, false},
        {3, EggItemStatus::Locked, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RaceTypeName(race(c.race).RaceType));
        RaceCard* rc = card(c.race);
        ASSERT_NE(rc, nullptr);
        EXPECT_EQ(rc->status, c.status);
        EXPECT_EQ(Active(rc->EggSelectPart), c.eggSelect);
        EXPECT_EQ(Active(rc->BuyBar), c.buy);
        EXPECT_EQ(Active(rc->LockedBar), c.locked);
        EXPECT_EQ(Active(rc->LockedPortrait), c.locked);
        EXPECT_EQ(rc->CardBackground->gameObject()->activeSelf(), c.background);
        EXPECT_EQ(rc->ShownEggCard() != nullptr, c.eggCard);
        EXPECT_EQ(rc->NameLabel->text(), Localization::Get(RaceTypeName(race(c.race).RaceType)));
        EXPECT_EQ(rc->Portrait->textureName, race(c.race).RaceProfileImageName);
        EXPECT_EQ(rc->CleanUpPriceLabel->text(), std::to_string(race(c.race).EnergyNeededToClean));
    }
    EXPECT_EQ(card(1)->CardBackground->textureName, RaceCard::BACKGROUND_BUY);
    EXPECT_EQ(card(1)->PriceLabel->text(), std::to_string(race(1).Price));
    EXPECT_EQ(card(1)->PriceLabel->color, StorePalette::GoldFontColor);
    EXPECT_FLOAT_EQ(card(1)->PriceLabel->transform().localPosition().x, RaceCard::PRICE_LABEL_X);
    EXPECT_EQ(card(3)->CardBackground->textureName, RaceCard::BACKGROUND_CLEAR);
    EXPECT_EQ(card(3)->LevelNeededLabel->text(), Localization::Format(Localization::Get("NeedLevel"), {"14"}));
    EXPECT_EQ(card(3)->unlockNowText->text(), "UNLOCK NOW");

    // The cards follow the language and the level while they are up.
    Localization::SetLanguage(Localization::Language::Turkish);
    h->Frame();
    EXPECT_EQ(card(3)->unlockNowText->text(), "KİLİDİ AÇ");
    EXPECT_EQ(card(1)->NameLabel->text(), "Ördek");
    PlayerLevel::Set(14);
    h->Frame();
    EXPECT_EQ(card(3)->status, EggItemStatus::UnlockedNotBought);
}

TEST_F(RaceCarousel, ABoughtRaceOpensItsEggPanelAndALockedOneDoesNothing) {
    Rebuild();
    carousel()->SelectCharacter(3);  // Parrot, locked at level 1
    EXPECT_EQ(carousel()->CardCount(), static_cast<int>(races().size()));
    EXPECT_FALSE(eggPanel()->gameObject()->activeSelf());

    carousel()->SelectCharacter(0);
    ASSERT_EQ(carousel()->CardCount(), 1);
    EXPECT_EQ(card(0)->EggRace, &race(0));
    EXPECT_TRUE(card(0)->OnEggGuySelectMode);
    EXPECT_FALSE(card(0)->CardCollider->enabled());
    EXPECT_EQ(carousel()->LastShownRace, 0);
    EXPECT_TRUE(eggPanel()->gameObject()->activeSelf());
    EXPECT_EQ(eggPanel()->Race, &race(0));
    EXPECT_EQ(carousel()->CardStack.size(), races().size() - 1);

    // Back on the carousel it stands on the race last opened.
    eggPanel()->gameObject()->SetActive(false);
    Rebuild();
    EXPECT_EQ(carousel()->CardCount(), static_cast<int>(races().size()));
    EXPECT_NEAR(PanelX(), -70, 0.05f);
}

TEST_F(RaceCarousel, ATapOnTheMiddleCardPlaysItsRaceAndOpensIt) {
    Rebuild();
    // The middle card shows its chosen egg's card; the tap is the race card's all the same.
    ASSERT_NE(card(0)->ShownEggCard(), nullptr);
    h->input().Tap(0.45f, 0.5f);
    h->Frames(3);
    EXPECT_EQ(carousel()->CardCount(), 1);
    EXPECT_EQ(carousel()->LastShownRace, 0);
    EXPECT_TRUE(eggPanel()->gameObject()->activeSelf());
}

TEST_F(RaceCarousel, BuyingTheSecondRaceAsksThenChargesSavesAndOpensIt) {
    PlayerLevel::Set(2);
    UserManager::SetGoldCount(race(1).Price + 5);
    Rebuild();
    carousel()->SelectCharacter(1);
    h->Frame();
    ASSERT_TRUE(YesNoHandle::PopUpActive) << "the purchase asks first";
    h->input().TapNamed("YesButton");
    ASSERT_TRUE(h->RunUntil([] { return carousel()->CardCount() == 1; }, 3));
    EXPECT_EQ(UserManager::GoldCount(), 5);
    EXPECT_TRUE(race(1).isBought());
    Prefs::Encrypted().Save();
    EXPECT_TRUE(Prefs::Encrypted().GetBool(race(1).BoughtKey(), false));
    EXPECT_EQ(card(0)->EggRace, &race(1));
    EXPECT_EQ(UserManager::ChoosenEggGuy(), &race(1).GuyList[0]);
    EXPECT_TRUE(store.requests.empty());
}

TEST_F(RaceCarousel, BuyingARaceWithTooLittleGoldOpensTheGoldPageWithTheShortfall) {
    PlayerLevel::Set(2);
    UserManager::SetGoldCount(race(1).Price - 120);
    Rebuild();
    carousel()->SelectCharacter(1);
    h->Frames(3);
    EXPECT_FALSE(YesNoHandle::PopUpActive);
    ASSERT_EQ(store.requests.size(), 1u);
    EXPECT_EQ(store.requests[0].page, StoreItemType::GoldPack);
    EXPECT_EQ(store.requests[0].amountNeeded, 120);
    EXPECT_FALSE(race(1).isBought());
    EXPECT_EQ(UserManager::GoldCount(), race(1).Price - 120);
    EXPECT_EQ(carousel()->CardCount(), static_cast<int>(races().size()));
}

// A catalogue of nine races, the last with three eggs.
class LongCatalogue : public RaceSelectionTest {
protected:
    void BeforeLoad() override {
        EggCatalogueContent content = EggCatalogueReader::ReadFile(EggCatalogueReader::DefaultPath());
        EggRaceData extra = content.races.back();
        extra.RaceType = RaceTypes::KomodoDragon;
        extra.Index = static_cast<int>(content.races.size());
        extra.GuyList.pop_back();
        extra.SoundList.resize(1);
        content.races.push_back(extra);
        GameObject::Destroy(EggTypeManager::TryInstance());
        h->Frame();
        GameObject* holder = GameObject::Create("NineRaces");
        GameObject::DontDestroyOnLoad(holder);
        auto* catalogue = holder->AddComponent<EggTypeManager>(std::move(content));
        EggSkinPainter::RegisterSkins(catalogue->ListOfAllEggsTotal);
        EggPicturePainter::Register(catalogue->EggRace);
        UserManager::ForgetChosenEggForTests();
    }
};

TEST_F(LongCatalogue, EveryRaceGetsACardAndTheLastIsReachable) {
    ASSERT_EQ(races().size(), 9u);
    PlayerLevel::Set(60);
    race(8).SetIsBought(true);
    UserManager::SetChoosenEggGuy(&race(8).GuyList[2]);
    Prefs::Encrypted().SetInt(race(8).LastEggKey(), 3);  // past its three eggs
    Rebuild();
    ASSERT_EQ(carousel()->CardCount(), 9);
    EXPECT_NEAR(PanelX(), -70 - 600 * 8, 0.05f);
    EXPECT_EQ(card(8)->status, EggItemStatus::CharacterSelectionSelected);
    card(8)->OnClick();  // one sound for a remembered index of 3: none played, nothing read past the list
    ASSERT_EQ(carousel()->CardCount(), 1);
    EXPECT_EQ(carousel()->LastShownRace, 8);
    // Its egg panel fills the three places it has eggs for; the card the race
    // card showed (the first egg, as the stored index names none) is taken over.
    h->RunFor(ManuEggCreationHelper::LISTEN_DELAY + 0.1f);
    EXPECT_EQ(eggPanel()->EggCardHandlerList.size(), 3u);
    EXPECT_EQ(eggPanel()->EggBackgroundList.size(), 3u);
    ASSERT_TRUE(eggPanel()->SelectedCard);
    EXPECT_EQ(eggPanel()->SelectedCard.get(), eggPanel()->EggCardHandlerList[0].get());
    EXPECT_EQ(UserManager::ChoosenEggGuy(), &race(8).GuyList[0]);
}

}  // namespace
}  // namespace kav::test
