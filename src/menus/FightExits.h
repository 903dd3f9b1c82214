#pragma once
// FightExits: the ways out of a fight the menus offer — on to the next match
// through a fresh versus screen (which chooses the opponent and loads the
// arena), or back to the main menu. A match still running is abandoned
// first (its rounds stop and the next load starts a new one).
//
// Until the main menu exists, its way leads to the next match in the same
// arena and says so in the log. Once a "MainMenu01" scene is registered,
// GoToMainMenu loads it.
//
// Main thread only.

namespace kav::FightExits {

inline constexpr const char* MENU_SCENE = "MainMenu01";

/// Opens a fresh versus screen for the next match.
void StartNextMatch();
/// "MainMenu01", or the next match in this arena while there is none.
void GoToMainMenu();

}  // namespace kav::FightExits
