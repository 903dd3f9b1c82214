#pragma once
// FightExits: the ways out of a fight the menus offer — on to the next match,
// or back to the main menu. A match still running is abandoned first (its
// rounds stop and the next load starts a new one).
//
// Until the versus screen and the main menu exist, both lead to the next
// match in the same arena; the main menu's way says so in the log. Once a
// "MainMenu01" scene is registered, GoToMainMenu loads it.
//
// Main thread only.

namespace kav::FightExits {

inline constexpr const char* MENU_SCENE = "MainMenu01";

/// The next match in this arena.
void StartNextMatch();
/// "MainMenu01", or the next match in this arena while there is none.
void GoToMainMenu();

}  // namespace kav::FightExits
