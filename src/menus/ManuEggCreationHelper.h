#pragma once
// ManuEggCreationHelper: the egg panel of the main menu — the four egg cards
// of one race, each over a background with a short fact about the egg, and
// the chosen egg's card shown large in BigEggCardPlace.
//
// Opened by CharacterSelectionPanel::OpenEggGuySelectionScreen through
// InitWithRace. A card that is not the race's remembered egg is made from
// EggCardTemplate in its place and comes in from below; the remembered
// egg's card, already on the opened race card, is taken over after
// TAKE_OVER_DELAY. Cards take taps after LISTEN_DELAY. A tap on a bought egg
// chooses it; on an egg on sale asks to buy it; on a locked egg points the
// player of the first race to the objectives.
//
// Hiding the panel (its object going inactive) cancels what was scheduled,
// removes the click listeners, destroys the cards and backgrounds and stops
// following language changes.
//
// A race with fewer than four eggs fills only as many places as it has eggs.
// Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

#include <string>
#include <vector>

namespace kav {

class EggCardHandler;
class GameObject;
class UiButton;
class UiLabel;
struct EggGuyData;
struct EggRaceData;

class ManuEggCreationHelper : public Behaviour {
public:
    static constexpr int PLACE_COUNT = 4;
    /// Seconds before the remembered egg's card moves into its place.
    static constexpr float TAKE_OVER_DELAY = 1.1f;
    /// Seconds before the cards take taps.
    static constexpr float LISTEN_DELAY = 1.2f;
    /// Seconds a chosen card takes to fly into BigEggCardPlace (and the
    /// previous one to go back).
    static constexpr float MOVE_TIME = 1;
    /// Where a card that is no longer chosen goes back to, and its scale.
    static constexpr float RETURN_X = -27, RETURN_Y = 124, RETURN_SCALE = 0.77f;
    static constexpr int SELECTED_DEPTH = 10, RETURNING_DEPTH = 9, OTHER_DEPTH = 8;
    static constexpr const char* FACT_KEY_PREFIX = "EggFact";

    std::vector<Ref<GameObject>> EggPlaceList;
    Template EggCardTemplate;
    Template EggBackgroundTemplate;
    Ref<GameObject> BigEggCardPlace;
    std::vector<Ref<EggCardHandler>> EggCardHandlerList;
    std::vector<Ref<GameObject>> EggBackgroundList;
    Ref<EggCardHandler> SelectedCard;
    EggGuyData* EggGuyInProgress = nullptr;
    Ref<UiButton> ObjectInProgress;
    /// The race shown.
    EggRaceData* Race = nullptr;

    /// Fills the panel with `race`'s eggs. `SelectedEggObject` is the egg
    /// card already on the opened race card (the remembered egg), or null.
    void InitWithRace(EggRaceData* race, GameObject* SelectedEggObject);
    /// An egg card's button was tapped.
    void CardClicked(UiButton* button);
    /// The fact key of place `place` of the race at catalogue position `raceIndex`.
    static std::string FactKey(int raceIndex, int place);
    /// The fact text of that key, empty when the table has none.
    static std::string FactText(int raceIndex, int place);

protected:
    void OnDisable() override;

private:
    void TakeOverSelectedCard(int place, Ref<GameObject> card);
    void ListenToCards();
    void FillFacts();
    void SelectBoughtEgg(EggCardHandler* card, UiButton* button);
    void ReturnPreviousCard(EggCardHandler* previous, EggCardHandler* chosen);
    void HandleLanguageChanged();
    void Clear();
    bool listeningToLanguage_ = false;
};

}  // namespace kav
