/*
 * Handles a tap on the cool-down button: it checks the chosen egg, then either spends energy to
 * set its heat to zero or opens the store for the shortfall.
 */
#include "menus/CoolDownClicked.h"

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "platform/base/Saturating.h"
#include "core/StoreOpener.h"
#include "core/UserManager.h"
#include "menus/MainMenuHandler.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiButton.h"

namespace kav {

GameEvent CoolDownClicked::CoolDownHappened;

void CoolDownClicked::Awake() {
    if (auto* button = gameObject()->GetComponent<UiButton>()) button->onClick.Subscribe(this, &CoolDownClicked::HandleClick);
}

void CoolDownClicked::OnDestroy() {
    if (auto* button = gameObject()->GetComponent<UiButton>())
        button->onClick.Unsubscribe(this, &CoolDownClicked::HandleClick);
}

void CoolDownClicked::HandleClick(UiButton*) { OnClick(); }

void CoolDownClicked::OnClick() {
    EggGuyData* egg = UserManager::ChoosenEggGuy();
    if (!egg || !egg->Race) {
        Log::Warn("Cool-down: there is no chosen egg to cool");
        return;
    }
    // A cool egg has nothing to pay for (a tap while the tab slides in).
    if (egg->CurrentHeat() <= 0) return;
    const std::int32_t cost = egg->Race->EnergyNeededToClean;
    const std::int32_t energy = UserManager::EnergyCount();
    if (energy < cost) {
        // With a cost of 50 and 20 energy the store is told 30. Nothing is spent, and the egg
        // stays hot until another tap.
        StoreOpener::Open(StoreItemType::EnergyPack, nullptr, SaturatingSub(cost, energy));
        return;
    }
    UserManager::SetEnergyCount(energy - cost);
    egg->SetCurrentHeat(0);
    MainMenuHandler::OpenCoolDownTap(false);
    // Raised last, so listeners already find the energy paid and the heat at zero.
    CoolDownHappened.Raise();
}

}  // namespace kav
