#pragma once
// The egg's shell models: the intact shell (template "EggModelFull") and the
// broken one ("EggModelBreaking"), made of the same outline as the egg's
// collider so the pieces fit together where the shell was. Both wear the
// egg's skin through their renderers' material texture, which the fight
// scene sets when it dresses the egg.

#include <vector>

#include "platform/engine/Math.h"

namespace kav {

class GameObject;

namespace EggShellModels {

/// An egg-shaped renderer (head up) with the EggRotateController.
GameObject* BuildFull();
/// SHELL_PIECES wedges of the shell, each with its own rigid body and
/// collider, cut from the centre to the outline; they lie together as the
/// whole egg until something throws them apart.
GameObject* BuildBroken();

/// The corners of wedge `index` (0 … pieces−1) of an egg outline `width` ×
/// `height`, in the egg's frame: the centre, then the outline corners it spans.
std::vector<Vector2> Wedge(int index, int pieces, float width, float height);
/// Where a point of the egg's frame falls on its skin (the egg renderer's
/// mapping: x across the front half of the skin, the head at the top row).
Vector2 SkinUv(Vector2 eggPoint, float width, float height);

}  // namespace EggShellModels
}  // namespace kav
