#pragma once
// RaceCardLayout: the race card template's widget tree — the board, the
// large portrait, the name ribbon with the round photo, the three bars
// (choose an egg, buy, locked), the place of the chosen egg's card and the
// cool-down tab under the card — with a RaceCard and its SnapPanel,
// DragPanelScaler and drag forwarding on the root. Card units: the card is
// CARD_WIDTH × CARD_HEIGHT at scale one, centred on its root.
//
// Main thread only.

#include "platform/engine/Template.h"

namespace kav {

class GameObject;

namespace RaceCardLayout {

inline constexpr float CARD_WIDTH = 330, CARD_HEIGHT = 460;

/// Builds one race card (inactive egg card template left to the caller).
GameObject* Build();
/// The pooled template of race cards, made with `eggCard` as the card's egg card template.
Template MakeTemplate(const Template& eggCard);

}  // namespace RaceCardLayout
}  // namespace kav
