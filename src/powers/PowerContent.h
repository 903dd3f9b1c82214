#pragma once
// The look of the super powers that the game makes itself: the dizzy marker,
// the shield bubble, the chicken's burst and the snake picture. Each is a
// template (found by name through its pool) that an egg's power controller
// uses unless its egg template sets another.

#include "platform/engine/Template.h"

namespace kav {

class GameObject;

namespace PowerContent {

/// Stars circling over a dizzy egg's head.
Template DizzyMarker();
/// A see-through bubble around a shielded egg.
Template ShieldBubble();
/// A golden burst on the firing egg (the particle effect "power_burst").
Template ChickenBurst();
/// A snake that shoots up out of the floor at a strike (SnakePowerImage).
Template SnakePicture();

/// Starts an effect object's particles from the beginning of their cycle.
void PlayEffect(GameObject* effect);

}  // namespace PowerContent
}  // namespace kav
