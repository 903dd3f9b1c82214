#pragma once
// LoadingScene: registers the start path's two scenes —
//   index 0 "StartScene"             the start scene (ObbLoader: on to index 1);
//   index 1 "LoadingFromMenuToGame"  the painted landscape, the game's name,
//                                    the four loading arrows and the tap to
//                                    continue ("ClickToButton" with
//                                    "ClickToLabel"), run by TutorialManager.
//
// The loading arrows fill in ARROW_DELAYS + ARROW_DURATION: the last one is
// full 1.4 s after the scene starts; then the menu loads (or, while the
// tutorial is due, the tap to continue comes up).
//
// Main thread only.

namespace kav {

class TutorialManager;

namespace LoadingScene {

inline constexpr const char* START_SCENE = "StartScene";
inline constexpr int START_INDEX = 0;
inline constexpr float ARROW_DELAYS[4] = {0.1f, 0.35f, 0.6f, 0.85f};
inline constexpr float ARROW_DURATION = 0.55f;

/// Registers both scenes (idempotent).
void Register();
/// Builds the loading scene's objects into the active scene; returns its manager.
TutorialManager* Build();

}  // namespace LoadingScene
}  // namespace kav
