#pragma once
// MenuBackdrop: the painted farm landscape behind the title screen and the
// loading scene — the arena's own sky, sun, clouds and hills, so the menus
// and the fights look like one game — and the game's name in big lettering.
// Wider than any canvas from 4:3 to 21:9, so no edge ever shows.
//
// Main thread only.

#include "platform/engine/Math.h"

namespace kav {

class GameObject;
class UiSprite;

namespace MenuBackdrop {

/// The landscape under `panel`, at depths 0..5 of that panel.
void Build(GameObject* panel);
/// The title lettering centred on `at`, `height` canvas units high (its
/// width follows the picture), at `depth`.
UiSprite* Title(GameObject* parent, Vector2 at, float height, int depth);

}  // namespace MenuBackdrop
}  // namespace kav
