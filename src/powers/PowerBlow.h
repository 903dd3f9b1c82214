#pragma once
// PowerBlow: a power object's blow on an egg (an owl's eyes, a parrot bomb, a
// penguin, a duck). The struck egg loses health through the ordinary damage
// path (EggController::healthReduce, so immunity, dizziness, flashes and
// breaking all apply), its half of the versus bar shakes, and the combo
// counter counts a hit for the side that owns the power object.
//
// Main thread; safe from contact callbacks (nothing here changes the
// physics world directly).

#include "platform/engine/Math.h"

namespace kav {

class Collider;
class EggController;
class GameObject;
class Rigidbody;

namespace PowerBlow {

/// The egg a collider belongs to (its object or one above), or null.
EggController* EggOf(const Collider& collider);
EggController* EggOf(GameObject* object);
/// The egg whose body is `body`, or null.
EggController* EggOfBody(const Rigidbody* body);

/// Deals `damage` at `point` to `struck`, shakes its half of the versus bar
/// and counts a hit for the player's side when `byUserSide`, else for the
/// computer's.
void Strike(EggController& struck, float damage, Vector3 point, bool byUserSide);
/// The same blow without the damage (a duck after the fifteenth).
void StrikeWithoutDamage(EggController& struck, bool byUserSide);

}  // namespace PowerBlow
}  // namespace kav
