#pragma once
// CharacterSelectionPanel: the race carousel of the main menu — one race
// card per race of the catalogue on a row dragged sideways, settling on one
// card by a spring (SnapPanel) while the cards near the middle grow
// (DragPanelScaler). Tapping a bought race opens its egg panel
// (ManuEggCreationHelper), tapping a race on sale asks to buy it.
//
// Lives on the carousel's scroll view object (built by RaceSelectionLayout).
// The main menu calls Reset on entering its race stage. Cards come from
// CardStack (idle cards of this carousel) before the object pool of
// CardPrefab. The carousel holds one card per race: a catalogue of more
// than NumberOfCards races gets them all, and a snap reaches the last card
// there is.
//
// Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

#include <vector>

namespace kav {

class GameObject;
class ManuEggCreationHelper;
class RaceCard;
class UiPanel;
class UiScrollView;
class UiSpringMover;
struct EggRaceData;

class CharacterSelectionPanel : public Behaviour {
public:
    static constexpr float CellWidth = 600;
    /// The card count the carousel is laid out for (the catalogue's eight races).
    static constexpr int NumberOfCards = 8;
    /// Panel x of card 0 at rest.
    static constexpr float CELL_OFFSET = -70;
    /// Spring strength when the carousel is rebuilt.
    static constexpr float REBUILD_STRENGTH = 3;
    /// Local scale of a card in the carousel.
    static constexpr float CARD_SCALE = 1.15f;
    /// Seconds of the opening animation of a race card.
    static constexpr float OPEN_TIME = 1;

    /// Idle race cards, reused before the pool.
    std::vector<Ref<RaceCard>> CardStack;
    /// The race cards now in the carousel, by position.
    std::vector<Ref<RaceCard>> characterCards;
    /// The position of the last race opened here; −1 before any.
    int LastShownRace = -1;

    Template CardPrefab;
    Ref<GameObject> grid;
    Ref<UiScrollView> scrollView;
    Ref<UiSpringMover> springPanel;
    Ref<UiPanel> clippingPanel;
    Ref<ManuEggCreationHelper> EggSelectionPanel;

    /// Rebuilds the carousel: every race of the catalogue on its card, the
    /// spring aimed at the last opened race (or the chosen egg's race).
    void Reset();
    /// The race at catalogue position `index` was tapped.
    void SelectCharacter(int index);
    /// Opens the egg panel of `race` (its card animates aside).
    void OpenEggGuySelectionScreen(int index, EggRaceData* race);
    /// Shows every card's status again.
    void ResetCards();
    int CardCount() const { return static_cast<int>(characterCards.size()); }

private:
    RaceCard* TakeCard();
    void StackCards();
    void AnimateOpening(RaceCard* card);
};

}  // namespace kav
