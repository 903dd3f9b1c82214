/*
 * Fills the egg panel with one race's cards and facts and handles the choice among them.
 * InitWithRace clears what was there, puts a card and a background in each place, and schedules
 * two later steps: taking over the card that comes from the race screen, and listening to the
 * cards' buttons. A tap then selects an owned egg, starts the purchase of an unlocked one, or is
 * turned down. The card and background lists share the place as index and can hold empty
 * references, so readers check each entry. Clear undoes all of it, for a new race as well as on
 * disable and destroy.
 */
#include "menus/ManuEggCreationHelper.h"

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/Localization.h"
#include "core/TwoPlayerPicks.h"
#include "core/UserManager.h"
#include "menus/EggCardHandler.h"
#include "menus/EggCardLayout.h"
#include "menus/MainMenuHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Tween.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiTweenPosition.h"

#include <algorithm>

namespace kav {

namespace {

// Null when no menu handler exists; the callers check and go on without it.
MainMenuHandler* Menu() { return Singleton<MainMenuHandler>::TryInstance(); }

// The card's picture: what moves into the large place and back.
GameObject* Face(EggCardHandler* card) {
    if (!card || card->transform().childCount() == 0) return nullptr;
    return card->transform().GetChild(0)->gameObject();
}

// Card depths count from the egg panel's own panel, so the cards draw over it.
void SetDepth(EggCardHandler* card, int depth) {
    if (!card) return;
    // Without a parent or a panel above it the count starts from 0. Under a panel of depth 10, a
    // requested depth of 3 gives 13.
    const UiPanel* below = card->transform().parent() ? UiPanel::Of(card->transform().parent()->gameObject()) : nullptr;
    EggCardLayout::SetDepth(card, (below ? below->depth : 0) + depth);
}

// A card in a place rests small above its fact, where a card that is no
// longer chosen goes back to; its come-in rises to there.
void RestInPlace(EggCardHandler* card) {
    GameObject* face = Face(card);
    if (!face) return;
    const Vector3 rest{ManuEggCreationHelper::RETURN_X, ManuEggCreationHelper::RETURN_Y, 0};
    const float s = ManuEggCreationHelper::RETURN_SCALE;
    face->transform.SetLocalPosition(rest);
    face->transform.SetLocalScale({s, s, s});
    // The come-in tween has its own end points, so they have to be set to this rest place before
    // the animation starts, or the card would settle somewhere else.
    if (UiTweenPosition* rise = card->PositionTween.get()) {
        rise->from = rest + Vector3{0, -EggCardLayout::COME_IN_DROP, 0};
        rise->to = rest;
    }
}

// Scale and rotation are reset along with the position, because a card taken over from the race
// screen arrives with the transform it had there.
void PlaceAtZero(GameObject* object, GameObject* place) {
    object->transform.SetParent(&place->transform, false);
    object->transform.SetLocalPosition({0, 0, 0});
    object->transform.SetLocalScale({1, 1, 1});
    object->transform.SetLocalEulerAngles({0, 0, 0});
}

}  // namespace

// Facts are numbered from 1 through all races, with PLACE_COUNT numbers for each race: race 0,
// place 0 is 1, and race 1, place 0 is PLACE_COUNT + 1. A race with fewer eggs still uses up its
// full block, so the later numbers don't shift.
std::string ManuEggCreationHelper::FactKey(int raceIndex, int place) {
    return FACT_KEY_PREFIX + std::to_string(raceIndex * PLACE_COUNT + place + 1);
}

std::string ManuEggCreationHelper::FactText(int raceIndex, int place) {
    const std::string key = FactKey(raceIndex, place);
    // A race without a written fact gets a blank label.
    if (!Localization::Has(key)) return {};
    return Localization::Get(key);
}

// SelectedEggObject is the card already shown for this race. If it is null, or no egg is
// remembered, each place gets a freshly spawned card. A null race just leaves the panel empty.
void ManuEggCreationHelper::InitWithRace(EggRaceData* race, GameObject* SelectedEggObject) {
    Clear();
    Race = race;
    if (!race) return;
    // A race with fewer eggs than places fills only the places it has eggs for.
    const int places = static_cast<int>(std::min(EggPlaceList.size(), race->GuyList.size()));
    // The remembered egg as the race card showed it (an index past the race's eggs reads as its first).
    const int remembered =
        race->LastChoosenGuyIndex() >= 0 ? EggTypeManager::GetSelectedEggOfRace(race)->indexInRace : -1;
    // Sized up front with empty references, so that an index stays equal to its place even when a
    // place is missing or its card arrives later.
    EggCardHandlerList.assign(static_cast<std::size_t>(places), Ref<EggCardHandler>());
    EggBackgroundList.assign(static_cast<std::size_t>(places), Ref<GameObject>());
    for (int i = 0; i < places; ++i) {
        GameObject* place = EggPlaceList[static_cast<std::size_t>(i)].get();
        if (!place) continue;
        if (i == remembered && SelectedEggObject) {
            Ref<GameObject> taken(SelectedEggObject);
            // The card is held through a Ref, so if it is destroyed during the delay
            // TakeOverSelectedCard finds null and leaves the place empty.
            Invoke("TakeOverSelectedCard", TAKE_OVER_DELAY, [this, i, taken] { TakeOverSelectedCard(i, taken); });
        } else if (EggCardHandler* card = EggCardLayout::Spawn(place, {0, 0})) {
            PlaceAtZero(card->gameObject(), place);
            SetDepth(card, OTHER_DEPTH);
            card->InitWithEgg(&race->GuyList[static_cast<std::size_t>(i)], false);
            RestInPlace(card);
            card->StartComeInFromBelowAnimation();
            card->EggCardIndex = i;
            EggCardHandlerList[static_cast<std::size_t>(i)] = Ref<EggCardHandler>(card);
        }
        if (GameObject* background = EggBackgroundTemplate.Instantiate()) {
            PlaceAtZero(background, place);
            EggBackgroundList[static_cast<std::size_t>(i)] = Ref<GameObject>(background);
        }
    }
    FillFacts();
    // ListenToCards subscribes only to cards already in the list. LISTEN_DELAY therefore has to be
    // longer than TAKE_OVER_DELAY, or the taken-over card would never answer a tap.
    Invoke("ListenToCards", LISTEN_DELAY, [this] { ListenToCards(); });
    if (!listeningToLanguage_) {
        Localization::LanguageChanged.Subscribe(this, &ManuEggCreationHelper::HandleLanguageChanged);
        listeningToLanguage_ = true;
    }
}

// Makes the handed-over card the selected one directly, without the tap's sound, purchase check or
// movement.
void ManuEggCreationHelper::TakeOverSelectedCard(int place, Ref<GameObject> taken) {
    GameObject* object = taken.get();
    GameObject* where = EggPlaceList[static_cast<std::size_t>(place)].get();
    auto* card = object ? object->GetComponent<EggCardHandler>() : nullptr;
    if (!card || !where) return;
    card->EggCardIndex = place;
    SelectedCard = Ref<EggCardHandler>(card);
    EggCardHandlerList[static_cast<std::size_t>(place)] = SelectedCard;
    // Placed before the depth is set, since SetDepth counts from the panel above the card's new
    // parent.
    PlaceAtZero(object, where);
    SetDepth(card, SELECTED_DEPTH);
    // On the race card it let taps through to the race card; here it is a button again.
    if (UiButton* button = card->Button.get()) button->SetIsEnabled(true);
    // Only the face goes to the large place; the card itself stays in its own. That lets
    // ReturnPreviousCard bring the face home with local coordinates.
    if (GameObject* face = Face(card); face && BigEggCardPlace) {
        face->transform.SetLocalScale(BigEggCardPlace->transform.localScale());
        face->transform.SetPosition(BigEggCardPlace->transform.position());
    }
    ObjectInProgress = card->Button;
    const EggGuyData* egg = card->EggGuyInside;
    MainMenuHandler::OpenCoolDownTap(egg && egg->CurrentHeat() != 0);
}

void ManuEggCreationHelper::ListenToCards() {
    for (const Ref<EggCardHandler>& ref : EggCardHandlerList)
        if (EggCardHandler* card = ref.get())
            if (UiButton* button = card->Button.get()) button->onClick.Subscribe(this, &ManuEggCreationHelper::CardClicked);
    listeningToCards_ = true;
}

// Works through the same list ListenToCards used, so it has to run before that list is emptied or
// its cards are recycled.
void ManuEggCreationHelper::StopListeningToCards() {
    if (!listeningToCards_) return;
    for (const Ref<EggCardHandler>& ref : EggCardHandlerList)
        if (EggCardHandler* card = ref.get())
            if (UiButton* button = card->Button.get())
                button->onClick.Unsubscribe(this, &ManuEggCreationHelper::CardClicked);
    listeningToCards_ = false;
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

// Sorts a tap by the egg's state. The sound comes first, so a locked egg or the one already
// selected is heard too, though tapping the selected card does nothing more.
void ManuEggCreationHelper::CardClicked(UiButton* button) {
    EggCardHandler* card = button ? button->gameObject()->GetComponentInParent<EggCardHandler>() : nullptr;
    if (!card || !Race) return;
    const int index = card->EggCardIndex;
    // A race with fewer sounds than eggs stays quiet rather than reading past its list.
    if (index >= 0 && index < static_cast<int>(Race->SoundList.size()))
        if (AudioSource* source = sound.get()) source->PlayOneShot(Race->SoundList[static_cast<std::size_t>(index)]);
    if (card == SelectedCard.get()) return;
    ObjectInProgress = Ref<UiButton>(button);
    EggGuyData* egg = card->EggGuyInside;
    EggGuyInProgress = egg;
    if (!egg) return;
    if (!egg->isBought() && TwoPlayerPicks::Active()) {
        // A two-player match is fought with the eggs the player owns.
        Log::Info("Two-player pick: egg {} of its race is not owned", card->EggCardIndex);
        return;
    }
    if (egg->isBought()) {
        Log::Info("assignment is done");
        SelectBoughtEgg(card, egg);
    } else if (egg->isUnlocked()) {
        Log::Info("it is not bought yet");
        Ref<EggCardHandler> bought(card);
        Ref<UiButton> again(button);
        Ref<ManuEggCreationHelper> self(this);
        // The answer can come after the panel has closed, so panel and card are checked through
        // their references. On success the tap is run again: the egg now counts as bought and
        // takes the selecting branch.
        EggTypeManager::BuyEggCard(egg, true, [self, bought, again](bool ok) {
            if (!ok || !self || !bought) return;
            bought->EggBuyAnimation();
            self->CardClicked(again.get());
        });
    } else {
        Log::Info("Level not there yet!");
        Log::Info("RaceIndex {}", Race->Index);
        // Only the race with index 0 opens the objectives tab; a locked egg of another race is
        // just logged.
        if (Race->Index == 0)
            if (MainMenuHandler* menu = Menu()) menu->OpenObjectivesTab(true, 1);
    }
}

void ManuEggCreationHelper::SelectBoughtEgg(EggCardHandler* card, EggGuyData* egg) {
    UserManager::SetChoosenEggGuy(egg);
    if (GameObject* face = Face(card); face && BigEggCardPlace) {
        const Vector3 from = face->transform.position();
        const Vector3 to = BigEggCardPlace->transform.position();
        // Half-way it lifts toward the viewer, so it passes over the other cards.
        const Vector3 mid = (from + to) * 0.5f + Vector3{0, 0, 0.4f};
        Ref<GameObject> moving(face);
        // The flight is two straight halves: t = 0.25 is midway from the start to the raised
        // point, 0.5 is that point, and 0.75 is midway down to the large place. The Ref lets the
        // tween skip a face that is gone.
        Tweens::Value(face, 0.f, 1.f, MOVE_TIME, [moving, from, mid, to](float t) {
            if (GameObject* o = moving.get())
                o->transform.SetPosition(t < 0.5f ? Vector3::Lerp(from, mid, t * 2) : Vector3::Lerp(mid, to, t * 2 - 1));
        });
        Tweens::Scale(face, BigEggCardPlace->transform.localScale(), MOVE_TIME);
    }
    // Has to run while SelectedCard still names the old card, so before it is replaced below.
    ReturnPreviousCard(SelectedCard.get(), card);
    SetDepth(card, SELECTED_DEPTH);
    SelectedCard = Ref<EggCardHandler>(card);
    MainMenuHandler* menu = Menu();
    if (menu) menu->FightButtonLocked = false;
    MainMenuHandler::OpenCoolDownTap(egg->CurrentHeat() != 0);
    if (menu) menu->OpenObjectivesTab(false, 1);
}

// Sends the old face back to its rest place at RETURNING_DEPTH. On a first pick previous is null,
// so only the depths of the other cards are set. The chosen card is left to the caller.
void ManuEggCreationHelper::ReturnPreviousCard(EggCardHandler* previous, EggCardHandler* chosen) {
    if (GameObject* face = Face(previous)) {
        Tweens::MoveLocal(face, {RETURN_X, RETURN_Y, 0}, MOVE_TIME);
        Tweens::Scale(face, {RETURN_SCALE, RETURN_SCALE, RETURN_SCALE}, MOVE_TIME);
        SetDepth(previous, RETURNING_DEPTH);
    }
    // This also lowers a card that was still at RETURNING_DEPTH from the pick before.
    for (const Ref<EggCardHandler>& ref : EggCardHandlerList)
        if (EggCardHandler* other = ref.get(); other && other != previous && other != chosen) SetDepth(other, OTHER_DEPTH);
}

void ManuEggCreationHelper::OnDisable() { Clear(); }

void ManuEggCreationHelper::OnDestroy() { Clear(); }

// Can run twice in a row, as on disable and then destroy: the flags and the emptied lists leave
// the second call nothing to do. The click handlers come off before the cards are recycled, so
// that a reused card doesn't still report here.
void ManuEggCreationHelper::Clear() {
    // Backing out before the take-over or the listeners must not let them run later.
    CancelInvoke();
    StopListeningToCards();
    if (listeningToLanguage_) {
        Localization::LanguageChanged.Unsubscribe(this, &ManuEggCreationHelper::HandleLanguageChanged);
        listeningToLanguage_ = false;
    }
    for (const Ref<EggCardHandler>& card : EggCardHandlerList) EggCardLayout::Recycle(card.get());
    for (const Ref<GameObject>& background : EggBackgroundList)
        if (GameObject* o = background.get()) GameObject::Destroy(o);
    EggBackgroundList.clear();
    EggCardHandlerList.clear();
    SelectedCard.reset();
    ObjectInProgress.reset();
    EggGuyInProgress = nullptr;
}

}  // namespace kav
