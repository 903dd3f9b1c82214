/*
 * Lays out one reusable race card per catalogue entry and carries a chosen race through to its egg
 * panel. Reset gathers the old cards, fills the row from the catalogue and aims the spring at the
 * race to show. SelectCharacter leads to OpenEggGuySelectionScreen at once for a bought race, or
 * from the purchase callback for one just bought. Opening cuts characterCards down to the opened
 * card, and the next Reset reads that length to tell an opened race from a full row. Cards keep
 * raw pointers into the catalogue vector, so its entries must stay where they are while cards show
 * them.
 */
#include "menus/CharacterSelectionPanel.h"

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/UserManager.h"
#include "menus/DragPanelScaler.h"
#include "menus/MainMenuHandler.h"
#include "menus/ManuEggCreationHelper.h"
#include "menus/RaceCard.h"
#include "menus/SnapPanel.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Tween.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiDragScrollView.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSpringMover.h"
#include "platform/ui/UiSprite.h"

#include <algorithm>

namespace kav {

namespace {

// Null when there is no EggTypeManager; callers test for that before they index the vector.
std::vector<EggRaceData>* Catalogue() {
    EggTypeManager* manager = EggTypeManager::TryInstance();
    return manager ? &manager->EggRace : nullptr;
}

MainMenuHandler* Menu() { return Singleton<MainMenuHandler>::TryInstance(); }

}  // namespace

// Stacked references whose card has been destroyed are dropped on the way, so the loop ends with a
// live card or an empty stack. Only then is a card spawned. The result can be null, and a stacked
// card comes back still hidden and with its old race's settings.
RaceCard* CharacterSelectionPanel::TakeCard() {
    while (!CardStack.empty()) {
        RaceCard* card = CardStack.back().get();
        CardStack.pop_back();
        if (card) return card;
    }
    GameObject* made = Pool::Spawn(CardPrefab, {}, 0, grid.get() ? &grid->transform : nullptr);
    RaceCard* card = made ? made->GetComponent<RaceCard>() : nullptr;
    if (made && !card) Log::Error("Race card template \"{}\" has no RaceCard", CardPrefab.name);
    return card;
}

// Cards are only hidden here, and slots without a card are skipped. The stack gives back the last
// card first: eight cards stacked 0 to 7 on an empty stack return as 7 to 0, so a card usually
// gets another race and Reset must set all that depends on it.
void CharacterSelectionPanel::StackCards() {
    for (const Ref<RaceCard>& ref : characterCards) {
        RaceCard* card = ref.get();
        if (!card) continue;
        card->gameObject()->SetActive(false);
        CardStack.push_back(ref);
    }
    characterCards.clear();
}

void CharacterSelectionPanel::Reset() {
    // An opened race left one card (animated aside): it goes; a full row is kept for reuse.
    if (characterCards.size() == 1) {
        if (RaceCard* opened = characterCards.front().get()) GameObject::Destroy(opened->gameObject());
        characterCards.clear();
    } else {
        StackCards();
    }
    std::vector<EggRaceData>* races = Catalogue();
    if (!races) {
        Log::Error("Race carousel: there is no catalogue to show");
        return;
    }
    const int count = static_cast<int>(races->size());
    // Sized before filling, so that a race whose card could not be made leaves an empty slot and
    // the later cards keep their catalogue positions. Code that walks the row must therefore
    // expect null.
    characterCards.assign(static_cast<std::size_t>(count), Ref<RaceCard>());
    GameObject* gridObject = grid.get();
    for (int i = 0; i < count; ++i) {
        RaceCard* card = TakeCard();
        if (!card) continue;
        GameObject* object = card->gameObject();
        object->SetActive(true);
        card->EggRace = &(*races)[static_cast<std::size_t>(i)];
        card->raceIndex = i;
        card->carousel = Ref<CharacterSelectionPanel>(this);
        card->OnEggGuySelectMode = false;
        if (gridObject) object->transform.SetParent(&gridObject->transform, false);
        object->transform.SetLocalScale({CARD_SCALE, CARD_SCALE, CARD_SCALE});
        object->transform.SetLocalPosition({CellWidth * static_cast<float>(i), 0, 0});
        object->transform.SetLocalEulerAngles({0, 0, 0});
        // Undoes what opening a race or a previous use may have left switched off; the same goes
        // for the scaler below.
        if (UiCollider* collider = card->CardCollider.get()) collider->SetEnabled(true);
        if (DragPanelScaler* scaler = card->dragPanelScaler.get()) {
            scaler->currentCellIndex = i;
            scaler->CellWidth = CellWidth;
            scaler->initialScale = {CARD_SCALE, CARD_SCALE, CARD_SCALE};
            scaler->scrollView = scrollView;
            scaler->SetEnabled(true);
        }
        if (SnapPanel* snap = card->snapPanel.get()) {
            snap->currentCellIndex = i;
            snap->AttachSpring(springPanel.get(), CellWidth, CELL_OFFSET, count);
        }
        if (auto* drags = object->GetComponent<UiDragScrollView>()) drags->scrollView = scrollView;
        // Called once the race, the position and the scrolling parts are set, so that Init finds
        // this race's values and not those of the card's last use.
        card->Init();
        characterCards[static_cast<std::size_t>(i)] = Ref<RaceCard>(card);
    }

    // The row starts one cell (600 units) to the right, and the spring begun below pulls it from
    // there to its resting place.
    transform().SetLocalPosition({CellWidth, 0, 0});
    if (UiPanel* panel = clippingPanel.get()) panel->clipOffset = {0, 0};

    // The last opened race comes first, then the chosen egg's race, then position 0.
    int position = LastShownRace;
    if (position < 0) {
        EggGuyData* chosen = UserManager::ChoosenEggGuy();
        position = chosen && chosen->Race ? chosen->Race->Index : 0;
    }
    // The inner max keeps the upper bound at 0 for an empty catalogue, where count - 1 is -1 and
    // clamp would get bounds in the wrong order. With eight races a position of 9 becomes 7.
    position = std::clamp(position, 0, std::max(0, count - 1));
    UiSpringMover::Begin(gameObject(), {SnapPanel::TargetX(position, CellWidth, CELL_OFFSET), 0, 0}, REBUILD_STRENGTH);
    if (UiScrollView* view = scrollView.get()) view->SetEnabled(true);
}

void CharacterSelectionPanel::ResetCards() {
    for (const Ref<RaceCard>& ref : characterCards)
        if (RaceCard* card = ref.get()) card->ResetCard();
}

// A bought race opens, a locked one does nothing, and an unlocked one that is not bought yet
// starts a purchase.
void CharacterSelectionPanel::SelectCharacter(int index) {
    std::vector<EggRaceData>* races = Catalogue();
    if (!races || index < 0 || index >= static_cast<int>(races->size())) {
        Log::Error("Race carousel: no race at position {}", index);
        return;
    }
    EggRaceData* race = &(*races)[static_cast<std::size_t>(index)];
    if (race->isBought()) {
        OpenEggGuySelectionScreen(index, race);
        return;
    }
    if (!race->isUnlocked()) return;  // the card shows the level it needs
    // The purchase may be answered after this panel is gone, so the callback holds a Ref and
    // checks it instead of using this.
    Ref<CharacterSelectionPanel> self(this);
    EggTypeManager::BuyEggRace(race, true, [self, index, race](bool bought) {
        CharacterSelectionPanel* panel = self.get();
        if (!bought || !panel) return;
        // Looks for the card by race, not by index, because the row may have been rebuilt or cut
        // to one card since the purchase began.
        for (const Ref<RaceCard>& ref : panel->characterCards)
            if (RaceCard* card = ref.get(); card && card->EggRace == race) card->ResetCard();
        panel->OpenEggGuySelectionScreen(index, race);
    });
}

// The index that comes in is a catalogue position, which need not match the row: once a race is
// open, its card is at 0 whatever its position. A card showing the race therefore overrides the
// index, which is kept only if none is found.
void CharacterSelectionPanel::OpenEggGuySelectionScreen(int index, EggRaceData* race) {
    for (int i = 0; i < CardCount(); ++i)
        if (RaceCard* card = characterCards[static_cast<std::size_t>(i)].get(); card && card->EggRace == race) {
            index = i;
            break;
        }
    Log::Info("HERE SELECTED CARD, {} {}", race ? static_cast<int>(race->RaceType) : -1, index);
    if (index < 0 || index >= CardCount()) {
        Log::Error("OpenEggGuySelectionScreen has high index {} for array {}", index, CardCount());
        return;
    }
    RaceCard* card = characterCards[static_cast<std::size_t>(index)].get();
    if (!card || !race) return;

    // Scrolling, scaling and the spring stop before the card is placed; left on, they could move
    // or resize it again while it opens.
    if (UiScrollView* view = scrollView.get()) view->SetEnabled(false);
    if (DragPanelScaler* scaler = card->dragPanelScaler.get()) scaler->SetEnabled(false);
    if (UiSpringMover* spring = springPanel.get()) spring->SetEnabled(false);
    card->transform().SetPosition({0, 0, 0});
    card->transform().SetLocalScale({1, 1, 1});
    AnimateOpening(card);

    // True when the race has an egg chosen earlier. It decides both what the egg panel receives
    // and, further down, whether that egg becomes the chosen one or the fight button is locked. An
    // index of -1 gives a null card and a locked button.
    const bool remembered = race->LastChoosenGuyIndex() >= 0;
    if (ManuEggCreationHelper* eggs = EggSelectionPanel.get()) {
        eggs->gameObject()->SetActive(true);
        eggs->InitWithRace(race, remembered ? card->ShownEggCard() : nullptr);
    }

    // The other cards go to the stack before the row is replaced, or the carousel would lose its
    // references to them and could not reuse them.
    for (const Ref<RaceCard>& ref : characterCards) {
        RaceCard* other = ref.get();
        if (!other || other == card) continue;
        other->gameObject()->SetActive(false);
        CardStack.push_back(ref);
    }
    if (UiCollider* collider = card->CardCollider.get()) collider->SetEnabled(false);
    characterCards = {Ref<RaceCard>(card)};
    LastShownRace = index;
    card->OnEggGuySelectMode = true;

    MainMenuHandler* menu = Menu();
    if (!remembered) {
        if (menu) menu->FightButtonLocked = true;
    } else {
        UserManager::SetChoosenEggGuy(EggTypeManager::GetSelectedEggOfRace(race));
    }
    if (menu) menu->GoToState(MainMenuHandler::MenuStages::EggSelect);
}

// Only starts the tweens, so the egg panel and the menu state change while the parts are still
// moving. Parts the card lacks are skipped.
void CharacterSelectionPanel::AnimateOpening(RaceCard* card) {
    // A keep flag holds that axis at its present value and the number passed for it is ignored; z
    // is always kept. The name at (20, 10) goes to (20, 76), as its x is kept.
    auto moveLocal = [](GameObject* o, float x, float y, bool keepX, bool keepY) {
        if (!o) return;
        const Vector3 at = o->transform.localPosition();
        Tweens::MoveLocal(o, {keepX ? at.x : x, keepY ? at.y : y, at.z}, OPEN_TIME);
    };
    if (UiSprite* portrait = card->Portrait.get()) moveLocal(portrait->gameObject(), -900, 0, false, true);
    if (GameObject* body = card->CardBody.get()) {
        moveLocal(body, -370, 50, false, false);
        Tweens::Scale(body, {1.2f, 1.2f, 1.2f}, OPEN_TIME);
    }
    if (GameObject* photo = card->Photo.get()) {
        moveLocal(photo, 75, -1, false, false);
        Tweens::RotateLocal(photo, {0, 0, 15}, OPEN_TIME);
    }
    moveLocal(card->NameObject.get(), 0, 76, true, false);
}

}  // namespace kav
