#pragma once
// VersusLayout: builds the versus screen (VersusMainHandler) — the player's
// card on the left, the opponent's rolling card on the right, the race
// pictures and the "VS" badge between them, the endless line-up — under its
// own interface root above every menu.
//
// AddTo puts a hidden screen into a menu scene (the fight button opens it
// through FightSearcherLink); OpenFresh makes one and opens it at once (the
// end-of-match screen's next fight).
//
// Widgets by name: "VersusPanel", "PlayerCard", "EnemyCardPlace",
// "EnemyRaceSprite", "PlayerRaceSprite", "MultiCounterLabel",
// "EndlessRaces"; each player card: "NameLabel", "LevelLabel",
// "ProfileIcon", "EggCardPlace".
//
// Main thread only.

namespace kav {

class GameObject;
class VersusCardHandler;
class VersusMainHandler;

namespace VersusLayout {

/// Panel depth of the screen: above the menus, the fight's HUD and the
/// end-of-match screen (200); its cards lie up to 101 above it, under
/// the question dialog.
inline constexpr int SCREEN_DEPTH = 210;

/// A hidden versus screen under `menuCanvasRoot` (its own root when null),
/// linked as FightSearcherLink::VersusHandle.
VersusMainHandler* AddTo(GameObject* menuCanvasRoot = nullptr);
/// A new screen in the active scene, opened now.
VersusMainHandler* OpenFresh();
/// An opponent card under the screen's EnemyCardPlace, drawn at the
/// screen's `depth` (the main card at 100, the stacked ones below it).
VersusCardHandler* AddEnemyCard(VersusMainHandler* screen, int depth);

}  // namespace VersusLayout
}  // namespace kav
