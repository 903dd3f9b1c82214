#pragma once
// FlyEffectHelper: the streak an egg leaves while it flies. The egg body
// starts it when a kick or a super jump launches the egg and stops it at the
// egg's next contact; the chicken and snake powers start and stop it too.
// The base does nothing: an egg without a trail still has a helper to call.
// The kinds of trail (FlyEffectChicken, FlyEffectParticle) override both.
//
// Main thread only. Calling either operation on an inactive object is fine.

#include "platform/engine/Behaviour.h"

namespace kav {

class FlyEffectHelper : public Behaviour {
public:
    virtual void StartEffect() {}
    virtual void StopEffect() {}

    /// The device is too small for costly effects: no trail is ever shown.
    static bool IsLowEndDevice();
};

}  // namespace kav
