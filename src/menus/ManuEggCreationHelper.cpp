#include "menus/ManuEggCreationHelper.h"

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/Localization.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"

#include <algorithm>

namespace kav {

std::string ManuEggCreationHelper::FactKey(int raceIndex, int place) {
    return FACT_KEY_PREFIX + std::to_string(raceIndex * PLACE_COUNT + place + 1);
}

std::string ManuEggCreationHelper::FactText(int raceIndex, int place) {
    const std::string key = FactKey(raceIndex, place);
    if (!Localization::Has(key)) return {};
    return Localization::Get(key);
}

void ManuEggCreationHelper::InitWithRace(EggRaceData* race, GameObject* SelectedEggObject) {
    Clear();
    Race = race;
    if (!race) return;
    (void)SelectedEggObject;
    const int places = static_cast<int>(std::min(EggPlaceList.size(), race->GuyList.size()));
    EggCardHandlerList.assign(static_cast<std::size_t>(places), Ref<EggCardHandler>());
    EggBackgroundList.assign(static_cast<std::size_t>(places), Ref<GameObject>());
    for (int i = 0; i < places; ++i) {
        GameObject* place = EggPlaceList[static_cast<std::size_t>(i)].get();
        if (!place) continue;
        GameObject* background = EggBackgroundTemplate.Instantiate();
        if (!background) continue;
        background->transform.SetParent(&place->transform, false);
        EggBackgroundList[static_cast<std::size_t>(i)] = Ref<GameObject>(background);
    }
    FillFacts();
    if (!listeningToLanguage_) {
        Localization::LanguageChanged.Subscribe(this, &ManuEggCreationHelper::HandleLanguageChanged);
        listeningToLanguage_ = true;
    }
}

void ManuEggCreationHelper::FillFacts() {
    if (!Race) return;
    for (std::size_t i = 0; i < EggBackgroundList.size(); ++i) {
        GameObject* background = EggBackgroundList[i].get();
        UiLabel* label = background ? background->GetComponentInChildren<UiLabel>(true) : nullptr;
        if (label) label->SetText(FactText(Race->Index, static_cast<int>(i)));
    }
}

void ManuEggCreationHelper::HandleLanguageChanged() { FillFacts(); }

void ManuEggCreationHelper::CardClicked(UiButton* button) { (void)button; }

void ManuEggCreationHelper::TakeOverSelectedCard(int, Ref<GameObject>) {}

void ManuEggCreationHelper::ListenToCards() {}

void ManuEggCreationHelper::SelectBoughtEgg(EggCardHandler*, UiButton*) {}

void ManuEggCreationHelper::ReturnPreviousCard(EggCardHandler*, EggCardHandler*) {}

void ManuEggCreationHelper::OnDisable() { Clear(); }

void ManuEggCreationHelper::Clear() {
    // Backing out before the take-over or the listeners must not let them run later.
    CancelInvoke();
    if (listeningToLanguage_) {
        Localization::LanguageChanged.Unsubscribe(this, &ManuEggCreationHelper::HandleLanguageChanged);
        listeningToLanguage_ = false;
    }
    for (const Ref<GameObject>& background : EggBackgroundList)
        if (GameObject* o = background.get()) GameObject::Destroy(o);
    EggBackgroundList.clear();
    EggCardHandlerList.clear();
    SelectedCard.reset();
    ObjectInProgress.reset();
    EggGuyInProgress = nullptr;
}

}  // namespace kav
