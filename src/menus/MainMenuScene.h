#pragma once
// MainMenuScene: registers the main-menu scene "MainMenu01" — its backdrop,
// the title, the play pole, the settings and login buttons, the fight and
// back buttons, the mounts the race carousel and the egg panel are built
// into ("CharacterSelectionPanel", "EggSelectionPanel"), the info panel and
// the MainMenuHandler that runs them.
//
// Main thread only.

namespace kav {

class GameObject;
class MainMenuHandler;

namespace MainMenuScene {

inline constexpr const char* NAME = "MainMenu01";
inline constexpr int BUILD_INDEX = 2;

/// Registers the scene (idempotent).
void Register();
/// Builds the menu's widget tree under a new object and returns its handler
/// (for tests that build the menu into a scene of their own).
MainMenuHandler* Build();

}  // namespace MainMenuScene
}  // namespace kav
