#pragma once
// FightHud: builds the fight screen's interface in the active scene — the
// two sides' bars (health, damage trail, super) with their round-win
// markers, the round clock, the super button, the announcer's text line and
// picture (and its fight-start quad in the arena), the fade between rounds
// and the anchor the top bar is summoned under — and wires the behaviours
// that run them. Called by an arena scene's builder.
//
// Objects other fight behaviours look for by name: "VersusBarLeft",
// "VersusBarRight", "VersusBarAll" (the halves of the bar row, shaken by the
// effects) and "SuperBarFullEffectUser", "SuperBarFullEffectOpponent" (the
// glows behind full super bars, hidden until switched on).

namespace kav {

class GameObject;

namespace FightHud {

/// The super button's name; in a two-player match player one's (at the left
/// edge), with player two's SECOND_SUPER_BUTTON_NAME at the right edge.
/// Their captions and glows are named after them ("SuperButtonText", "SuperButtonGlow").
constexpr const char* SUPER_BUTTON_NAME = "SuperButton";
constexpr const char* SECOND_SUPER_BUTTON_NAME = "SuperButton2";

/// The localisation key of the super button's caption.
constexpr const char* SUPER_BUTTON_KEY = "SUPER";

// What the HUD covers of the fight, in virtual pixels of the canvas (768
// high at every aspect), for the camera to keep the eggs clear of it.
/// The top row (bars, clock, round markers, avatars with their shadows and
/// names) reaches this far down from the canvas's top edge, all across.
constexpr float TOP_ROW_DEPTH = 220;
/// The super button's face: its centre SUPER_BUTTON_FROM_EDGE in from the
/// right edge (a two-player match: from either edge) and SUPER_BUTTON_Y above the middle; SUPER_BUTTON_SIZE square.
constexpr float SUPER_BUTTON_FROM_EDGE = 115, SUPER_BUTTON_Y = 20, SUPER_BUTTON_SIZE = 170;

/// Builds the HUD under a new interface root and returns the root.
GameObject* Build();

}  // namespace FightHud
}  // namespace kav
