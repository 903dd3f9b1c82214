#pragma once
// RaceSelectionLayout: builds the race carousel and the egg panel of the
// main menu into the menu scene's two mounts, and registers the race card
// template. The carousel's object and the egg panel start hidden; the main
// menu shows them by its stages.
//
// Main thread only.

namespace kav {

class CharacterSelectionPanel;
class GameObject;

namespace RaceSelectionLayout {

/// The race card template's name (pooled).
inline constexpr const char* RACE_CARD_TEMPLATE = "RaceCardPref";
/// The egg fact background's template name.
inline constexpr const char* EGG_BACKGROUND_TEMPLATE = "EggBackgroundPref";

/// Builds the carousel under `carouselMount` and the egg panel under
/// `eggPanelMount`; returns the carousel's behaviour (null, logged, when a
/// mount is missing).
CharacterSelectionPanel* Build(GameObject* carouselMount, GameObject* eggPanelMount);

}  // namespace RaceSelectionLayout
}  // namespace kav
