#pragma once
// UiBuild: the two calls every screen's widget tree is built from, so a
// screen reads as its layout: an empty child placed on its parent, and a
// sprite of a named texture. Positions and sizes are virtual pixels of the
// interface canvas.
//
// Main thread only.

#include "platform/engine/Math.h"

#include <string>

namespace kav {

class GameObject;
class UiSprite;

namespace UiBuild {

/// An empty child of `parent` named `name` at local position `at`.
GameObject* Child(GameObject* parent, const std::string& name, Vector2 at = {});
/// A child with a sprite of `texture` (none: a plain rectangle of its colour).
UiSprite* Sprite(GameObject* parent, const std::string& name, const char* texture, Vector2 at, Vector2 size,
                 int depth = 0, Color color = Color::White());

}  // namespace UiBuild
}  // namespace kav
