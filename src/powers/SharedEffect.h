#pragma once
// SharedEffect: one particle effect that several power objects share (all
// penguins' explosion, all ducks' target marker): made on first use, then
// moved to wherever it is wanted and played again. The instance belongs to
// the scene it was made in and goes with it; the next scene makes its own.

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class GameObject;

namespace SharedEffect {

/// Makes the effect `effectName` into `slot` if it holds none, moves it to
/// `position` and plays it. Returns the instance (null when there is no such
/// effect; the caller goes on without it).
GameObject* PlayAt(Ref<GameObject>& slot, const std::string& effectName, Vector3 position);

}  // namespace SharedEffect
}  // namespace kav
