#pragma once
// Object pools keyed by template, process-wide.
//
// - CreatePool(template, n) prepares a pool once (later calls do nothing).
// - Spawn takes an inactive instance of the template's pool (or makes one
//   when the pool is empty), places and activates it; a template with no
//   pool gives a fresh instance.
// - Recycle deactivates an instance and keeps it for reuse, or destroys it
//   when it belongs to no pool.
// Instances live in the active scene: a scene load destroys them and the
// pool forgets them, so it refills itself in the next scene.

#include <string>

#include "platform/engine/Math.h"

namespace kav {

class GameObject;
class Transform;
struct Template;

namespace Pool {

void CreatePool(const Template& tmpl, int initialCount = 0);
bool HasPool(const std::string& templateName);
GameObject* Spawn(const Template& tmpl, Vector3 position, float rotationZ = 0, Transform* parent = nullptr);
void Recycle(GameObject* instance);
/// Inactive instances waiting in the template's pool.
int CountAvailable(const std::string& templateName);
/// Instances of the pool currently spawned and alive.
int CountSpawned(const std::string& templateName);
void ClearForTests();

}  // namespace Pool
}  // namespace kav
