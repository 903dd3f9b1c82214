// The end-of-match screen's buttons: sharing, the main menu and the next
// fight with the energy it costs.

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/GameClock.h"
#include "core/StoreOpener.h"
#include "core/UserManager.h"
#include "fight/MatchManager.h"
#include "menus/EndGameGuiHandler.h"
#include "menus/FightExits.h"
#include "platform/base/Log.h"
#include "platform/base/Saturating.h"
#include "platform/engine/Tween.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/SocialShare.h"
#include "services/FacebookManager.h"
#include "platform/ui/UiButton.h"

namespace kav {

namespace {

bool EndlessRun() { return MatchManager::CurrentGameMode == MatchManager::GameType::Endless; }

}  // namespace

// The sender is matched by pointer, so one handler serves all five buttons. Once leaving_ is set,
// further clicks do nothing, which keeps a double click from paying or leaving twice.
void EndGameGuiHandler::ButtonClicked(UiButton* button) {
    if (!button || leaving_) return;
    if (button == EveryplayButton.get()) {
        Analytics::Current().CustomEvent("Button:EndGame:EveryplayButton");
        const bool shared = SocialShare::Current().Share(SocialShare::Network::Video);
        // The reward pays for a video that was shared, once.
        GameObject* reward = EveryplayRewardGroup.get();
        // The group's active state is the record of an open reward: hiding it after the payment
        // makes a second share pay nothing.
        if (shared && reward && reward->activeSelf()) {
            UserManager::SetGoldCount(SaturatingAdd(UserManager::GoldCount(), EVERYPLAY_REWARD));
            reward->SetActive(false);
        }
    } else if (button == FacebookButton.get()) {
        Analytics::Current().CustomEvent("Button:EndGame:FacebookButton");
        FacebookManager::SharePostOnFacebook();
    } else if (button == TwitterButton.get()) {
        Analytics::Current().CustomEvent("Button:EndGame:TwitterButton");
        FacebookManager::SharePostOnTwitter();
    } else if (button == MainMenuButton.get()) {
        // The slide-in started by ShowButtons may still be moving this button, so its tween is
        // stopped before leaving.
        Tweens::Kill(button->gameObject());
        leaving_ = true;
        FightExits::GoToMainMenu();
    } else if (button == NextFightButton.get()) {
        HandleNextFight();
    }
}

// Adds the run's price and the tired egg's cooling energy; a price of 5 and cooling of 3 give 8.
// EnergyNeeded was fixed when the screen came up, so the cost does not follow later heat changes.
std::int32_t EndGameGuiHandler::NextFightEnergyCost() const {
    std::int32_t cost = EndlessRun() ? MatchManager::EndlessModePrice : 0;
    EggGuyData* egg = UserManager::ChoosenEggGuy();
    if (EnergyNeeded && egg && egg->Race) cost = SaturatingAdd(cost, egg->Race->EnergyNeededToClean);
    return cost;
}

void EndGameGuiHandler::HandleNextFight() {
    const std::int32_t cost = NextFightEnergyCost();
    const std::int32_t energy = UserManager::EnergyCount();
    // Exactly enough energy goes straight to payment; with a cost of 8 and 5 in hand the store is
    // asked for the missing 3.
    if (cost > 0 && energy < cost) {
        Ref<EndGameGuiHandler> self(this);
        StoreOpener::Open(StoreItemType::EnergyPack, [self](bool) {
            // The store may answer after this screen is gone or has left, so both are checked, and
            // the balance decides rather than the reported flag.
            EndGameGuiHandler* screen = self.get();
            if (screen && !screen->leaving_ && UserManager::EnergyCount() >= screen->NextFightEnergyCost())
                screen->PayAndGo();
        }, cost - energy);
        return;
    }
    PayAndGo();
}

// Does not check the balance itself: both paths in HandleNextFight have done so.
void EndGameGuiHandler::PayAndGo() {
    const std::int32_t cost = NextFightEnergyCost();
    if (cost > 0) UserManager::SetEnergyCount(SaturatingSub(UserManager::EnergyCount(), cost));
    if (EnergyNeeded)
        if (EggGuyData* egg = UserManager::ChoosenEggGuy()) egg->SetCurrentHeat(0);
    // A paid run restarts the one-day wait for the next free one.
    if (EndlessRun()) Prefs::Encrypted().SetLong(LAST_ENDLESS_TIME_KEY, GameClock::GetEpochTime());
    // Saving after the timestamp is set lets one write carry it as well.
    if (cost > 0) Prefs::Encrypted().Save();
    GoToNextMatch();
}

void EndGameGuiHandler::GoToNextMatch() {
    if (leaving_) return;
    leaving_ = true;
    if (UiButton* next = NextFightButton.get()) Tweens::Kill(next->gameObject());
    Log::Info("Next fight: the versus screen picks the next opponent");
    FightExits::StartNextMatch();
}

}  // namespace kav
