/*
 * Shows one race in the character selection as locked, for sale, bought, or bought with an egg
 * remembered. Init brings a card back to its closed state and calls ResetCard, which works out the
 * status from EggRace; ShowStatus then switches the parts to match. Level changes run ResetCard
 * again, language changes rewrite the texts, and the cool-down event slides the energy tab. A
 * click plays the egg's sound and passes the race's index to the carousel. Widget handles are
 * mostly tested before use, so a card may lack some of its parts.
 */
#include "menus/RaceCard.h"

#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/Localization.h"
#include "core/PlayerLevel.h"
#include "core/RaceTypes.h"
#include "menus/CharacterSelectionPanel.h"
#include "menus/DragPanelScaler.h"
#include "menus/MainMenuHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Tween.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "store/StorePalette.h"

#include <algorithm>
#include <string>

namespace kav {

namespace {

void Show(const Ref<GameObject>& part, bool shown) {
    if (GameObject* o = part.get()) o->SetActive(shown);
}

}  // namespace

// The click handler stays for the card's whole life, from Awake to OnDestroy, while the game's
// events are heard only between OnEnable and OnDisable.
void RaceCard::Awake() {
    if (auto* button = gameObject()->GetComponent<UiButton>()) button->onClick.Subscribe(this, &RaceCard::HandleClick);
}

void RaceCard::OnDestroy() {
    if (auto* button = gameObject()->GetComponent<UiButton>()) button->onClick.Unsubscribe(this, &RaceCard::HandleClick);
}

// The flag keeps the three subscriptions to one each, so that OnDisable removes exactly what was
// added. Events sent while the card is disabled are not replayed; the card catches up at the next
// Init or event.
void RaceCard::OnEnable() {
    if (listening_) return;
    PlayerLevel::LevelChanged.Subscribe(this, &RaceCard::HandleLevelChanged);
    MainMenuHandler::SetCoolDownActive.Subscribe(this, &RaceCard::OpenCoolDownCard);
    Localization::LanguageChanged.Subscribe(this, &RaceCard::HandleLanguageChanged);
    listening_ = true;
}

void RaceCard::OnDisable() {
    if (!listening_) return;
    PlayerLevel::LevelChanged.Unsubscribe(this, &RaceCard::HandleLevelChanged);
    MainMenuHandler::SetCoolDownActive.Unsubscribe(this, &RaceCard::OpenCoolDownCard);
    Localization::LanguageChanged.Unsubscribe(this, &RaceCard::HandleLanguageChanged);
    listening_ = false;
}

void RaceCard::HandleLevelChanged() { ResetCard(); }

void RaceCard::HandleLanguageChanged() {
    UpdateLabel();
    // The unlock text is chosen by language, not looked up.
    if (status == EggItemStatus::Locked) ShowStatus();
}

void RaceCard::HandleClick(UiButton*) { OnClick(); }

// The order matters. The scaler's race is cleared first, because ResetCard sets it again only for
// a race with a remembered egg. The tab's slide is stopped before the tab is put in its closed
// place, or the running slide would move it away again.
void RaceCard::Init() {
    if (auto* scaler = dragPanelScaler.get()) scaler->Race = nullptr;
    Tweens::Kill(card1Energy.get());
    if (GameObject* tab = card1Energy.get()) tab->transform.SetLocalPosition({0, BackButtonCloseY, 0});
    BackButtonIsOpen = false;
    if (UiButton* button = CoolDownButton.get()) button->gameObject()->GetComponent<UiCollider>()->SetEnabled(false);
    if (UiSprite* portrait = Portrait.get()) portrait->SetEnabled(true);
    ReturnEggCards();
    ResetCard();
}

// Runs from the last child to the first, so a child that leaves the place when recycled does not
// shift the ones still to visit: three children are taken as 2, 1, 0.
void RaceCard::ReturnEggCards() {
    GameObject* place = EggGuyCardLoadingPlace.get();
    if (!place) return;
    for (int i = place->transform.childCount(); i-- > 0;) Pool::Recycle(place->transform.GetChild(i)->gameObject());
}

// The first child is enough, as ShowEggCard empties the place before it adds a card.
GameObject* RaceCard::ShownEggCard() const {
    GameObject* place = EggGuyCardLoadingPlace.get();
    if (!place || place->transform.childCount() == 0) return nullptr;
    return place->transform.GetChild(0)->gameObject();
}

// Does nothing while the player is choosing an egg, so a level change then leaves the card as it
// stands. For a bought race a negative LastChoosenGuyIndex means no egg is remembered; index 0 is
// a real choice.
void RaceCard::ResetCard() {
    if (OnEggGuySelectMode || !EggRace) return;
    if (EggRace->isBought()) {
        const bool remembered = EggRace->LastChoosenGuyIndex() >= 0;
        status = remembered ? EggItemStatus::CharacterSelectionSelected
                            : EggItemStatus::CharacterSelectionNothingSelected;
        if (remembered)
            if (auto* scaler = dragPanelScaler.get()) scaler->Race = EggRace;
    } else {
        status = EggRace->isUnlocked() ? EggItemStatus::UnlockedNotBought : EggItemStatus::Locked;
    }
    const std::string portrait = EggRace->RaceProfileImageName;
    if (UiSprite* p = Portrait.get()) p->textureName = portrait;
    if (UiSprite* p = MiniPortrait.get()) p->textureName = portrait;
    UpdateLabel();
    if (UiLabel* clean = CleanUpPriceLabel.get()) clean->SetText(std::to_string(EggRace->EnergyNeededToClean));
    ShowStatus();
    // Comes last, after the scaler has been given its race above.
    if (auto* scaler = dragPanelScaler.get()) scaler->CheckCoolDown();
}

// Expects EggRace to be set, as the locked and for-sale branches read it unchecked. Parts are
// switched both on and off for each status, so nothing of the previous look remains among them.
void RaceCard::ShowStatus() {
    // What each status shows: the egg-select part, the buy bar, the locked
    // bar and portrait, the background (and its picture).
    struct Look {
        bool eggSelect, buy, locked, background;
        const char* backgroundTexture;
    };
    Look look{};
    switch (status) {
        case EggItemStatus::Locked: look = {false, false, true, true, BACKGROUND_CLEAR}; break;
        case EggItemStatus::UnlockedNotBought: look = {false, true, false, true, BACKGROUND_BUY}; break;
        case EggItemStatus::CharacterSelectionNothingSelected: look = {true, false, false, true, BACKGROUND_CLEAR}; break;
        case EggItemStatus::CharacterSelectionSelected: look = {false, false, false, false, BACKGROUND_CLEAR}; break;
        // Any other status, such as ComingSoon, is logged and leaves the card's parts untouched.
        default: Log::Error("Error - Status {}", static_cast<int>(status)); return;
    }
    Show(EggSelectPart, look.eggSelect);
    Show(BuyBar, look.buy);
    Show(LockedBar, look.locked);
    Show(LockedPortrait, look.locked);
    if (UiSprite* background = CardBackground.get()) {
        background->gameObject()->SetActive(look.background);
        background->textureName = look.backgroundTexture;
    }
    if (status == EggItemStatus::Locked) {
        if (UiLabel* level = LevelNeededLabel.get())
            level->SetText(
                Localization::Format(Localization::Get("NeedLevel"), {std::to_string(EggRace->MinLvlRequared)}));
        if (UiLabel* unlock = unlockNowText.get())
            unlock->SetText(Localization::CurrentLanguage() == Localization::Language::Turkish ? "KİLİDİ AÇ"
                                                                                              : "UNLOCK NOW");
    } else if (status == EggItemStatus::UnlockedNotBought) {
        // Only x is forced to its fixed place; y and z stay as the layout set them.
        if (UiLabel* price = PriceLabel.get()) {
            price->SetText(std::to_string(EggRace->Price));
            price->color = StorePalette::GoldFontColor;
            const Vector3 at = price->transform().localPosition();
            price->transform().SetLocalPosition({PRICE_LABEL_X, at.y, at.z});
        }
        if (UiSprite* icon = PriceGoldIcon.get()) icon->SetEnabled(true);
    } else if (status == EggItemStatus::CharacterSelectionSelected) {
        ShowEggCard();
    }
}

// The local position, scale and rotation are set after spawning, so the card's pose under its
// place does not depend on what the pool hands back.
void RaceCard::ShowEggCard() {
    GameObject* place = EggGuyCardLoadingPlace.get();
    if (!place) return;
    // A level change re-runs ResetCard: one egg card at a time.
    ReturnEggCards();
    GameObject* card = Pool::Spawn(EggGuyCardTemplate, {}, 0, &place->transform);
    if (!card) return;
    card->transform.SetLocalPosition({0, 0, 0});
    card->transform.SetLocalScale({1, 1, 1});
    card->transform.SetLocalEulerAngles({0, 0, 0});
    (void)card;  // filled once the egg card widget is merged
}

// The flag changes before the slide starts, so a repeated call with the same value is dropped even
// while the tab is still moving. A call the other way starts from wherever the tab is now.
void RaceCard::OpenCoolDownCard(bool open) {
    if (!isActiveAndEnabled() || BackButtonIsOpen == open) return;
    BackButtonIsOpen = open;
    if (GameObject* tab = card1Energy.get()) {
        const Vector3 at = tab->transform.localPosition();
        Tweens::MoveLocal(tab, {at.x, open ? BackButtonOpenY : BackButtonCloseY, at.z}, COOL_DOWN_TAB_TIME);
    }
    // Switched at once rather than at the end of the slide, so a closing tab stops taking taps
    // immediately.
    if (UiButton* button = CoolDownButton.get())
        if (auto* collider = button->gameObject()->GetComponent<UiCollider>()) collider->SetEnabled(open);
}

void RaceCard::UpdateLabel() {
    if (!EggRace) return;
    if (UiLabel* name = NameLabel.get()) name->SetText(Localization::Get(RaceTypeName(EggRace->RaceType)));
}

// With no egg chosen the index is -1 and is raised to 0, so the race's first sound plays. With
// three sounds and index 3 the card stays silent, but the selection below still happens.
void RaceCard::OnClick() {
    if (status == EggItemStatus::ComingSoon || !EggRace) return;
    const int soundIndex = std::max(0, EggRace->LastChoosenGuyIndex());
    // A race with fewer sounds than eggs stays quiet rather than reading past its list.
    if (soundIndex < static_cast<int>(EggRace->SoundList.size()))
        if (AudioSource* source = sound.get()) source->PlayOneShot(EggRace->SoundList[static_cast<std::size_t>(soundIndex)]);
    Log::Info("OnClick");
    if (CharacterSelectionPanel* panel = carousel.get()) panel->SelectCharacter(raceIndex);
}

}  // namespace kav
