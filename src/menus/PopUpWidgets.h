#pragma once
// PopUpWidgets: the building blocks the game's pop-ups share — the daily
// bonus, the question dialog — so each one builds its widget tree in a few
// readable lines. Positions and sizes are virtual pixels of the interface
// canvas (768 high).
//
// A pop-up is modal: PopUpPanel makes its own interface root and panel above
// every screen, and ModalBackdrop darkens the whole canvas and takes every
// tap behind the pop-up (its collider is the topmost under any finger).
//
// Main thread only.

#include "platform/engine/Math.h"
#include "platform/ui/UiBuild.h"

#include <string>

namespace kav {

class GameObject;
class UiButton;
class UiLabel;
class UiSprite;

namespace PopUpWidgets {

using UiBuild::Child;
using UiBuild::Sprite;
/// A label that keeps to its box: a longer text (a language with longer
/// words) is drawn smaller, never out of its box.
UiLabel* Label(GameObject* parent, const std::string& name, Vector2 at, Vector2 box, float fontSize, int depth,
               Color color, float outline = 0);
/// A sprite with a button on it.
UiButton* Button(GameObject* parent, const std::string& name, const char* texture, Vector2 at, Vector2 size,
                 int depth, Color color = Color::White());
/// An interface root under `owner` and a panel at `depth` under it, for a
/// pop-up that lies over whatever screen is up; returns the panel's object.
GameObject* PopUpPanel(GameObject* owner, const std::string& rootName, const std::string& panelName, int depth);
/// The dark see-through backdrop over the whole canvas that takes every tap
/// behind the pop-up; depth 0 of its panel.
UiSprite* ModalBackdrop(GameObject* panel, const std::string& name, float alpha = 0.6f);

}  // namespace PopUpWidgets
}  // namespace kav
