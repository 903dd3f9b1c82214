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

/// The localisation key of the super button's caption.
constexpr const char* SUPER_BUTTON_KEY = "SUPER";

/// Builds the HUD under a new interface root and returns the root.
GameObject* Build();

}  // namespace FightHud
}  // namespace kav
