#pragma once
// The race selection screens through the fight harness: the main menu on
// its race stage (the carousel and the egg panel, with the question
// dialog), a store that records what it was asked to open, and helpers that
// set the saved state a card reads.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../fight/FightHarness.h"
#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/PlayerLevel.h"
#include "core/StoreOpener.h"
#include "core/UserManager.h"
#include "menus/CharacterSelectionPanel.h"
#include "menus/MainMenuHandler.h"
#include "menus/ManuEggCreationHelper.h"
#include "menus/RaceCard.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiLookup.h"

namespace kav::test {

/// Remembers the pages it was asked to open.
class RecordingStore : public StoreOpener {
public:
    struct Request {
        StoreItemType page;
        int amountNeeded;
    };
    std::vector<Request> requests;
    void InitWithType(StoreItemType storeType, Closed, int AmonthNeeded) override {
        requests.push_back({storeType, AmonthNeeded});
    }
};

class RaceSelectionTest : public ::testing::Test {
protected:
    /// Runs with the managers made, before the scene loads.
    virtual void BeforeLoad() {}

    void SetUp() override {
        h = std::make_unique<FightHarness>();
        StoreOpener::Install(&store);
        BeforeLoad();
        ASSERT_TRUE(h->Load(MainMenuHandler::SCENE_NAME));
        ASSERT_NE(menu(), nullptr);
        menu()->GoToState(MainMenuHandler::MenuStages::RaceSelect);
        h->Frame();
        ASSERT_NE(carousel(), nullptr) << "the menu has no race carousel";
    }
    void TearDown() override {
        StoreOpener::Uninstall(&store);
        h.reset();
    }

    static MainMenuHandler* menu() { return Singleton<MainMenuHandler>::TryInstance(); }
    static CharacterSelectionPanel* carousel() { return menu()->CharacterSelectionRef.get(); }
    static ManuEggCreationHelper* eggPanel() { return carousel()->EggSelectionPanel.get(); }
    static std::vector<EggRaceData>& races() { return EggTypeManager::TryInstance()->EggRace; }
    static EggRaceData& race(int i) { return races()[static_cast<std::size_t>(i)]; }
    static RaceCard* card(int position) {
        auto& cards = carousel()->characterCards;
        return position < static_cast<int>(cards.size()) ? cards[static_cast<std::size_t>(position)].get() : nullptr;
    }
    static bool Active(const Ref<GameObject>& part) { return part.get() && part->activeInHierarchy(); }

    /// The carousel rebuilt and settled on its card.
    void Rebuild() {
        carousel()->Reset();
        h->RunFor(5);
    }
    static float PanelX() { return carousel()->transform().localPosition().x; }

    std::unique_ptr<FightHarness> h;
    RecordingStore store;
};

}  // namespace kav::test
