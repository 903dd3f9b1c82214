#pragma once
// ManuEggCreationHelper: the egg panel of the main menu — the four egg cards
// of one race, each over a background with a short fact about the egg, and
// the chosen egg's card shown large in BigEggCardPlace.
//
// Opened by CharacterSelectionPanel::OpenEggGuySelectionScreen through
// InitWithRace. A card that is not the race's remembered egg is taken from
// the egg card pool into its place and comes in from below; the remembered
// egg's card, already on the opened race card, is taken over after
// TAKE_OVER_DELAY. Cards take taps after LISTEN_DELAY. A tap on a bought egg
// chooses it; on an egg on sale asks to buy it; on a locked egg points the
// player of the first race to the objectives.
//
// Hiding the panel (its object going inactive) cancels what was scheduled,
// removes the click listeners, returns the cards to their pool, destroys the
// backgrounds and stops following language changes.
//
// A race with fewer than four eggs fills only as many places as it has eggs.
// Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

#include <string>
#include <vector>

namespace kav {

class AudioSource;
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
    /// Drawing order of the cards: the chosen one over the one going back
    /// over the rest (panel depths above the egg panel's own).
    static constexpr int SELECTED_DEPTH = 10, RETURNING_DEPTH = 9, OTHER_DEPTH = 8;
    static constexpr const char* FACT_KEY_PREFIX = "EggFact";

    std::vector<Ref<GameObject>> EggPlaceList;
    /// The fact board of a place (its first label shows the fact). The egg
    /// cards come from the egg card pool (EggCardLayout).
    Template EggBackgroundTemplate;
    Ref<GameObject> BigEggCardPlace;
    std::vector<Ref<EggCardHandler>> EggCardHandlerList;
    std::vector<Ref<GameObject>> EggBackgroundList;
    Ref<EggCardHandler> SelectedCard;
    EggGuyData* EggGuyInProgress = nullptr;
    Ref<UiButton> ObjectInProgress;
    /// The race shown.
    EggRaceData* Race = nullptr;
    /// Plays the race's sound of a tapped card.
    Ref<AudioSource> sound;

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
    void OnDestroy() override;

private:
    void TakeOverSelectedCard(int place, Ref<GameObject> card);
    void ListenToCards();
    void StopListeningToCards();
    void FillFacts();
    void SelectBoughtEgg(EggCardHandler* card, EggGuyData* egg);
    void ReturnPreviousCard(EggCardHandler* previous, EggCardHandler* chosen);
    void HandleLanguageChanged();
    void Clear();
    bool listeningToLanguage_ = false;
    bool listeningToCards_ = false;
};

}  // namespace kav
