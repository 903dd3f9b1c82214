#pragma once
// HealthReductionMessage: one blow, as the egg that deals it (or a power
// object) hands it to the struck egg's healthReduce. A plain value.

#include "platform/engine/Math.h"

namespace kav {

struct HealthReductionMessage {
    /// The damage, in health points; only its whole part is taken off.
    float amountOfHealthReduce = 0;
    /// Where the blow landed, world units.
    Vector3 pointOfContact;
};

}  // namespace kav
